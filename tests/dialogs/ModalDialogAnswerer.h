#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// Answers the next modal dialog that code under test runs: once a dialog is the active
// modal widget, the action is run on it (it is expected to close the dialog). Polls
// from a timer, so it works from inside the code's own exec().
class ModalDialogAnswerer
{
public:
    explicit ModalDialogAnswerer(std::function<void(QDialog*)> answer)
        : action(std::move(answer))
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            seenName = dialog->objectName();
            ++answered;
            action(dialog);
        });
        poll.start();
    }

    // How many dialogs were answered (0 or 1), and the object name of the one that was.
    int count() const { return answered; }
    QString dialogName() const { return seenName; }

private:
    std::function<void(QDialog*)> action;
    QTimer poll;
    QString seenName;
    int answered = 0;
};
