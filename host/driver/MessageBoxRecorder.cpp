// Answers and records the message boxes that come up while it lives.

#include "host/driver/MessageBoxRecorder.h"

#include <QAbstractButton>
#include <QApplication>

namespace ZEVHost {

// The timer is a member, so the connection ends with it, and as the class cannot be copied the
// captured pointer stays right.
MessageBoxRecorder::MessageBoxRecorder()
{
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [this] { answer(); });
    poll.start();
}

void MessageBoxRecorder::answer()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // The mark keeps a box that is still visible at a later tick from being recorded and
        // answered twice.
        if (!box || !box->isVisible() || box->property("zevAnswered").toBool())
            continue;
        // Collected before the mark is set, so the record holds only the properties that the code
        // gave the box.
        QVariantMap properties;
        const QList<QByteArray> names = box->dynamicPropertyNames();
        for (const QByteArray& name : names)
            properties.insert(QString::fromLatin1(name), box->property(name.constData()));
        box->setProperty("zevAnswered", true);
        seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                     box->parentWidget() != nullptr, box->informativeText(), properties, box->objectName()});
        if (inspector)
            inspector(*box);
        // Clicking OK ends exec() with that button, as a user's click would.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(0);
    }
}

} // namespace ZEVHost
