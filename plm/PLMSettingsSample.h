#pragma once

#include "ui_PLMSettingsSample.h"

#include <QWidget>

namespace ZEVAPISample {

// The PLM settings page the host embeds. It fills its fields from PLMSettingDataSample
// when it is created and writes them back when it is destroyed; the refresh button and
// Reset() change the stored values at once.
class PLMSettingsSample : public QWidget, public Ui::PLMSettings
{
    Q_OBJECT

public:
    explicit PLMSettingsSample(QWidget* parent = nullptr);
    // Saves the fields into the setting data.
    ~PLMSettingsSample() override;

    // Copies the setting data into the fields; a protocol outside the three choices shows as "https".
    void generateUIfromData();
    // Copies the fields into the setting data.
    void saveDataFromUI();
    void connectSignalSlots();
    void disconnectSignalSlots();
    // Drops every stored value and shows the defaults.
    void Reset();

public slots:
    // Lets the user pick the configuration file; only an existing path is taken.
    void OnOpenClicked();
    // Stores the default configuration file path and shows it.
    void OnRefreshClicked();
};

} // namespace ZEVAPISample
