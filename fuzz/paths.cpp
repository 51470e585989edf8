// The path functions never crash, a file name never holds "/", an extension holds
// neither "/" nor ".", and a path with a "/" that does not end in one is its parent
// folder, "/", and its file name.

#include "fuzz/FuzzInput.h"
#include "sample/APIUtility.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzText(data, size);
    const QString fileName = GetOnlyFileName(path);
    const QString parent = GetParentFolderPath(path);
    const QString extension = GetFileExtension(path);

    if (fileName.contains(QLatin1Char('/')))
        std::abort();
    if (extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char('.')))
        std::abort();
    if (!fileName.isEmpty() && !path.endsWith(fileName))
        std::abort();
    if (path.contains(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/'))
        && parent + QLatin1Char('/') + fileName != path)
        std::abort();
    if (!path.contains(QLatin1Char('/')) && (fileName != path || parent != path))
        std::abort();
    return 0;
}
