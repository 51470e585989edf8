#pragma once

#include <QString>

#include <memory>

struct myzfab;

namespace ZEVAPI {
class LibraryWindowInterface;
}

namespace ZEVHost {

// The plug-in library loaded by path, as the host loads it: the six plain entry points
// looked up by name, and the plug-in object created through the library's exported
// constructor (the library has no factory function).
class PluginLibrary
{
public:
    using VoidFunction = void (*)();
    using FileFunction = void (*)(const char*);
    using TextFunction = const char* (*)();
    using IntFunction = int (*)();

    ~PluginLibrary();

    // Null with a one-line reason in error when the library or an entry point is missing.
    static std::unique_ptr<PluginLibrary> load(const QString& path, QString& error);

    // The version the library carries in its "ZEV" note; empty when it carries none.
    QString version() const;

    // The library's exported process-wide fabric list.
    myzfab** materials() const { return materialsVariable; }
    bool* isFirstStart() const { return isFirstStartVariable; }

    ZEVAPI::LibraryWindowInterface* createPlugin();
    void destroyPlugin();
    ZEVAPI::LibraryWindowInterface* plugin() const { return pluginObject; }

    VoidFunction DoFunction = nullptr;
    VoidFunction DoFunctionStartUp = nullptr;
    FileFunction DoFunctionAfterLoadingZEVFile = nullptr;
    TextFunction GetActionName = nullptr;
    TextFunction GetObjectNameTreeToAddAction = nullptr;
    IntFunction GetPositionIndexToAddAction = nullptr;

private:
    PluginLibrary() = default;

    void* handle = nullptr;
    void (*constructor)(void*) = nullptr;
    myzfab** materialsVariable = nullptr;
    bool* isFirstStartVariable = nullptr;
    ZEVAPI::LibraryWindowInterface* pluginObject = nullptr;
};

} // namespace ZEVHost
