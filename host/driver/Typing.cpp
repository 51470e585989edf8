#include "host/driver/Typing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ZEVHost {

namespace {

// A press and a release of one key, delivered to the widget through Qt's event system as
// the window system's key events reach it.
void clickKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// The key that types a character: for printable ASCII Qt's key codes are the characters'
// own (upper case for letters), the control characters of a keyboard have their keys, and
// any other character comes as text on no particular key.
int keyOf(QChar c)
{
    switch (c.unicode()) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0a:
    case 0x0d:
        return Qt::Key_Return;
    case 0x1b:
        return Qt::Key_Escape;
    case 0x7f:
        return Qt::Key_Delete;
    default:
        break;
    }
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return c.toUpper().unicode();
    return Qt::Key_unknown;
}

} // namespace

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    clickKey(edit, Qt::Key_Backspace, QString());
    for (const QChar c : text)
        clickKey(edit, keyOf(c), QString(c));
}

} // namespace ZEVHost
