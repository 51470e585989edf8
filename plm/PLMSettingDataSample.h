#pragma once

#include <QString>

#include <cstdint>

namespace ZEVAPISample {

// How the plug-in would reach the PLM server. The values are also the rows of the
// protocol choices on the settings page.
enum PLMSettingProtocol : std::int32_t { PLM_PROTOCOL_HTTPS = 0, PLM_PROTOCOL_HTTP = 1, PLM_PROTOCOL_SSH = 2 };

// The built-in defaults. The server is a documentation-only host name, so a fresh
// install never contacts a real machine.
extern const QString DEFAULT_PLM_SERVER_URL;
extern const PLMSettingProtocol DEFAULT_PLM_PROTOCOL;
extern const QString DEFAULT_PLM_RESTAPI_ENDPOINT;
extern const QString DEFAULT_CONFIGURATION_FILE_PATH;

// The process-wide PLM settings, held in memory only. getInstance() creates the one
// instance with the defaults on first use; destroy() deletes it, so the next
// getInstance() starts from the defaults again. The setters store any value unchanged.
// GUI thread only.
class PLMSettingDataSample
{
public:
    static PLMSettingDataSample* getInstance();
    static void destroy();

    // Puts all four values back to their defaults.
    void initialize();
    // Has no effect.
    void clear();

    QString GetPLMServerURL() const;
    PLMSettingProtocol GetPLMProtocol() const;
    QString GetPLMRestAPIEndPoint() const;
    QString GetConfigurationFilePath() const;

    void SetPLMServerURL(const QString& url);
    void SetPLMProtocol(const PLMSettingProtocol& protocol);
    void SetPLMRestAPIEndPoint(const QString& endPoint);
    void SetConfigurationFilePath(const QString& path);

private:
    PLMSettingDataSample();
    PLMSettingDataSample(const PLMSettingDataSample&) = delete;
    PLMSettingDataSample& operator=(const PLMSettingDataSample&) = delete;

    static PLMSettingDataSample* _instance;

    QString plmServerURL;
    PLMSettingProtocol plmProtocol;
    QString plmRestAPIEndPoint;
    QString configurationFilePath;
};

} // namespace ZEVAPISample
