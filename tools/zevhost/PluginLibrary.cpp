// Loads the plug-in library by path and finds its entry points and constructor.

#include "tools/zevhost/PluginLibrary.h"

#include "host/LibraryWindowInterface.h"

#include <QFile>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <new>

namespace ZEVHost {

namespace {

// ZEVAPI::LibraryWindowImplPlugin::LibraryWindowImplPlugin(), the complete-object constructor.
constexpr const char* pluginConstructorSymbol = "_ZN6ZEVAPI23LibraryWindowImplPluginC1Ev";

// Stores the looked-up address in function, whose type the caller's variable decides; the cast
// cannot check that the symbol really has that type. A missing symbol leaves function null and
// writes error, which is untouched on success.
template <typename Function> bool resolve(void* handle, const char* name, Function& function, QString& error)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        error = QStringLiteral("the plug-in has no entry point %1").arg(QLatin1String(name));
    return function != nullptr;
}

// The plug-in's version note: its name, "ZEV", and its type.
constexpr char VERSION_NOTE_NAME[] = "ZEV";
constexpr ElfW(Word) VERSION_NOTE_TYPE = 1;

// Carries data both ways through the void pointer of dl_iterate_phdr(): base says which object to
// look at, and version brings back the text, staying empty when no note matches.
struct VersionSearch
{
    ElfW(Addr) base = 0;
    QString version;
};

// Rounds up to a multiple of alignment, which must not be 0: 5 with alignment 4 gives 8 / 4 * 4 =
// 8, while 4 stays 4 and 0 stays 0.
size_t padded(size_t size, size_t alignment)
{
    return (size + alignment - 1) / alignment * alignment;
}

// Reads the version note from the note segments of the loaded object at search->base.
int readVersionNote(dl_phdr_info* object, size_t, void* data)
{
    auto* search = static_cast<VersionSearch*>(data);
    // Returning 0 makes dl_iterate_phdr() go on to the next object; the 1 at the end stops it once
    // the right one has been read.
    if (object->dlpi_addr != search->base)
        return 0;
    for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE)
            continue;
        // Every value other than 8 is treated as 4, so a segment aligned to 0 or 1 never makes
        // padded() divide by zero.
        const size_t alignment = segment.p_align == 8 ? 8 : 4;
        // The loader gives the segment's place as a number: the object's base plus its offset.
        const char* at
            = reinterpret_cast<const char*>(object->dlpi_addr + segment.p_vaddr); // NOLINT(performance-no-int-to-ptr)
        const char* const end = at + segment.p_memsz;
        while (size_t(end - at) >= sizeof(ElfW(Nhdr))) {
            ElfW(Nhdr) header;
            // Copied out, so the header need not be aligned for direct access.
            std::memcpy(&header, at, sizeof header);
            const char* name = at + sizeof header;
            const size_t nameSize = padded(header.n_namesz, alignment);
            const size_t descriptionSize = padded(header.n_descsz, alignment);
            // Compares sizes with the bytes left instead of moving a pointer past end first. The
            // name is tested before its size is subtracted, so the unsigned difference cannot
            // wrap. A note that does not fit ends this segment only.
            if (size_t(end - name) < nameSize || size_t(end - name) - nameSize < descriptionSize)
                break;
            const char* description = name + nameSize;
            // The name size includes the terminating null, so "ZEV" counts as 4. The description
            // ends at its first null or at n_descsz, whichever comes first. The search goes on, so
            // a later match replaces an earlier one.
            if (header.n_type == VERSION_NOTE_TYPE && header.n_namesz == sizeof VERSION_NOTE_NAME
                && std::memcmp(name, VERSION_NOTE_NAME, sizeof VERSION_NOTE_NAME) == 0)
                search->version = QString::fromLatin1(description, int(strnlen(description, header.n_descsz)));
            at = description + descriptionSize;
        }
    }
    return 1;
}

} // namespace

// The link map gives the base address of this library, by which readVersionNote() picks it out
// from all loaded objects.
QString PluginLibrary::version() const
{
    link_map* object = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &object) != 0 || !object)
        return QString();
    VersionSearch search;
    search.base = object->l_addr;
    dl_iterate_phdr(&readVersionNote, &search);
    return search.version;
}

std::unique_ptr<PluginLibrary> PluginLibrary::load(const QString& path, QString& error)
{
    // RTLD_NOW makes unresolved functions fail here instead of at their first call, and RTLD_LOCAL
    // keeps the plug-in's symbols out of the lookups of libraries loaded later.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = QStringLiteral("cannot load the plug-in %1: %2")
                    .arg(path, QString::fromLocal8Bit(reason ? reason : "unknown error"));
        return nullptr;
    }
    std::unique_ptr<PluginLibrary> library(new PluginLibrary);
    library->handle = handle;
    // Stops at the first missing symbol, which is the one error names. Returning null destroys the
    // half-filled object; it has no plug-in object yet, so nothing is deleted.
    if (!resolve(handle, "DoFunction", library->DoFunction, error)
        || !resolve(handle, "DoFunctionStartUp", library->DoFunctionStartUp, error)
        || !resolve(handle, "DoFunctionAfterLoadingZEVFile", library->DoFunctionAfterLoadingZEVFile, error)
        || !resolve(handle, "GetActionName", library->GetActionName, error)
        || !resolve(handle, "GetObjectNameTreeToAddAction", library->GetObjectNameTreeToAddAction, error)
        || !resolve(handle, "GetPositionIndexToAddAction", library->GetPositionIndexToAddAction, error)
        || !resolve(handle, pluginConstructorSymbol, library->constructor, error))
        return nullptr;
    // These two are optional: a missing variable leaves a null pointer and does not fail the load,
    // so users of materials() and isFirstStart() have to allow for null.
    library->materialsVariable = static_cast<myzfab**>(dlsym(handle, "materials"));
    library->isFirstStartVariable = static_cast<bool*>(dlsym(handle, "isFirstStart"));
    return library;
}

PluginLibrary::~PluginLibrary()
{
    destroyPlugin();
    // The library stays loaded: its sync window lives until the process ends.
}

// Repeated calls return the same object until destroyPlugin() has run; after that a new one is
// made.
ZEVAPI::LibraryWindowInterface* PluginLibrary::createPlugin()
{
    if (!pluginObject) {
        // The plug-in class adds no data members to the interface it implements.
        void* memory = ::operator new(sizeof(ZEVAPI::LibraryWindowInterface));
        // Called as a plain function, the constructor takes the raw memory as its this pointer.
        constructor(memory);
        pluginObject = static_cast<ZEVAPI::LibraryWindowInterface*>(memory);
    }
    return pluginObject;
}

// Clearing the pointer makes a second call, such as the destructor's after an explicit one, delete
// nothing.
void PluginLibrary::destroyPlugin()
{
    delete pluginObject;
    pluginObject = nullptr;
}

} // namespace ZEVHost
