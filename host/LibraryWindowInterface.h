// The interface the host's library window drives a plug-in's custom tab through.

#pragma once

#include <string>
#include <vector>

class QWidget;

namespace ZEVAPI {

// Order in which the host's library window asks for a folder's items. Its underlying type
// is fixed, so that every int is one of its values: a newer host may pass a sort that these
// names do not list.
enum ZEV_FINDER_SORT : int { SORT_NONE = 0, SORT_DATE = 1, SORT_NAME = 2, SORT_SIZE = 3 };

// The host's library-window plug-in interface. The host calls these through the
// virtual table, so their order is part of the binary interface.
class LibraryWindowInterface
{
public:
    virtual ~LibraryWindowInterface() = default;

    virtual bool EnableCustomUI() = 0;
    virtual bool IsDefaultTab() = 0;
    virtual std::string GetTabName() = 0;
    virtual std::string GetItemList(const std::string& folderID, unsigned int pageNo, unsigned int pageSize,
                                    ZEV_FINDER_SORT sort, bool ascending, const std::string& furtherText)
        = 0;
    virtual std::string GetSearchItemList(unsigned int pageNo, unsigned int pageSize, ZEV_FINDER_SORT sort,
                                          bool ascending, const std::string& furtherText)
        = 0;
    virtual bool GetSearchItemList(const std::string& itemID, unsigned int pageNo, unsigned int pageSize,
                                   ZEV_FINDER_SORT sort, bool ascending, std::string& result)
        = 0;
    virtual bool GetParentFolderID(const std::string& itemID, std::string& parentFolderID) = 0;
    virtual unsigned char* GetPNGThumbnail(const std::string& itemID, unsigned int& size) = 0;
    virtual std::string GetMetaData(const std::string& itemID) = 0;
    virtual std::vector<std::string> GetMetaDataKeyListForUI(const std::string& itemID) = 0;
    virtual unsigned char* GetPreviewImage(const std::string& itemID, unsigned int& size) = 0;
    virtual unsigned char* GetFile(const std::string& itemID, unsigned int& size) = 0;
    virtual bool IsSigninEnabled() = 0;
    virtual bool Signin() = 0;
    virtual bool Signin(const std::string& id, const std::string& password, std::string& message) = 0;
    virtual std::string GetFavoriteList() = 0;
    virtual bool IsPLMSettingsEnabled() = 0;
    virtual QWidget* GetPLMSettingsWidget() = 0;
    virtual void ReleasePLMSettingsWidget() = 0;
    virtual void SetNullptrPLMSettingsWidget() = 0;
    virtual void ResetPLMSettingsWidget() = 0;
    virtual bool IsPluginEnabled() = 0;
    virtual void DoFunction() = 0;
    virtual void DoFunctionStartUp() = 0;
    virtual void DoFunctionAfterLoadingZEVFile(const char* filePath) = 0;
    virtual const char* GetActionName() = 0;
    virtual const char* GetObjectNameTreeToAddAction() = 0;
    virtual int GetPositionIndexToAddAction() = 0;
    virtual std::string GetIconOnFilePathForTab() = 0;
    virtual std::string GetIconOffFilePathForTab() = 0;
};

} // namespace ZEVAPI
