// The in-memory garment that plays the host's utility and export services.

#include "host/fakes/GarmentHost.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QtEndian>

#include <cstdlib>
#include <cstring>

namespace ZEVHost {

namespace {

// Takes the length from the string, so an embedded null byte does not cut the text short. Bytes
// that are not valid UTF-8 turn into replacement characters, and the resulting path then no longer
// names the same file.
QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Writes where it is told, as an exporter does: the folder must exist.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// The buffer comes from malloc, so whoever ends up with it releases it with free. size is set only
// on success; on null it keeps the caller's value. The extra byte keeps the request above zero for
// empty input, where malloc may return null and look like a failure; it is neither filled in nor
// counted in size.
unsigned char* mallocCopy(const QByteArray& bytes, unsigned int& size)
{
    auto* buffer = static_cast<unsigned char*>(std::malloc(size_t(bytes.size()) + 1));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    size = unsigned(bytes.size());
    return buffer;
}

// GLB integers are little-endian whatever the machine, so 12 is appended as the bytes 0C 00 00 00.
void appendLittleEndian(QByteArray& bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

} // namespace

GarmentHost::GarmentHost() = default;

GarmentHost::~GarmentHost()
{
    // The registered services are plain pointers to this object, so they have to be withdrawn
    // before it goes away.
    uninstall();
}

void GarmentHost::install()
{
    ZEVAPI::APICommand::getInstance()->SetUtilityAPI(this);
    ZEVAPI::APICommand::getInstance()->SetExportAPI(this);
}

void GarmentHost::uninstall()
{
    ZEVAPI::APICommand* command = ZEVAPI::APICommand::getInstance();
    // Each service is cleared only while it is still this object; if another host has been
    // installed since, its registration stays.
    if (command->GetUtilityAPI() == this)
        command->SetUtilityAPI(nullptr);
    if (command->GetExportAPI() == this)
        command->SetExportAPI(nullptr);
}

// Goes by the name alone, without touching the file: the text after the last dot, in any case, so
// "Coat.ZPRJ" counts.
bool GarmentHost::isHostFileKind(const QString& path)
{
    static const QStringList kinds = {"zprj", "zpac", "zfab", "avt", "sst", "btn", "bth", "zpl", "zsd", "zsp", "trm"};
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

bool GarmentHost::isImageFileKind(const QString& path)
{
    static const QStringList kinds = {"png", "jpg", "jpeg", "bmp", "gif"};
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

QColor GarmentHost::colorOf(const QString& colorwayName)
{
    const QByteArray digest = QCryptographicHash::hash(colorwayName.toUtf8(), QCryptographicHash::Md5);
    // The first two digest bytes form a number from 0 to 65535 that is folded into a hue: FF FF
    // gives 65535 % 360 = 15. The quint8 casts matter where char is signed, since a negative hue
    // is not valid. Saturation and value are fixed, so colours differ by hue alone, and two names
    // can share one.
    const int hue = (quint8(digest.at(0)) * 256 + quint8(digest.at(1))) % 360;
    return QColor::fromHsv(hue, 160, 200);
}

QByteArray GarmentHost::pngOf(const QColor& color, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    // A darker diagonal band, so that pictures of one colour are still recognisable.
    const QRgb band = color.darker(150).rgb();
    for (int y = 0; y < size; ++y) {
        // The band reaches size / 8 pixels to either side of the diagonal: at size 64, row 30
        // darkens x from 22 to 37. The clamps keep setPixel inside the image in the first and last
        // rows. Below size 8 the band vanishes.
        for (int x = qMax(0, y - size / 8); x < qMin(size, y + size / 8); ++x)
            image.setPixel(x, y, band);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray GarmentHost::glbOf(const QColor& color)
{
    // One triangle with a material in the colorway's colour.
    QByteArray binary;
    // Three corners of three floats, 36 bytes. The accessor's count, min and max below describe
    // these same numbers and must change with them.
    const float positions[9] = {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f};
    binary.append(reinterpret_cast<const char*>(positions), sizeof positions);

    // Each array holds one entry, so every index is 0, and the chain runs from scene through node,
    // mesh, accessor and buffer view to the buffer.
    const QJsonObject gltf {
        {"asset", QJsonObject {{"version", "2.0"}, {"generator", "zevhost"}}},
        {"scene", 0},
        {"scenes", QJsonArray {QJsonObject {{"nodes", QJsonArray {0}}}}},
        {"nodes", QJsonArray {QJsonObject {{"mesh", 0}}}},
        {"meshes",
         QJsonArray {QJsonObject {
             {"primitives",
              QJsonArray {QJsonObject {{"attributes", QJsonObject {{"POSITION", 0}}}, {"material", 0}}}}}}},
        {"materials",
         QJsonArray {QJsonObject {
             {"pbrMetallicRoughness",
              QJsonObject {{"baseColorFactor", QJsonArray {color.redF(), color.greenF(), color.blueF(), 1.0}}}}}}},
        {"buffers", QJsonArray {QJsonObject {{"byteLength", binary.size()}}}},
        {"bufferViews", QJsonArray {QJsonObject {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", binary.size()}}}},
        {"accessors",
         QJsonArray {QJsonObject {{"bufferView", 0},
                                  {"componentType", 5126},
                                  {"count", 3},
                                  {"type", "VEC3"},
                                  {"min", QJsonArray {0, 0, 0}},
                                  {"max", QJsonArray {1, 1, 0}}}}}};
    QByteArray json = QJsonDocument(gltf).toJson(QJsonDocument::Compact);
    // GLB chunks must end on a four-byte boundary. Spaces keep the JSON valid, so 401 bytes become
    // 404. Both paddings come before the header because the lengths written there include them.
    while (json.size() % 4)
        json.append(' ');
    while (binary.size() % 4)
        binary.append('\0');

    QByteArray glb;
    appendLittleEndian(glb, 0x46546C67); // "glTF"
    appendLittleEndian(glb, 2);
    // The file header takes 12 bytes and each chunk's length and type take 8: with 600 bytes of
    // JSON and 36 of positions the total is 664.
    appendLittleEndian(glb, quint32(12 + 8 + json.size() + 8 + binary.size()));
    appendLittleEndian(glb, quint32(json.size()));
    appendLittleEndian(glb, 0x4E4F534A); // "JSON"
    glb.append(json);
    appendLittleEndian(glb, quint32(binary.size()));
    appendLittleEndian(glb, 0x004E4942); // "BIN\0"
    glb.append(binary);
    return glb;
}

// An index out of range gives an empty name instead of failing, so an export with such an index
// still writes a file, in the colour that colorOf derives from the empty name.
QString GarmentHost::colorwayName(int index) const
{
    return index >= 0 && index < colorwayNames.size() ? colorwayNames.at(index) : QString();
}

void GarmentHost::spendWriteTime() const
{
    if (writeDelayMs > 0)
        QThread::msleep(unsigned(writeDelayMs));
}

std::string GarmentHost::GetOpenFilePath()
{
    callLog.record("GetOpenFilePath");
    return openFileBytes.isEmpty() ? openFile.toStdString() : openFileBytes.toStdString();
}

std::wstring GarmentHost::GetOpenFilePathW()
{
    callLog.record("GetOpenFilePathW");
    // An override set to an empty path still counts, since only an unset optional falls back to
    // the open file.
    return openFileWide.value_or(openFile).toStdWString();
}

int GarmentHost::GetActiveColorwayIndex()
{
    callLog.record("GetActiveColorwayIndex");
    return activeColorway;
}

// The index is stored unchecked, and WriteGLB later takes its colour from it.
void GarmentHost::SetActiveColorwayIndex(int index)
{
    callLog.record("SetActiveColorwayIndex", {QString::number(index)});
    activeColorway = index;
}

// The colour comes from a hash of the file's whole content, so equal files give equal pictures and
// a rewritten file normally gives a new one. The file's kind is not checked here. On every null
// return size is left untouched.
unsigned char* GarmentHost::embeddedPicture(const QString& path, int pixels, unsigned int& size)
{
    if (embeddedReadsFail)
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray content = file.readAll();
    if (content.isEmpty())
        return nullptr;
    return mallocCopy(pngOf(colorOf(QString::fromLatin1(content.toHex())), pixels), size);
}

// kind is only logged; the picture is the thumbnail's design at 256 pixels instead of 64.
unsigned char* GarmentHost::ReadEmbeddedPreview(const std::string& path, int kind, unsigned int& size)
{
    callLog.record("ReadEmbeddedPreview", {fromUtf8(path), QString::number(kind)});
    return embeddedPicture(fromUtf8(path), 256, size);
}

unsigned char* GarmentHost::ReadEmbeddedThumbnail(const std::string& path, unsigned int& size)
{
    callLog.record("ReadEmbeddedThumbnail", {fromUtf8(path)});
    return embeddedPicture(fromUtf8(path), 64, size);
}

bool GarmentHost::IsDirectImageFile(const std::string& path)
{
    callLog.record("IsDirectImageFile", {fromUtf8(path)});
    return isImageFileKind(fromUtf8(path));
}

// Judged by name, so a missing file can get true here and still null from the reads.
bool GarmentHost::HasEmbeddedPictures(const std::string& path)
{
    callLog.record("HasEmbeddedPictures", {fromUtf8(path)});
    return isHostFileKind(fromUtf8(path));
}

// An empty string means success, anything else is the error text. flags is only logged, and
// skippedWrites does not apply here.
std::string GarmentHost::WriteOpenFile(const std::wstring& path, int flags)
{
    const QString target = fromWide(path);
    callLog.record("WriteOpenFile", {target, QString::number(flags)});
    spendWriteTime();
    // Listing the names makes the embedded picture's colour follow the colorways; the text is
    // never empty, so a saved garment of a host kind always has content to hash.
    const QByteArray content = "ZEV garment\ncolorways: " + colorwayNames.join(", ").toUtf8() + "\n";
    // The garment's own folder is the host's to keep; the exports below expect theirs.
    QDir().mkpath(QFileInfo(target).absolutePath());
    return writeFile(target, content) ? std::string() : std::string("cannot write ") + target.toStdString();
}

// The path is returned whether or not a file was written, be it skipped or its folder missing, so
// only the disk shows the outcome. Skipping compares the bare file name, case included.
std::vector<std::string> GarmentHost::WriteTurntableImage(const std::wstring& path, int colorwayIndex)
{
    const QString target = fromWide(path);
    callLog.record("WriteTurntableImage", {target, QString::number(colorwayIndex)});
    spendWriteTime();
    if (!skippedWrites.contains(QFileInfo(target).fileName()))
        writeFile(target, pngOf(colorOf(colorwayName(colorwayIndex)), 128));
    return {target.toStdString()};
}

int GarmentHost::GetColorwayTotal()
{
    callLog.record("GetColorwayTotal");
    // Zero is a valid override; only a negative one falls back to the names. A total of 5 with two
    // names leaves indexes 2 to 4 nameless.
    return totalOverride >= 0 ? totalOverride : colorwayNames.size();
}

std::vector<std::string> GarmentHost::GetColorwayNames()
{
    callLog.record("GetColorwayNames");
    std::vector<std::string> names;
    for (const QString& name : colorwayNames)
        names.push_back(name.toStdString());
    return names;
}

std::vector<std::wstring> GarmentHost::GetColorwayNamesW()
{
    callLog.record("GetColorwayNamesW");
    std::vector<std::wstring> names;
    for (const QString& name : colorwayNames)
        names.push_back(name.toStdWString());
    return names;
}

// Exports the active colorway, so a caller selects it with SetActiveColorwayIndex first. The
// options are neither used nor logged, and the path comes back even when nothing was written.
std::vector<std::string> GarmentHost::WriteGLB(const std::wstring& path, const Tobrin::ImportExportOption&)
{
    const QString target = fromWide(path);
    callLog.record("WriteGLB", {target});
    spendWriteTime();
    if (!skippedWrites.contains(QFileInfo(target).fileName()))
        writeFile(target, glbOf(colorOf(colorwayName(activeColorway))));
    return {target.toStdString()};
}

} // namespace ZEVHost
