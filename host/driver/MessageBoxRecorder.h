// The message-box answerer: every box answered as a user would, and what each showed kept.

#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QVector>

#include <functional>

namespace ZEVHost {

// Answers every message box that comes up while it lives, as a user would: OK where the
// box has it, otherwise the box is closed. It polls from a timer, so it answers boxes run
// from inside the code's own exec(), and keeps what each box showed. Without it a
// headless run would wait for ever on a modal box.
class MessageBoxRecorder
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool hadParent = false;
        QString informativeText;
        // The dynamic properties the code set on the box, by name.
        QVariantMap properties;
        QString objectName;
    };

    MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The boxes answered so far, in the order they came up.
    QVector<Box> boxes() const { return seen; }
    // Called with each box while it shows, before it is answered.
    void setInspector(std::function<void(QMessageBox& box)> inspect) { inspector = std::move(inspect); }

private:
    void answer();

    QTimer poll;
    QVector<Box> seen;
    std::function<void(QMessageBox& box)> inspector;
};

} // namespace ZEVHost
