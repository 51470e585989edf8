// Types text into a widget as a user would, one key at a time.

#pragma once

#include <QString>

class QLineEdit;

namespace ZEVHost {

// The position of the first character of text that no key types into a line edit, or -1
// when there is none. Those are the control characters (CR, LF, tab and the rest of
// Unicode's Cc): as keys, Return and Tab would press a dialog's default button or move the
// focus, and the others type nothing.
int untypeableCharacterAt(const QString& text);

// Replaces the text of a line edit the way a user does: the field takes the focus, its
// text is selected and erased, and the new text is typed through Qt's event system. An ASCII character is the click
// of its key; any other character comes as a key event that carries it as text. A field
// lays its whole text out anew after each key, so past the first 256 characters a run of
// printable ones comes in key events that each carry as many characters as were typed
// before it, as an input method commits text: the field ends as it would key by key, in
// time that grows linearly with the text. A text that holds a character that no key
// types is not typed at all: the field is left as it was and the answer is false.
bool typeInto(QLineEdit* edit, const QString& text);

} // namespace ZEVHost
