#pragma once

#include "host/APICommand.h"
#include "host/fakes/HostCallLog.h"

#include <QByteArray>
#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ZEVHost {

// A small in-memory garment that plays the host's utility and export services:
// named colorways, an active colorway and an open file. It writes real files (the
// open file, GLB 2.0 binaries, PNG turntable images) and records every call.
//
// Host files (the garment and asset kinds of the host, see isHostFileKind) carry
// embedded pictures: a readable, non-empty host file yields PNG bytes for its
// thumbnail and preview; a missing or empty one yields null.
class GarmentHost : public ZEVAPI::UtilityAPIInterface, public ZEVAPI::ExportAPIInterface
{
public:
    GarmentHost();
    ~GarmentHost() override;

    // Makes this object the host's utility and export services (and removes it again).
    void install();
    void uninstall();

    void setColorways(const QStringList& names) { colorwayNames = names; }
    QStringList colorways() const { return colorwayNames; }
    void setOpenFilePath(const QString& path)
    {
        openFile = path;
        openFileBytes.clear();
        openFileWide.reset();
    }
    // An open file whose path bytes need not be UTF-8 (a file system that holds other
    // bytes): GetOpenFilePath hands out these bytes as they are; the wide path is their
    // local decoding.
    void setOpenFilePathBytes(const QByteArray& bytes)
    {
        openFile = QString::fromLocal8Bit(bytes);
        openFileBytes = bytes;
        openFileWide.reset();
    }
    // The wide path GetOpenFilePathW hands out in place of the open file's, as a host whose
    // two forms of the path disagree (set after the open file's path).
    void setWideOpenFilePath(const QString& path) { openFileWide = path; }
    QString openFilePath() const { return openFile; }
    void setActiveColorway(int index) { activeColorway = index; }
    int activeColorwayIndex() const { return activeColorway; }
    // The colorway count the host reports; by default the number of names.
    void setColorwayTotalOverride(int total) { totalOverride = total; }
    // Makes every embedded-picture read fail, as for a damaged host file.
    void setEmbeddedReadsFail(bool fail) { embeddedReadsFail = fail; }
    // Makes each write (the open file, a GLB file, a turntable image) last at least this
    // long, as a real host's render does. The host processes no events meanwhile.
    void setWriteDelayMs(int ms) { writeDelayMs = ms; }
    // Makes each export to a path with one of these file names (a GLB file or a turntable
    // image) record its call and write nothing, as a host whose export failed unseen.
    void setSkippedWrites(const QStringList& fileNames) { skippedWrites = fileNames; }

    HostCallLog& log() { return callLog; }

    static bool isHostFileKind(const QString& path);
    static bool isImageFileKind(const QString& path);
    static QColor colorOf(const QString& colorwayName);
    static QByteArray pngOf(const QColor& color, int size);
    static QByteArray glbOf(const QColor& color);

    // UtilityAPIInterface
    std::string GetOpenFilePath() override;
    std::wstring GetOpenFilePathW() override;
    int GetActiveColorwayIndex() override;
    void SetActiveColorwayIndex(int index) override;
    unsigned char* ReadEmbeddedPreview(const std::string& path, int kind, unsigned int& size) override;
    unsigned char* ReadEmbeddedThumbnail(const std::string& path, unsigned int& size) override;
    bool IsDirectImageFile(const std::string& path) override;
    bool HasEmbeddedPictures(const std::string& path) override;

    // ExportAPIInterface
    std::string WriteOpenFile(const std::wstring& path, int flags) override;
    std::vector<std::string> WriteTurntableImage(const std::wstring& path, int colorwayIndex) override;
    int GetColorwayTotal() override;
    std::vector<std::string> GetColorwayNames() override;
    std::vector<std::wstring> GetColorwayNamesW() override;
    std::vector<std::string> WriteGLB(const std::wstring& path, const Tobrin::ImportExportOption& option) override;

private:
    unsigned char* embeddedPicture(const QString& path, int pixels, unsigned int& size);
    QString colorwayName(int index) const;
    void spendWriteTime() const;

    QStringList colorwayNames;
    QString openFile;
    QByteArray openFileBytes;
    int activeColorway = 0;
    int totalOverride = -1;
    bool embeddedReadsFail = false;
    int writeDelayMs = 0;
    QStringList skippedWrites;
    std::optional<QString> openFileWide;
    HostCallLog callLog;
};

} // namespace ZEVHost
