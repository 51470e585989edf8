/*
 * Every 10 ms the timer scans the top-level widgets, stores a snapshot of each visible message box
 * not yet marked, and then closes it so that the blocked caller can go on. A modal box's own event
 * loop keeps the timer firing.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

// Answers every message box that comes up while it lives, from a timer, and keeps what
// each one showed: its title, text, icon and buttons.
class MessageBoxRecorder : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool hadParent = false;
    };

    MessageBoxRecorder()
    {
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, &MessageBoxRecorder::answer);
        poll.start();
    }

    QVector<Box> boxes() const { return seen; }

private:
    void answer()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible() || box->property("recorded").toBool())
                continue;
            // Set before the box is closed: a tick that finds it still visible must not add a
            // second entry.
            box->setProperty("recorded", true);
            seen.append(
                {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parentWidget() != nullptr});
            // Without an OK button the box ends with result 0.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->done(0);
        }
    }

    QTimer poll;
    QVector<Box> seen;
};
