#include "tools/zevhost/PluginLibrary.h"

#include "host/LibraryWindowInterface.h"

#include <QFile>

#include <dlfcn.h>

#include <new>

namespace ZEVHost {

namespace {

// ZEVAPI::LibraryWindowImplPlugin::LibraryWindowImplPlugin(), the complete-object constructor.
constexpr const char* pluginConstructorSymbol = "_ZN6ZEVAPI23LibraryWindowImplPluginC1Ev";

template <typename Function> bool resolve(void* handle, const char* name, Function& function, QString& error)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        error = QStringLiteral("the plug-in has no entry point %1").arg(QLatin1String(name));
    return function != nullptr;
}

} // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::load(const QString& path, QString& error)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = QStringLiteral("cannot load the plug-in %1: %2")
                    .arg(path, QString::fromLocal8Bit(reason ? reason : "unknown error"));
        return nullptr;
    }
    std::unique_ptr<PluginLibrary> library(new PluginLibrary);
    library->handle = handle;
    if (!resolve(handle, "DoFunction", library->DoFunction, error)
        || !resolve(handle, "DoFunctionStartUp", library->DoFunctionStartUp, error)
        || !resolve(handle, "DoFunctionAfterLoadingZEVFile", library->DoFunctionAfterLoadingZEVFile, error)
        || !resolve(handle, "GetActionName", library->GetActionName, error)
        || !resolve(handle, "GetObjectNameTreeToAddAction", library->GetObjectNameTreeToAddAction, error)
        || !resolve(handle, "GetPositionIndexToAddAction", library->GetPositionIndexToAddAction, error)
        || !resolve(handle, pluginConstructorSymbol, library->constructor, error))
        return nullptr;
    library->materialsVariable = static_cast<myzfab**>(dlsym(handle, "materials"));
    library->isFirstStartVariable = static_cast<bool*>(dlsym(handle, "isFirstStart"));
    return library;
}

PluginLibrary::~PluginLibrary()
{
    destroyPlugin();
    // The library stays loaded: its sync window lives until the process ends.
}

ZEVAPI::LibraryWindowInterface* PluginLibrary::createPlugin()
{
    if (!pluginObject) {
        // The plug-in class adds no data members to the interface it implements.
        void* memory = ::operator new(sizeof(ZEVAPI::LibraryWindowInterface));
        constructor(memory);
        pluginObject = static_cast<ZEVAPI::LibraryWindowInterface*>(memory);
    }
    return pluginObject;
}

void PluginLibrary::destroyPlugin()
{
    delete pluginObject;
    pluginObject = nullptr;
}

} // namespace ZEVHost
