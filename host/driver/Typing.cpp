#include "host/driver/Typing.h"

#include <QLineEdit>
#include <QTest>

namespace ZEVHost {

namespace {

const int KEY_BY_KEY_CHARACTERS = 256;

void typeCharacter(QLineEdit* edit, QChar c)
{
    if (c.unicode() < 0x80)
        QTest::keyClick(edit, char(c.unicode()));
    else
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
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
    QTest::keyClick(edit, Qt::Key_Backspace);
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
            typeCharacter(edit, text.at(typed));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(typed, end - typed), Qt::NoModifier);
        typed = end;
    }
    return true;
}

} // namespace ZEVHost
