#pragma once

#include "plm/PLMSettingDataSample.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// The four PLM settings as one text, a line each, so that one comparison shows them all:
//     PLM server URL: ...
//     protocol: ...
//     end point: ...
//     configuration file: ...
// (zevhost's settings command prints the stored values the same way.)
inline QString plmSettingsText(const QString& url, const QString& protocol, const QString& endPoint,
                               const QString& configurationFile)
{
    return QStringLiteral("PLM server URL: %1\nprotocol: %2\nend point: %3\nconfiguration file: %4\n")
        .arg(url, protocol, endPoint, configurationFile);
}

// What the setting data holds; the protocol as its number.
inline QString storedPLMSettings()
{
    const ZEVAPISample::PLMSettingDataSample* data = ZEVAPISample::PLMSettingDataSample::getInstance();
    return plmSettingsText(data->GetPLMServerURL(), QString::number(int(data->GetPLMProtocol())),
                           data->GetPLMRestAPIEndPoint(), data->GetConfigurationFilePath());
}

// What a settings page shows, its fields found by object name; the protocol as the text
// of the chosen row.
inline QString shownPLMSettings(const QWidget* page)
{
    const auto text = [page](const char* name) {
        const auto* field = page->findChild<QLineEdit*>(QLatin1String(name));
        return field ? field->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    };
    const auto* protocol = page->findChild<QComboBox*>(QStringLiteral("comboBox_Protocol"));
    return plmSettingsText(text("lineEdit_PLMServerURL"),
                           protocol ? protocol->currentText() : QStringLiteral("<no comboBox_Protocol>"),
                           text("lineEdit_EndPoint"), text("lineEdit_ConfigurationFile"));
}
