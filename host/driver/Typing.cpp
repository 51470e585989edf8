// Types text into widgets key by key, through Qt's event system.

#include "host/driver/Typing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ZEVHost {

namespace {

const int KEY_BY_KEY_CHARACTERS = 256;

// A press and a release of one key, delivered to the widget through Qt's event system as
// the window system's key events reach it.
void clickKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// The key that types a printable character: for ASCII Qt's key codes are the characters'
// own (upper case for letters); any other character comes as text on no particular key.
int keyOf(QChar c)
{
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return c.toUpper().unicode();
    return Qt::Key_unknown;
}

} // namespace

int untypeableCharacterAt(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).category() == QChar::Other_Control)
            return i;
    }
    return -1;
}

bool typeInto(QLineEdit* edit, const QString& text)
{
    if (untypeableCharacterAt(text) >= 0)
        return false;
    edit->setFocus();
    edit->selectAll();
    clickKey(edit, Qt::Key_Backspace, QString());
    int typed = 0;
    while (typed < text.size()) {
        // A key that carries a character the field does not take is dropped whole, so only
        // printable characters share one.
        int end = typed + 1;
        if (typed >= KEY_BY_KEY_CHARACTERS && text.at(typed).isPrint()) {
            const int runLimit = qMin(text.size(), 2 * typed);
            while (end < runLimit && text.at(end).isPrint())
                ++end;
        }
        if (end == typed + 1)
            clickKey(edit, keyOf(text.at(typed)), QString(text.at(typed)));
        else
            clickKey(edit, Qt::Key_unknown, text.mid(typed, end - typed));
        typed = end;
    }
    return true;
}

} // namespace ZEVHost
