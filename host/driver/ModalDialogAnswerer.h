#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>

namespace ZEVHost {

// Answers the next modal dialog that the code under test runs: once a dialog is the
// active modal widget, the action runs on it (it is expected to close the dialog). Polls
// from a timer, so it works from inside the code's own exec().
class ModalDialogAnswerer
{
public:
    explicit ModalDialogAnswerer(std::function<void(QDialog*)> answer);
    ModalDialogAnswerer(const ModalDialogAnswerer&) = delete;
    ModalDialogAnswerer& operator=(const ModalDialogAnswerer&) = delete;

    // How many dialogs were answered (0 or 1), and the object name of the one that was.
    int count() const { return answered; }
    QString dialogName() const { return seenName; }

private:
    void answerIfUp();

    std::function<void(QDialog*)> action;
    QTimer poll;
    QString seenName;
    int answered = 0;
};

} // namespace ZEVHost
