#pragma once

#include <QString>

class QLineEdit;

namespace ZEVHost {

// Replaces the text of a line edit the way a user does: the field takes the focus, its
// text is selected and erased, and the new text is typed key by key, as key events sent
// through Qt's event system. An ASCII character is the click of its key; any other
// character comes as a key event that carries it as text.
void typeInto(QLineEdit* edit, const QString& text);

} // namespace ZEVHost
