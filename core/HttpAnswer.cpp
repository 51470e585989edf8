// The HTTP answer reader: status line, header fields and body framing, fed in pieces.

#include "core/HttpAnswer.h"

#include <QList>

#include <cstring>

namespace ZEVAPI {

namespace {

using State = HttpAnswerReader::State;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A header field name: visible characters other than the separators (RFC 9110 token).
bool isToken(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        if (c <= ' ' || c >= 127 || std::strchr("\"(),/:;<=>?@[\\]{}", c))
            return false;
    }
    return true;
}

QByteArray trimmedBlanks(const QByteArray& text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// "HTTP/1.1 200 OK" or "HTTP/1.0 200" (the reason may be missing): three digits from 100
// to 599 after one of the two versions. A reason phrase never holds a CR.
bool readStatusLine(const QByteArray& line, int& status, QByteArray& reason)
{
    if ((!line.startsWith("HTTP/1.1 ") && !line.startsWith("HTTP/1.0 ")) || line.contains('\r'))
        return false;
    constexpr int codeAt = 9;
    if (line.size() < codeAt + 3 || (line.size() > codeAt + 3 && line.at(codeAt + 3) != ' '))
        return false;
    status = 0;
    for (int i = codeAt; i < codeAt + 3; ++i) {
        if (!isDigit(line.at(i)))
            return false;
        status = status * 10 + (line.at(i) - '0');
    }
    reason = line.mid(codeAt + 4);
    return status >= 100 && status <= 599;
}

// Content-Length: one number, or a list of equal ones; false for anything else.
bool readContentLength(const QByteArray& value, qint64& length)
{
    qint64 found = -1;
    for (const QByteArray& item : value.split(',')) {
        const QByteArray digits = trimmedBlanks(item);
        if (digits.isEmpty() || digits.size() > 18)
            return false;
        qint64 number = 0;
        for (const char c : digits) {
            if (!isDigit(c))
                return false;
            number = number * 10 + (c - '0');
        }
        if (found >= 0 && number != found)
            return false;
        found = number;
    }
    if (length >= 0 && found != length)
        return false;
    length = found;
    return true;
}

// A chunk's size line: hexadecimal digits, then blanks or an extension after ";".
bool readChunkSize(const QByteArray& line, qint64& size)
{
    const int extension = line.indexOf(';');
    const QByteArray digits = trimmedBlanks(extension < 0 ? line : line.left(extension));
    if (digits.isEmpty() || digits.size() > 15)
        return false;
    size = 0;
    for (const char c : digits) {
        const int value = isDigit(c) ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
        if (value < 0)
            return false;
        size = size * 16 + value;
    }
    return true;
}

} // namespace

// The reading steps, which alone see the reader's own counts.
struct HttpAnswerParser
{
    using Part = HttpAnswerReader::Part;

    static void startHead(HttpAnswerReader& reader, Part part)
    {
        reader.part = part;
        reader.headBytes = 0;
        reader.headFields = 0;
        reader.lastFieldFramesBody = false;
    }

    // How long the line being read may grow, its line end included.
    static int lineLimit(const HttpAnswerReader& reader)
    {
        switch (reader.part) {
        case Part::StatusLine:
            return HTTP_STATUS_LINE_BYTES + 2 - reader.headBytes;
        case Part::Headers:
        case Part::Trailers:
            return HTTP_HEADER_SECTION_BYTES - reader.headBytes;
        case Part::ChunkSizeLine:
            return HTTP_CHUNK_SIZE_LINE_BYTES + 2;
        case Part::ChunkDataEnd:
            return 2;
        default:
            break;
        }
        return 0;
    }

    // The head of an answer is whole: an interim one is skipped, a final one tells how its
    // body ends.
    static void endHead(HttpAnswerReader& reader)
    {
        if (reader.headStatus < 200 && reader.headStatus != 101) {
            reader.contentLength = -1;
            reader.chunked = false;
            reader.transferCoded = false;
            startHead(reader, Part::StatusLine);
            return;
        }
        reader.finalHeadRead = true;
        reader.status = reader.headStatus;
        reader.reason = reader.headReason;
        const bool bodiless = reader.status == 101 || reader.status == 204 || reader.status == 304
            || (!reader.transferCoded && reader.contentLength == 0);
        if (bodiless) {
            reader.state = State::Complete;
        } else if (reader.transferCoded && reader.chunked) {
            startHead(reader, Part::ChunkSizeLine);
        } else if (!reader.transferCoded && reader.contentLength > 0) {
            reader.part = Part::LengthBody;
            reader.bodyLeft = reader.contentLength;
        } else {
            // Another coding last, or no length: the body ends with the connection.
            reader.part = Part::BodyToClose;
        }
    }

