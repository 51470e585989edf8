// The PLM setting data's defaults and its process-wide instance.

#include "plm/PLMSettingDataSample.h"

namespace ZEVAPISample {

// Holds the default settings and one object, created on demand, whose setters replace four
// independent fields. The constructor and initialize() each copy the defaults, so a further field
// needs its default in both. A pointer obtained from getInstance() dangles after destroy(), so it
// has to be fetched again.
const QString DEFAULT_PLM_SERVER_URL = QStringLiteral("plm.example.com");
const PLMSettingProtocol DEFAULT_PLM_PROTOCOL = PLM_PROTOCOL_HTTPS;
// Needs the server constant defined above it, because objects in one source file are initialized
// in order of definition. The result is plm.example.com/endpoint_uri, with no scheme in front.
const QString DEFAULT_PLM_RESTAPI_ENDPOINT = DEFAULT_PLM_SERVER_URL + QStringLiteral("/endpoint_uri");
const QString DEFAULT_CONFIGURATION_FILE_PATH = QStringLiteral("c:/configuration/conf.json");

PLMSettingDataSample* PLMSettingDataSample::_instance = nullptr;

PLMSettingDataSample* PLMSettingDataSample::getInstance()
{
    if (!_instance)
        _instance = new PLMSettingDataSample;
    return _instance;
}

void PLMSettingDataSample::destroy()
{
    delete _instance;
    // Without this, getInstance() would return the deleted object and a second destroy() would
    // delete it again.
    _instance = nullptr;
}

PLMSettingDataSample::PLMSettingDataSample()
    : plmServerURL(DEFAULT_PLM_SERVER_URL)
    , plmProtocol(DEFAULT_PLM_PROTOCOL)
    , plmRestAPIEndPoint(DEFAULT_PLM_RESTAPI_ENDPOINT)
    , configurationFilePath(DEFAULT_CONFIGURATION_FILE_PATH)
{ }

// Resets the fields in place, so pointers from getInstance() stay valid.
void PLMSettingDataSample::initialize()
{
    plmServerURL = DEFAULT_PLM_SERVER_URL;
    plmProtocol = DEFAULT_PLM_PROTOCOL;
    plmRestAPIEndPoint = DEFAULT_PLM_RESTAPI_ENDPOINT;
    configurationFilePath = DEFAULT_CONFIGURATION_FILE_PATH;
}

void PLMSettingDataSample::clear()
{ }

QString PLMSettingDataSample::GetPLMServerURL() const
{
    return plmServerURL;
}

PLMSettingProtocol PLMSettingDataSample::GetPLMProtocol() const
{
    return plmProtocol;
}

QString PLMSettingDataSample::GetPLMRestAPIEndPoint() const
{
    return plmRestAPIEndPoint;
}

QString PLMSettingDataSample::GetConfigurationFilePath() const
{
    return configurationFilePath;
}

void PLMSettingDataSample::SetPLMServerURL(const QString& url)
{
    // The endpoint is not derived again; it keeps its earlier server name until it is set itself.
    plmServerURL = url;
}

void PLMSettingDataSample::SetPLMProtocol(const PLMSettingProtocol& protocol)
{
    plmProtocol = protocol;
}

void PLMSettingDataSample::SetPLMRestAPIEndPoint(const QString& endPoint)
{
    plmRestAPIEndPoint = endPoint;
}

void PLMSettingDataSample::SetConfigurationFilePath(const QString& path)
{
    configurationFilePath = path;
}

} // namespace ZEVAPISample
