/*
 * Polls the top-level windows every 10 ms from a timer, which keeps firing inside a modal box's
 * own event loop while the code that opened the box waits.
 */
#include "tools/zevhost/MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace ZEVHost {

MessageBoxAnswerer::MessageBoxAnswerer()
{
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [this] { answer(); });
    poll.start();
}

void MessageBoxAnswerer::answer()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible() || box->property("zevhostAnswered").toBool())
            continue;
        // Marked before the click, because closing the box can run further code while it is still
        // listed.
        box->setProperty("zevhostAnswered", true);
        seen.append({box->windowTitle(), box->text()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(0);
    }
}

} // namespace ZEVHost
