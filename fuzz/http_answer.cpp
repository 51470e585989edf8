// The answer reader: however the bytes are split into reads, it ends in the same state
// with the same status and reason, and takes the same bytes as the answer's; the line it holds never grows
// past its limit; a final status is always one from 100 to 599.

#include "core/HttpAnswer.h"

#include <cstdlib>
#include <vector>

namespace {

using ZEVAPI::HttpAnswerReader;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Outcome
{
    HttpAnswerReader::State state;
    bool finalHeadRead;
    int status;
    QByteArray reason;
    qsizetype taken;
    HttpAnswerReader::State stateAtClose;

    bool operator==(const Outcome& other) const
    {
        return state == other.state && finalHeadRead == other.finalHeadRead && status == other.status
            && reason == other.reason && stateAtClose == other.stateAtClose
            // Where in its bytes an unreadable answer was given up differs with the reads.
            && (state == HttpAnswerReader::State::Unreadable || taken == other.taken);
    }
};

// Feeds the bytes in pieces that end at the given offsets (ascending), then closes.
Outcome readInPieces(const char* data, qsizetype size, const std::vector<qsizetype>& cuts)
{
    HttpAnswerReader reader;
    qsizetype taken = 0;
    qsizetype from = 0;
    for (qsizetype to : cuts) {
        to = qMin(to, size);
        if (to <= from)
            continue;
        const qsizetype piece = to - from;
        const qsizetype count = ZEVAPI::readHttpAnswer(reader, data + from, piece);
        require(count >= 0 && count <= piece);
        // Fewer bytes taken only once the answer is decided.
        require(count == piece || reader.state != HttpAnswerReader::State::Reading);
        require(reader.heldLineBytes() <= ZEVAPI::HTTP_HEADER_SECTION_BYTES);
        taken += count;
        if (reader.state != HttpAnswerReader::State::Reading)
            break;
        from = to;
    }
    Outcome outcome {reader.state, reader.finalHeadRead, reader.status, reader.reason, taken, reader.state};
    // A bare close completes nothing that was not complete before it.
    HttpAnswerReader bareClose = reader;
    ZEVAPI::endHttpAnswer(bareClose, false);
    require(bareClose.state != HttpAnswerReader::State::Complete || outcome.state == HttpAnswerReader::State::Complete);
    ZEVAPI::endHttpAnswer(reader, true);
    outcome.stateAtClose = reader.state;
    require(reader.state != HttpAnswerReader::State::Reading);
    if (reader.finalHeadRead)
        require(reader.status >= 100 && reader.status <= 599);
    if (reader.state == HttpAnswerReader::State::Complete)
        require(reader.finalHeadRead);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t length)
{
    const char* data = reinterpret_cast<const char*>(bytes);
    const qsizetype size = qsizetype(length);
    const Outcome whole = readInPieces(data, size, {size});

    // Pieces of lengths drawn from the input itself, and single bytes for short inputs.
    std::vector<qsizetype> cuts;
    unsigned int state = 2166136261u;
    for (qsizetype at = 0; at < size;) {
        state = (state ^ bytes[size_t(at)]) * 16777619u;
        at += 1 + qsizetype(state % 97);
        cuts.push_back(at);
    }
    require(readInPieces(data, size, cuts) == whole);
    if (size <= 4096) {
        std::vector<qsizetype> everyByte;
        for (qsizetype at = 1; at <= size; ++at)
            everyByte.push_back(at);
        require(readInPieces(data, size, everyByte) == whole);
    }
    return 0;
}
