/*
 * A repeating timer looks through the application's top-level widgets for visible message boxes
 * and answers them. It works while the code under test is blocked, because a modal box runs an
 * event loop of its own that still delivers the timeouts.
 */
#include "tests/support/MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

MessageBoxAnswerer::MessageBoxAnswerer()
{
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
    poll.start();
}

void MessageBoxAnswerer::answer()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible() || box->property("answered").toBool())
            continue;
        // Marked before the click, so that a later tick neither records nor clicks the same box
        // twice.
        box->setProperty("answered", true);
        seen.append(box->windowTitle() + QLatin1Char('|') + box->text());
        QAbstractButton* button = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                                        : box->buttons().value(0);
        if (button)
            button->click();
        else
            box->done(0);
    }
}
