// The plug-in object: the tab's name and icons, item details, enable queries and the menu action.

#include "plugin/LibraryWindowImplPlugin.h"

#include "core/BoundaryConstants.h"
#include "core/HostText.h"
#include "host/APICommand.h"
#include "host/HostObjectNames.h"
#include "plugin/PluginGlobals.h"
#include "sample/APIStorage.h"
#include "sample/SampleConstants.h"
#include "sync/Qt3.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace ZEVAPI {

// The host's class is created through its exported constructor with the size of the
// interface, so the plug-in object must not add data members.
static_assert(sizeof(LibraryWindowImplPlugin) == sizeof(LibraryWindowInterface),
              "the plug-in object keeps its state outside the object");

LibraryWindowImplPlugin::LibraryWindowImplPlugin()
{
    ZEVAPISample::APIStorage::getInstance()->GenerateAPIItemListForSample();
}

LibraryWindowImplPlugin::~LibraryWindowImplPlugin()
{
    // The menu action reaches the object through tempPoint; once the object is gone the
    // action does nothing, as before the first start.
    if (tempPoint == this)
        tempPoint = nullptr;
    ZEVAPISample::APIStorage::destroy();
}

void LibraryWindowImplPlugin::test()
{
    ZEVAPISample::APIStorage::destroy();
    ZEVAPISample::APIStorage::getInstance()->GenerateAPIItemListForSample();
}

bool LibraryWindowImplPlugin::EnableCustomUI()
{
    return true;
}

bool LibraryWindowImplPlugin::IsDefaultTab()
{
    return false;
}

std::string LibraryWindowImplPlugin::GetTabName()
{
    return TAB_NAME;
}

bool LibraryWindowImplPlugin::GetParentFolderID(const std::string& itemID, std::string&)
{
    // The menu action's command channel: its command brings up the sync window.
    if (fromHostText(itemID) != QLatin1String(SYNC_WINDOW_COMMAND) || !myWindowRender)
        return false;
    if (!myWindowRender->isHidden()) {
        if (myWindowRender->isMaximized() || myWindowRender->isMinimized())
            myWindowRender->showNormal();
        myWindowRender->activateWindow();
    }
    myWindowRender->viewWindow();
    return false;
}

std::string LibraryWindowImplPlugin::GetMetaData(const std::string&)
{
    return std::string();
}

std::vector<std::string> LibraryWindowImplPlugin::GetMetaDataKeyListForUI(const std::string&)
{
    return {};
}

bool LibraryWindowImplPlugin::IsSigninEnabled()
{
    return false;
}

bool LibraryWindowImplPlugin::Signin(const std::string&, const std::string&, std::string&)
{
    return false;
}

bool LibraryWindowImplPlugin::IsPLMSettingsEnabled()
{
    return false;
}

bool LibraryWindowImplPlugin::IsPluginEnabled()
{
    // The host's first enable query is the library's start-up hook.
    if (!isFirstStart)
        return false;
    isFirstStart = false;
    tempPoint = this;

    QDir storage(SAMPLE_STORAGE_DIRECTORY);
    if (!storage.exists() && !storage.mkpath(QStringLiteral(".")))
        QMessageBox::information(nullptr, QStringLiteral("Error"), QStringLiteral("Tandro dir not exist"),
                                 QMessageBox::Ok);

    myWindowRender = new QtRender(nullptr);

    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels) {
        if (widget->objectName() == QLatin1String(ZEV_HOST_FILE_MENU)) {
            QObject::connect(widget, &QObject::destroyed, myWindowRender, &QtRender::closeThisWindow);
            break;
        }
    }
    return false;
}

void LibraryWindowImplPlugin::DoFunction()
{ }

void LibraryWindowImplPlugin::DoFunctionStartUp()
{ }

void LibraryWindowImplPlugin::DoFunctionAfterLoadingZEVFile(const char*)
{ }

const char* LibraryWindowImplPlugin::GetActionName()
{
    return MEMBER_ACTION_CAPTION;
}

const char* LibraryWindowImplPlugin::GetObjectNameTreeToAddAction()
{
    return ACTION_MENU_PATH;
}

int LibraryWindowImplPlugin::GetPositionIndexToAddAction()
{
    return ACTION_POSITION;
}

static std::string tabIconPath()
{
    if (!APICommand::getInstance()->GetUtilityAPI())
        return std::string();
    return toHostText(SAMPLE_STORAGE_DIRECTORY + QStringLiteral("tandro-sync-black.svg"));
}

std::string LibraryWindowImplPlugin::GetIconOnFilePathForTab()
{
    return tabIconPath();
}

std::string LibraryWindowImplPlugin::GetIconOffFilePathForTab()
{
    return tabIconPath();
}

} // namespace ZEVAPI
