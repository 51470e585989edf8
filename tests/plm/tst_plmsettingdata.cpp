#include "plm/PLMSettingDataSample.h"
#include "tests/support/TestMain.h"

#include <QApplication>

using ZEVAPISample::PLMSettingDataSample;
using ZEVAPISample::PLMSettingProtocol;

class PLMSettingDataTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void freshInstanceHoldsTheDefaults();
    void settersStoreValuesUnchanged_data();
    void settersStoreValuesUnchanged();
    void initializeRestoresTheDefaultsAndClearKeepsTheValues();
    void destroyStartsAgainFromTheDefaults();
    void destroyWithoutAnInstanceDoesNothing();

private:
    static void compareWithDefaults(const PLMSettingDataSample* data);
};

void PLMSettingDataTest::cleanup()
{
    PLMSettingDataSample::destroy();
}

void PLMSettingDataTest::compareWithDefaults(const PLMSettingDataSample* data)
{
    QCOMPARE(data->GetPLMServerURL(), QStringLiteral("plm.example.com"));
    QCOMPARE(data->GetPLMProtocol(), ZEVAPISample::PLM_PROTOCOL_HTTPS);
    QCOMPARE(data->GetPLMRestAPIEndPoint(), QStringLiteral("plm.example.com/endpoint_uri"));
    QCOMPARE(data->GetConfigurationFilePath(), QStringLiteral("c:/configuration/conf.json"));
}

void PLMSettingDataTest::freshInstanceHoldsTheDefaults()
{
    const PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    QVERIFY(data);
    QCOMPARE(PLMSettingDataSample::getInstance(), data);
    QCOMPARE(static_cast<int>(data->GetPLMProtocol()), 0);
    compareWithDefaults(data);
    QCOMPARE(ZEVAPISample::DEFAULT_PLM_SERVER_URL, QStringLiteral("plm.example.com"));
    QCOMPARE(ZEVAPISample::DEFAULT_PLM_RESTAPI_ENDPOINT, QStringLiteral("plm.example.com/endpoint_uri"));
    QCOMPARE(ZEVAPISample::DEFAULT_PLM_PROTOCOL, ZEVAPISample::PLM_PROTOCOL_HTTPS);
    QCOMPARE(ZEVAPISample::DEFAULT_CONFIGURATION_FILE_PATH, QStringLiteral("c:/configuration/conf.json"));
}

void PLMSettingDataTest::settersStoreValuesUnchanged_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("endPoint");
    QTest::addColumn<QString>("path");

    QTest::addRow("empty texts") << QString() << 0 << QString() << QString();
    QTest::addRow("ssh with blanks and a scheme")
        << QStringLiteral(" https://plm.example.net ") << 2 << QStringLiteral("plm.example.net/api v2/")
        << QStringLiteral("/tmp/conf dir/conf.json");
    QTest::addRow("protocol outside the choices")
        << QStringLiteral("x") << 7 << QStringLiteral("y") << QStringLiteral("z");
    QTest::addRow("negative protocol") << QStringLiteral("x") << -1 << QStringLiteral("y") << QStringLiteral("z");
}

void PLMSettingDataTest::settersStoreValuesUnchanged()
{
    QFETCH(QString, url);
    QFETCH(int, protocol);
    QFETCH(QString, endPoint);
    QFETCH(QString, path);

    PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    data->SetPLMServerURL(url);
    data->SetPLMProtocol(static_cast<PLMSettingProtocol>(protocol));
    data->SetPLMRestAPIEndPoint(endPoint);
    data->SetConfigurationFilePath(path);

    QCOMPARE(PLMSettingDataSample::getInstance()->GetPLMServerURL(), url);
    QCOMPARE(static_cast<int>(PLMSettingDataSample::getInstance()->GetPLMProtocol()), protocol);
    QCOMPARE(PLMSettingDataSample::getInstance()->GetPLMRestAPIEndPoint(), endPoint);
    QCOMPARE(PLMSettingDataSample::getInstance()->GetConfigurationFilePath(), path);
}

void PLMSettingDataTest::initializeRestoresTheDefaultsAndClearKeepsTheValues()
{
    PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    data->SetPLMServerURL(QStringLiteral("other.example.net"));
    data->SetPLMProtocol(ZEVAPISample::PLM_PROTOCOL_HTTP);
    data->SetPLMRestAPIEndPoint(QStringLiteral("other.example.net/api"));
    data->SetConfigurationFilePath(QStringLiteral("/etc/plm.json"));

    data->clear();
    QCOMPARE(data->GetPLMServerURL(), QStringLiteral("other.example.net"));
    QCOMPARE(data->GetPLMProtocol(), ZEVAPISample::PLM_PROTOCOL_HTTP);
    QCOMPARE(data->GetPLMRestAPIEndPoint(), QStringLiteral("other.example.net/api"));
    QCOMPARE(data->GetConfigurationFilePath(), QStringLiteral("/etc/plm.json"));

    data->initialize();
    QCOMPARE(PLMSettingDataSample::getInstance(), data);
    compareWithDefaults(data);
}

void PLMSettingDataTest::destroyStartsAgainFromTheDefaults()
{
    PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    data->SetPLMServerURL(QString());
    data->SetPLMProtocol(ZEVAPISample::PLM_PROTOCOL_SSH);
    data->SetPLMRestAPIEndPoint(QString());
    data->SetConfigurationFilePath(QString());

    PLMSettingDataSample::destroy();
    const PLMSettingDataSample* fresh = PLMSettingDataSample::getInstance();
    QVERIFY(fresh);
    compareWithDefaults(fresh);
}

void PLMSettingDataTest::destroyWithoutAnInstanceDoesNothing()
{
    PLMSettingDataSample::destroy();
    PLMSettingDataSample::destroy();
    compareWithDefaults(PLMSettingDataSample::getInstance());
}

ZEV_TEST_MAIN(PLMSettingDataTest)
#include "tst_plmsettingdata.moc"
