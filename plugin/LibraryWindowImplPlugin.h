#pragma once

#include "core/PluginExport.h"
#include "host/LibraryWindowInterface.h"
// Declared with the object: the plain entry points and the process-wide variables.
#include "plugin/EntryPoints.h"
#include "plugin/PluginGlobals.h"

#include <string>
#include <vector>

class QWidget;

namespace ZEVAPI {

// The plug-in object the host drives: the "Tandro" tab of the library window, the
// sign-in, the PLM settings page and the "Tandro SYNC" menu action. It has no state of
// its own; its state is in the sample storage and the process-wide variables below.
class ZEV_PLUGIN_EXPORT LibraryWindowImplPlugin : public LibraryWindowInterface
{
public:
    // Creates the sample storage and runs its start-up generation.
    LibraryWindowImplPlugin();
    ~LibraryWindowImplPlugin() override;

    bool EnableCustomUI() override;
    bool IsDefaultTab() override;
    std::string GetTabName() override;
    std::string GetItemList(const std::string& folderID, unsigned int pageNo, unsigned int pageSize,
                            ZEV_FINDER_SORT sort, bool ascending, const std::string& furtherText) override;
    std::string GetSearchItemList(unsigned int pageNo, unsigned int pageSize, ZEV_FINDER_SORT sort, bool ascending,
                                  const std::string& furtherText) override;
    bool GetSearchItemList(const std::string& itemID, unsigned int pageNo, unsigned int pageSize, ZEV_FINDER_SORT sort,
                           bool ascending, std::string& result) override;
    bool GetParentFolderID(const std::string& itemID, std::string& parentFolderID) override;
    unsigned char* GetPNGThumbnail(const std::string& itemID, unsigned int& size) override;
    std::string GetMetaData(const std::string& itemID) override;
    std::vector<std::string> GetMetaDataKeyListForUI(const std::string& itemID) override;
    unsigned char* GetPreviewImage(const std::string& itemID, unsigned int& size) override;
    unsigned char* GetFile(const std::string& itemID, unsigned int& size) override;
    bool IsSigninEnabled() override;
    bool Signin() override;
    bool Signin(const std::string& id, const std::string& password, std::string& message) override;
    std::string GetFavoriteList() override;
    bool IsPLMSettingsEnabled() override;
    QWidget* GetPLMSettingsWidget() override;
    void ReleasePLMSettingsWidget() override;
    void SetNullptrPLMSettingsWidget() override;
    void ResetPLMSettingsWidget() override;
    bool IsPluginEnabled() override;
    void DoFunction() override;
    void DoFunctionStartUp() override;
    void DoFunctionAfterLoadingZEVFile(const char* filePath) override;
    const char* GetActionName() override;
    const char* GetObjectNameTreeToAddAction() override;
    int GetPositionIndexToAddAction() override;
    std::string GetIconOnFilePathForTab() override;
    std::string GetIconOffFilePathForTab() override;

    // Rebuilds the sample storage from scratch.
    void test();
};

} // namespace ZEVAPI
