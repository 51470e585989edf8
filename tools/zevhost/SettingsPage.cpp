// Finds the fields of the plug-in's PLM settings page by their object names.

#include "tools/zevhost/SettingsPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace ZEVHost {

// Looks up five widgets anywhere below the page by type and object name, so a renamed or retyped
// one comes back null and makes the result false; page itself must not be null.
bool findSettingsPageFields(QWidget* page, SettingsPageFields& fields)
{
    fields.url = page->findChild<QLineEdit*>(QStringLiteral("lineEdit_PLMServerURL"));
    fields.protocol = page->findChild<QComboBox*>(QStringLiteral("comboBox_Protocol"));
    fields.endPoint = page->findChild<QLineEdit*>(QStringLiteral("lineEdit_EndPoint"));
    fields.configuration = page->findChild<QLineEdit*>(QStringLiteral("lineEdit_ConfigurationFile"));
    fields.refresh = page->findChild<QPushButton*>(QStringLiteral("pbRefresh"));
    // On false, the fields that were found stay set and the others are null.
    return fields.url && fields.protocol && fields.endPoint && fields.configuration && fields.refresh;
}

const QStringList& plmProtocolChoices()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList choices = {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("ssh")};
    return choices;
}

} // namespace ZEVHost
