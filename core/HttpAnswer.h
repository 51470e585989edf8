// Reads one HTTP/1.x answer as it arrives, for the HTTPS exchange.

#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace ZEVAPI {

// The most of an answer's head that is read; an answer over them cannot be read.
constexpr int HTTP_STATUS_LINE_BYTES = 8 * 1024;
constexpr int HTTP_HEADER_SECTION_BYTES = 64 * 1024;
constexpr int HTTP_HEADER_FIELDS = 100;
constexpr int HTTP_CHUNK_SIZE_LINE_BYTES = 1024;
// Empty lines skipped before a status line (a stray line end after an interim answer, or
// before the first); their bytes count against the status line's limit.
constexpr int HTTP_EMPTY_LINES_BEFORE_STATUS = 4;

// What has been read of one HTTP/1.0 or HTTP/1.1 answer, fed in pieces as they arrive.
// Interim answers (1xx but 101) are skipped; the body is counted and dropped. Only the
// line being read waits in memory, never more of it than its limit above. A plain value:
// a copy goes on reading from where the original stood.
class HttpAnswerReader
{
public:
    enum class State {
        // More bytes are needed.
        Reading,
        // The final answer arrived whole.
        Complete,
        // The bytes are no HTTP/1.x answer: no such status line (a CR inside one among
        // them), a status outside 100 to 599, a line or head over its limit, a body whose
        // length cannot be told.
        Unreadable,
        // The connection closed before the answer's end.
        CutShort,
    };

    State state = State::Reading;
    // The final answer's status and reason phrase (as received), once its head is whole.
    bool finalHeadRead = false;
    int status = 0;
    QByteArray reason;

    // The bytes held for the line being read, which never pass the largest limit above.
    qsizetype heldLineBytes() const { return line.capacity(); }

private:
    friend struct HttpAnswerParser;

    // What is being read, and the reading's own counts.
    enum class Part { StatusLine, Headers, LengthBody, ChunkSizeLine, ChunkData, ChunkDataEnd, Trailers, BodyToClose };
    Part part = Part::StatusLine;
    QByteArray line;
    int headBytes = 0;
    int headFields = 0;
    int headStatus = 0;
    QByteArray headReason;
    qint64 contentLength = -1;
    bool chunked = false;
    bool transferCoded = false;
    bool lastFieldFramesBody = false;
    qint64 bodyLeft = 0;
};

// Reads the next bytes of the answer; returns how many of them belong to it (fewer than
// size only once the reader has left Reading: bytes after a complete answer are not its).
qsizetype readHttpAnswer(HttpAnswerReader& reader, const char* data, qsizetype size);

// The connection closed: a body read to the close is complete when the close was proven
// (closeNotified: TLS close_notify came before it), since a bare close may as well be a cut;
// any other answer still being read is cut short.
void endHttpAnswer(HttpAnswerReader& reader, bool closeNotified);

} // namespace ZEVAPI