    // One header line of the head (not its end).
    static bool readHeaderLine(HttpAnswerReader& reader, const QByteArray& line)
    {
        if (isBlank(line.at(0))) {
            // A folded continuation of the field before; it may not change how the body is framed.
            return reader.headFields > 0 && !reader.lastFieldFramesBody;
        }
        if (++reader.headFields > HTTP_HEADER_FIELDS)
            return false;
        const int colon = line.indexOf(':');
        if (colon < 0 || !isToken(line.left(colon)))
            return false;
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = trimmedBlanks(line.mid(colon + 1));
        reader.lastFieldFramesBody = false;
        if (name == "content-length") {
            reader.lastFieldFramesBody = true;
            return readContentLength(value, reader.contentLength);
        }
        if (name == "transfer-encoding") {
            reader.lastFieldFramesBody = true;
            reader.transferCoded = true;
            // The codings apply in the order listed; the body's end is known only when the
            // last of them is chunked.
            const QList<QByteArray> codings = value.split(',');
            for (auto coding = codings.crbegin(); coding != codings.crend(); ++coding) {
                const QByteArray name = trimmedBlanks(*coding).toLower();
                if (!name.isEmpty()) {
                    reader.chunked = name == "chunked";
                    break;
                }
            }
        }
        return true;
    }

    // One whole line, its line end removed (lineBytes counts it with its line end); false when
    // the answer cannot be read. Before the status line, headBytes and headFields count the
    // empty lines skipped.
    static bool readLine(HttpAnswerReader& reader, const QByteArray& line, int lineBytes)
    {
        if (reader.part == Part::Headers || reader.part == Part::Trailers)
            reader.headBytes += lineBytes;
        switch (reader.part) {
        case Part::StatusLine:
            if (line.isEmpty() && reader.headFields < HTTP_EMPTY_LINES_BEFORE_STATUS) {
                ++reader.headFields;
                reader.headBytes += lineBytes;
                return true;
            }
            if (reader.headBytes + line.size() > HTTP_STATUS_LINE_BYTES
                || !readStatusLine(line, reader.headStatus, reader.headReason))
                return false;
            startHead(reader, Part::Headers);
            return true;
        case Part::Headers:
            if (line.isEmpty()) {
                endHead(reader);
                return true;
            }
            return readHeaderLine(reader, line);
        case Part::ChunkSizeLine: {
            qint64 size = 0;
            if (line.size() > HTTP_CHUNK_SIZE_LINE_BYTES || !readChunkSize(line, size))
                return false;
            if (size == 0) {
                startHead(reader, Part::Trailers);
            } else {
                reader.part = Part::ChunkData;
                reader.bodyLeft = size;
            }
            return true;
        }
        case Part::ChunkDataEnd:
            if (!line.isEmpty())
                return false;
            reader.part = Part::ChunkSizeLine;
            return true;
        case Part::Trailers:
            if (line.isEmpty()) {
                reader.state = State::Complete;
                return true;
            }
            return ++reader.headFields <= HTTP_HEADER_FIELDS;
        default:
            break;
        }
        return false;
    }

    static bool readsLines(Part part)
    {
        return part != Part::LengthBody && part != Part::ChunkData && part != Part::BodyToClose;
    }

    static qsizetype read(HttpAnswerReader& reader, const char* data, qsizetype size)
    {
        qsizetype at = 0;
        while (at < size && reader.state == State::Reading) {
            if (!readsLines(reader.part)) {
                const qsizetype left = size - at;
                if (reader.part == Part::BodyToClose)
                    return size;
                const qsizetype count = qsizetype(qMin<qint64>(reader.bodyLeft, left));
                reader.bodyLeft -= count;
                at += count;
                if (reader.bodyLeft == 0) {
                    if (reader.part == Part::LengthBody)
                        reader.state = State::Complete;
                    else
                        reader.part = Part::ChunkDataEnd;
                }
                continue;
            }
            const char* end = static_cast<const char*>(std::memchr(data + at, '\n', size_t(size - at)));
            const qsizetype piece = end ? qsizetype(end - (data + at)) : size - at;
            const int limit = lineLimit(reader);
            // The line end counts too: a line that fills its limit without one is over it.
            if (reader.line.size() + piece + (end ? 1 : 0) > limit) {
                reader.state = State::Unreadable;
                break;
            }
            if (reader.line.capacity() < limit)
                reader.line.reserve(qMax(limit, HTTP_STATUS_LINE_BYTES + 2));
            reader.line.append(data + at, int(piece));
            at += piece;
            if (!end)
                break;
            ++at;
            const int lineBytes = reader.line.size() + 1;
            if (reader.line.endsWith('\r'))
                reader.line.chop(1);
            const bool readable = readLine(reader, reader.line, lineBytes);
            reader.line.resize(0);
            if (!readable)
                reader.state = State::Unreadable;
        }
        return at;
    }

    static void end(HttpAnswerReader& reader, bool closeNotified)
    {
        if (reader.state != State::Reading)
            return;
        reader.state = reader.part == Part::BodyToClose && closeNotified ? State::Complete : State::CutShort;
    }
};

qsizetype readHttpAnswer(HttpAnswerReader& reader, const char* data, qsizetype size)
{
    return HttpAnswerParser::read(reader, data, size);
}

void endHttpAnswer(HttpAnswerReader& reader, bool closeNotified)
{
    HttpAnswerParser::end(reader, closeNotified);
}

} // namespace ZEVAPI
