#pragma once

#include "host/ImportExportOption.h"

#include <string>
#include <vector>

namespace ZEVAPI {

// The host's export services. Wide strings hold one code point per element.
class ExportAPIInterface
{
public:
    virtual ~ExportAPIInterface() = default;

    virtual std::string WriteOpenFile(const std::wstring& path, int flags) = 0;
    virtual std::vector<std::string> WriteTurntableImage(const std::wstring& path, int colorwayIndex) = 0;
    virtual int GetColorwayTotal() = 0;
    virtual std::vector<std::string> GetColorwayNames() = 0;
    virtual std::vector<std::wstring> GetColorwayNamesW() = 0;
    virtual std::vector<std::string> WriteGLB(const std::wstring& path, const Tobrin::ImportExportOption& option) = 0;
};

} // namespace ZEVAPI
