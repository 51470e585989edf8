#pragma once

#include <string>

namespace ZEVAPI {

// The host's utility services. Byte buffers returned by the read operations belong to
// the caller, which hands them on or releases them with free().
class UtilityAPIInterface
{
public:
    virtual ~UtilityAPIInterface() = default;

    virtual std::string GetOpenFilePath() = 0;
    virtual std::wstring GetOpenFilePathW() = 0;
    virtual int GetActiveColorwayIndex() = 0;
    virtual void SetActiveColorwayIndex(int index) = 0;
    virtual unsigned char* ReadEmbeddedPreview(const std::string& path, int kind, unsigned int& size) = 0;
    virtual unsigned char* ReadEmbeddedThumbnail(const std::string& path, unsigned int& size) = 0;
    virtual bool IsDirectImageFile(const std::string& path) = 0;
    virtual bool HasEmbeddedPictures(const std::string& path) = 0;
};

} // namespace ZEVAPI
