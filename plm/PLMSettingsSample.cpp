// The PLM settings page: its fields, their labels and the copies to and from the data.

#include "plm/PLMSettingsSample.h"

#include "plm/PLMSettingDataSample.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace ZEVAPISample {

// Moves the PLM settings between the form's widgets and the single PLMSettingDataSample instance,
// which each method fetches through getInstance() and does not keep. Edits live only in the
// widgets until saveDataFromUI() runs, as the destructor makes it do, while OnRefreshClicked() and
// Reset() change the data first and then show it. setupUi() has to come first in the constructor,
// since it creates the widgets that the later calls use.
PLMSettingsSample::PLMSettingsSample(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    // Screen readers name the page by this; its window title stays the form's own.
    setAccessibleName(tr("PLM settings"));
    // Each label names its field for screen readers; the two icon buttons, which show no
    // text, are named and explained in code.
    labelURL_8->setBuddy(lineEdit_PLMServerURL);
    labelURL_9->setBuddy(comboBox_Protocol);
    labelURL_6->setBuddy(lineEdit_EndPoint);
    labelURL_5->setBuddy(lineEdit_ConfigurationFile);
    const QString open = tr("Choose Configuration File");
    pbOpen->setAccessibleName(open);
    pbOpen->setToolTip(open);
    const QString refresh = tr("Restore Default Configuration File");
    pbRefresh->setAccessibleName(refresh);
    pbRefresh->setToolTip(refresh);
    generateUIfromData();
    connectSignalSlots();
}

PLMSettingsSample::~PLMSettingsSample()
{
    // The fields can still be read here, because the child widgets are deleted later, in the
    // QWidget base destructor.
    saveDataFromUI();
    disconnectSignalSlots();
}

void PLMSettingsSample::generateUIfromData()
{
    const PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    lineEdit_PLMServerURL->setText(data->GetPLMServerURL());
    lineEdit_EndPoint->setText(data->GetPLMRestAPIEndPoint());
    lineEdit_ConfigurationFile->setText(data->GetConfigurationFilePath());
    switch (data->GetPLMProtocol()) {
    case PLM_PROTOCOL_HTTP:
        comboBox_Protocol->setCurrentIndex(PLM_PROTOCOL_HTTP);
        break;
    case PLM_PROTOCOL_SSH:
        comboBox_Protocol->setCurrentIndex(PLM_PROTOCOL_SSH);
        break;
    default:
        comboBox_Protocol->setCurrentIndex(PLM_PROTOCOL_HTTPS);
        break;
    }
}

void PLMSettingsSample::saveDataFromUI()
{
    PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    data->SetPLMServerURL(lineEdit_PLMServerURL->text());
    data->SetPLMRestAPIEndPoint(lineEdit_EndPoint->text());
    data->SetConfigurationFilePath(lineEdit_ConfigurationFile->text());
    // Stands when the range test below fails: with nothing selected the row is -1 and the default
    // stays, while row 2 passes and replaces it with PLM_PROTOCOL_SSH.
    data->SetPLMProtocol(DEFAULT_PLM_PROTOCOL);
    const int row = comboBox_Protocol->currentIndex();
    if (row >= PLM_PROTOCOL_HTTPS && row <= PLM_PROTOCOL_SSH)
        data->SetPLMProtocol(static_cast<PLMSettingProtocol>(row));
}

void PLMSettingsSample::connectSignalSlots()
{
    // A second call without a disconnect would connect the same pair again, and one click would
    // run the slot twice.
    connect(pbOpen, &QPushButton::clicked, this, &PLMSettingsSample::OnOpenClicked);
    connect(pbRefresh, &QPushButton::clicked, this, &PLMSettingsSample::OnRefreshClicked);
}

void PLMSettingsSample::disconnectSignalSlots()
{
    disconnect(pbOpen, &QPushButton::clicked, this, &PLMSettingsSample::OnOpenClicked);
    disconnect(pbRefresh, &QPushButton::clicked, this, &PLMSettingsSample::OnRefreshClicked);
}

void PLMSettingsSample::Reset()
{
    // The getInstance() call inside generateUIfromData() then builds a new instance from the
    // defaults. Pointers to the old one dangle from here on, and unsaved edits are overwritten.
    PLMSettingDataSample::destroy();
    generateUIfromData();
}

void PLMSettingsSample::OnOpenClicked()
{
    const QString filter = QStringLiteral("All files (*.*);;") + QStringLiteral("Configuration files (*.json);;");
    const QString path
        = QFileDialog::getOpenFileName(this, QCoreApplication::translate("PLMSettings", "Open Configuration File"),
                                       lineEdit_ConfigurationFile->text(), filter);
    // A cancelled dialog returns an empty path, which leaves the field as it was. A chosen path
    // reaches the data only with the next saveDataFromUI().
    if (!path.isEmpty() && QFileInfo::exists(path))
        lineEdit_ConfigurationFile->setText(path);
}

void PLMSettingsSample::OnRefreshClicked()
{
    PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    // Touches this one value, so unsaved edits in the other fields survive.
    data->SetConfigurationFilePath(DEFAULT_CONFIGURATION_FILE_PATH);
    lineEdit_ConfigurationFile->setText(data->GetConfigurationFilePath());
}

} // namespace ZEVAPISample
