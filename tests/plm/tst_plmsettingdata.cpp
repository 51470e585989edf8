/*
 * Checks the single shared object that holds the four PLM settings: server URL, protocol, endpoint
 * and configuration path. Tests write through its setters and compare the whole state as one text,
 * so a setter that disturbs another field shows up. The object outlives a test function unless it
 * is destroyed, so cleanup removes it after each one and the next access starts from the defaults.
 */
#include "plm/PLMSettingDataSample.h"
#include "tests/support/PLMSettingsText.h"
#include "tests/support/TestMain.h"

#include <QApplication>

using ZEVAPISample::PLMSettingDataSample;
using ZEVAPISample::PLMSettingProtocol;

namespace {

// The protocol is written as its stored number here, where 0 stands for https.
const QString defaults
    = plmSettingsText("plm.example.com", "0", "plm.example.com/endpoint_uri", "c:/configuration/conf.json");

} // namespace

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
};

// Qt Test runs this after each data row too, so values stored by one row cannot reach the next.
void PLMSettingDataTest::cleanup()
{
    PLMSettingDataSample::destroy();
}

void PLMSettingDataTest::freshInstanceHoldsTheDefaults()
{
    const PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    QVERIFY(data);
    // A second call must return the same object, because callers share the settings through it.
    QCOMPARE(PLMSettingDataSample::getInstance(), data);
    QCOMPARE(static_cast<int>(data->GetPLMProtocol()), 0);
    QCOMPARE(storedPLMSettings(), defaults);
    QCOMPARE(ZEVAPISample::DEFAULT_PLM_SERVER_URL, QStringLiteral("plm.example.com"));
    QCOMPARE(ZEVAPISample::DEFAULT_PLM_RESTAPI_ENDPOINT, QStringLiteral("plm.example.com/endpoint_uri"));
    QCOMPARE(ZEVAPISample::DEFAULT_PLM_PROTOCOL, ZEVAPISample::PLM_PROTOCOL_HTTPS);
    QCOMPARE(ZEVAPISample::DEFAULT_CONFIGURATION_FILE_PATH, QStringLiteral("c:/configuration/conf.json"));
}

// The rows hold values a stricter setter might alter or refuse: empty texts, blanks at the ends, a
// scheme in the URL, and protocol numbers outside 0 to 2.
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
    // The cast lets numbers without an enumerator, such as 7 and -1, reach the setter, which must
    // keep them as they are.
    data->SetPLMProtocol(static_cast<PLMSettingProtocol>(protocol));
    data->SetPLMRestAPIEndPoint(endPoint);
    data->SetConfigurationFilePath(path);

    QCOMPARE(storedPLMSettings(), plmSettingsText(url, QString::number(protocol), endPoint, path));
}

void PLMSettingDataTest::initializeRestoresTheDefaultsAndClearKeepsTheValues()
{
    // All four values differ from the defaults, so the check after clear() can tell kept values
    // from restored ones.
    PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    data->SetPLMServerURL(QStringLiteral("other.example.net"));
    data->SetPLMProtocol(ZEVAPISample::PLM_PROTOCOL_HTTP);
    data->SetPLMRestAPIEndPoint(QStringLiteral("other.example.net/api"));
    data->SetConfigurationFilePath(QStringLiteral("/etc/plm.json"));

    data->clear();
    QCOMPARE(storedPLMSettings(), plmSettingsText("other.example.net", "1", "other.example.net/api", "/etc/plm.json"));

    // The defaults are restored in place: pointers obtained earlier remain valid, unlike after
    // destroy().
    data->initialize();
    QCOMPARE(PLMSettingDataSample::getInstance(), data);
    QCOMPARE(storedPLMSettings(), defaults);
}

void PLMSettingDataTest::destroyStartsAgainFromTheDefaults()
{
    PLMSettingDataSample* data = PLMSettingDataSample::getInstance();
    data->SetPLMServerURL(QString());
    data->SetPLMProtocol(ZEVAPISample::PLM_PROTOCOL_SSH);
    data->SetPLMRestAPIEndPoint(QString());
    data->SetConfigurationFilePath(QString());

    // The old pointer must not be used after this call. It is not compared with the new one
    // either, since a new object may be placed at the same address.
    PLMSettingDataSample::destroy();
    QVERIFY(PLMSettingDataSample::getInstance());
    QCOMPARE(storedPLMSettings(), defaults);
}

void PLMSettingDataTest::destroyWithoutAnInstanceDoesNothing()
{
    // The first call removes an instance if there is one, so the second surely meets none. Reading
    // the settings afterwards must still work and give the defaults.
    PLMSettingDataSample::destroy();
    PLMSettingDataSample::destroy();
    QCOMPARE(storedPLMSettings(), defaults);
}

ZEV_TEST_MAIN(PLMSettingDataTest)
#include "tst_plmsettingdata.moc"
