#pragma once

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ZEVHost {

// The fields of the plug-in's PLM settings page, found by their object names as a host's
// user sees them.
struct SettingsPageFields
{
    QLineEdit* url = nullptr;
    QComboBox* protocol = nullptr;
    QLineEdit* endPoint = nullptr;
    QLineEdit* configuration = nullptr;
    QPushButton* refresh = nullptr;
};

// False when the page lacks one of them.
bool findSettingsPageFields(QWidget* page, SettingsPageFields& fields);

// The protocols the page offers, in its order: what the commands' protocol options take.
const QStringList& plmProtocolChoices();

} // namespace ZEVHost
