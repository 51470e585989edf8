// The answer reader over bytes: how each kind of body ends (a body read to the close only
// with close_notify before the close), the interim answers and empty lines before a status
// line, the statuses and heads it refuses, its limits to the byte, and that bytes after the
// answer are not its own.

#include "core/HttpAnswer.h"
#include "tests/support/TestMain.h"

using ZEVAPI::HttpAnswerReader;
using State = HttpAnswerReader::State;

// Feeds byte strings to the answer reader and compares the state, status and reason it ends with.
// Each data row carries one answer and two expected states, since an answer without a length stays
// open until its connection closes. The test reads a row's bytes in one call and then ends the
// answer twice, as a bare close on a copy and as a close with close_notify on the reader itself. A
// second test offers the reader bytes beyond a finished answer. The reader carries its state from
// call to call, so the bytes must be read before the end is told.
Q_DECLARE_METATYPE(HttpAnswerReader::State)

namespace {

// A head of the given fields, each "X-Field-N: " padded with x to fieldBytes in all
// (line end included).
QByteArray headerLines(int fields, int fieldBytes)
{
    QByteArray lines;
    for (int i = 0; i < fields; ++i) {
        QByteArray line = "X-Field-" + QByteArray::number(i) + ": ";
        // The padding is what the name and the line end leave over: with fieldBytes 20,
        // "X-Field-0: " takes 11 bytes and the CRLF 2, so 7 x follow. fieldBytes must therefore be
        // larger than the longest name plus 2.
        line += QByteArray(fieldBytes - line.size() - 2, 'x') + "\r\n";
        lines += line;
    }
    return lines;
}

} // namespace

class HttpAnswerTest : public QObject
{
    Q_OBJECT

private slots:
    void answerIsReadToItsEnd_data();
    void answerIsReadToItsEnd();
    void bytesAfterTheAnswerAreLeft();
};

void HttpAnswerTest::answerIsReadToItsEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The state once the bytes are read, and once the connection has closed after them with
    // TLS close_notify.
    QTest::addColumn<State>("state");
    QTest::addColumn<State>("stateAtClose");
    // The status stays 0 until the whole head of a final answer has been read, so a head that is
    // refused or cut off gives 0 even when its status line was good. A fault in the body comes
    // later and leaves the 200 and its reason in place.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");

    const State reading = State::Reading;
    const State complete = State::Complete;
    const State unreadable = State::Unreadable;
    const State cutShort = State::CutShort;
    const QByteArray ok("HTTP/1.1 200 OK\r\n");
    QTest::addRow("Content-Length") << ok + "Content-Length: 4\r\n\r\nabcd" << complete << complete << 200
                                    << QByteArray("OK");
    // Equal values in a list count as one length; the "two lengths" row below has 4 and 5, which
    // contradict each other and are refused.
    QTest::addRow("Content-Length, a list of one value")
        << ok + "Content-Length: 4, 4\r\n\r\nabcd" << complete << complete << 200 << QByteArray("OK");
    QTest::addRow("body short of its Content-Length")
        << ok + "Content-Length: 5\r\n\r\nabcd" << reading << cutShort << 200 << QByteArray("OK");
    // With neither a length nor chunks only the close can end the body, so the reader is still
    // Reading after "abc".
    QTest::addRow("HTTP/1.0, bare line ends, body to the close")
        << QByteArray("HTTP/1.0 200 Fine\nServer: x\n\nabc") << reading << complete << 200 << QByteArray("Fine");
    QTest::addRow("no reason phrase") << QByteArray("HTTP/1.1 204\r\n\r\n") << complete << complete << 204
                                      << QByteArray();
    // The sizes are hexadecimal: 3 bytes after a size line with an extension, then A for 10 bytes,
    // then the last chunk 0. The trailer field T and an empty line still belong to the answer.
    QTest::addRow("chunked") << ok
            + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\nA\r\n0123456789\r\n0\r\nT: 1\r\n\r\n"
                             << complete << complete << 200 << QByteArray("OK");
    QTest::addRow("chunked without its last chunk") << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"
                                                    << reading << cutShort << 200 << QByteArray("OK");
    // The chunks decide and the 99 is ignored; otherwise the reader would go on waiting for bytes
    // that never come.
    QTest::addRow("chunked over a length") << ok + "Content-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
                                           << complete << complete << 200 << QByteArray("OK");
    // Only a final "chunked" coding marks the body's end. Here gzip comes last, so what looks like
    // a last chunk is plain body.
    QTest::addRow("another coding last: to the close") << ok + "Transfer-Encoding: chunked, gzip\r\n\r\n0\r\n\r\n"
                                                       << reading << complete << 200 << QByteArray("OK");
    QTest::addRow("interim answers, then the final one")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nX: y\r\n\r\n"
                      "HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n")
        << complete << complete << 201 << QByteArray("Created");
    QTest::addRow("only an interim answer")
        << QByteArray("HTTP/1.1 102 Processing\r\n\r\n") << reading << cutShort << 0 << QByteArray();
    // Two empty lines stand before the first status line and four before the second, after the
    // CRLF that ends the interim head. Six in all pass, so the count starts again for each status
    // line; the next row shows that five before one line are too many.
    QTest::addRow("empty lines before the status lines")
        << QByteArray("\r\n\nHTTP/1.1 100 Continue\r\n\r\n\r\n\r\n\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")
        << complete << complete << 200 << QByteArray("OK");
    QTest::addRow("five empty lines before a status line")
        << QByteArray("\r\n\r\n\r\n\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") << unreadable
        << unreadable << 0 << QByteArray();
    // Unlike the other 1xx answers above, 101 is not skipped in wait of a later one, and it is
    // complete with its head.
    QTest::addRow("101 is final") << QByteArray("HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n") << complete
                                  << complete << 101 << QByteArray("Switching Protocols");
    // The length of 9 describes a body that a 304 does not carry, so the answer is complete at the
    // empty line and no bytes are awaited.
    QTest::addRow("304 has no body") << QByteArray("HTTP/1.1 304 Not Modified\r\nContent-Length: 9\r\n\r\n") << complete
                                     << complete << 304 << QByteArray("Not Modified");
    QTest::addRow("closed inside the head") << ok + "Content-Le" << reading << cutShort << 0 << QByteArray();
    QTest::addRow("a folded field") << ok + "X: a\r\n b\r\nContent-Length: 0\r\n\r\n"
                                    << complete << complete << 200 << QByteArray("OK");

    // Statuses outside 100 to 599 or not of three digits, a missing space, other versions or
    // letter case, another protocol, and a CR that is not part of a line end. The row's name holds
    // the line, so a failure tells which one it was.
    for (const char* line :
         {"HTTP/1.1 000 OK", "HTTP/1.1 099 OK", "HTTP/1.1 99 OK", "HTTP/1.1 600 OK", "HTTP/1.1 2000 OK",
          "HTTP/1.1 200OK", "HTTP/2 200 OK", "HTTP/1.2 200 OK", "http/1.1 200 OK", "SSH-2.0-OpenSSH",
          "HTTP/1.1 200 O\rK", "HTTP/1.1 200 OK\r", "HTTP/1.1 200 OK\rContent-Length: 0\r"})
        QTest::addRow("status line \"%s\"", line) << QByteArray(line) + "\r\n\r\n"
                                                  << unreadable << unreadable << 0 << QByteArray();
    QTest::addRow("two lengths") << ok + "Content-Length: 4\r\nContent-Length: 5\r\n\r\n"
                                 << unreadable << unreadable << 0 << QByteArray();
    QTest::addRow("a length that is no number") << ok + "Content-Length: -4\r\n\r\n"
                                                << unreadable << unreadable << 0 << QByteArray();
    // The fold joins the lines into a value holding both 4 and 5, which is no number, so the
    // length cannot be altered by a continuation line.
    QTest::addRow("a fold that changes the length") << ok + "Content-Length: 4\r\n 5\r\n\r\n"
                                                    << unreadable << unreadable << 0 << QByteArray();
    QTest::addRow("a field without a colon") << ok + "Server\r\n\r\n" << unreadable << unreadable << 0 << QByteArray();
    QTest::addRow("a chunk size that is no number") << ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n"
                                                    << unreadable << unreadable << 200 << QByteArray("OK");
    // After the 3 bytes "abc" a line end is due, but "d" stands there.
    QTest::addRow("chunk data without its line end") << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n"
                                                     << unreadable << unreadable << 200 << QByteArray("OK");

    // The limits, to the byte.
    const QByteArray longStatus = "HTTP/1.1 200 " + QByteArray(ZEVAPI::HTTP_STATUS_LINE_BYTES - 13, 'x');
    // "HTTP/1.1 200 " is 13 bytes, so longStatus has exactly HTTP_STATUS_LINE_BYTES without its
    // line end, and mid(13) is the reason. There is no length, hence Reading until the close.
    QTest::addRow("status line at its limit") << longStatus + "\r\n\r\n"
                                              << reading << complete << 200 << longStatus.mid(13);
    QTest::addRow("status line one byte over") << longStatus + "x\r\n\r\n"
                                               << unreadable << unreadable << 0 << QByteArray();
    // Refused although no line end has come: the reader must not go on holding a line that is
    // already too long.
    QTest::addRow("status line without end") << longStatus + "xxx" << unreadable << unreadable << 0 << QByteArray();
    // The empty lines count against the same limit: they take 3 bytes, so the status line gives up
    // 3. The reason loses those 3 and the 13 before it, hence size() - 16. The next row gives up
    // only 2 and is one byte over.
    QTest::addRow("empty lines and a status line at its limit")
        << "\r\n\n" + longStatus.left(longStatus.size() - 3) + "\r\n\r\n" << reading << complete << 200
        << longStatus.mid(13, longStatus.size() - 16);
    QTest::addRow("empty lines and a status line one byte over")
        << "\r\n\n" + longStatus.left(longStatus.size() - 2) + "\r\n\r\n" << unreadable << unreadable << 0
        << QByteArray();
    constexpr int fieldBytes = ZEVAPI::HTTP_HEADER_SECTION_BYTES / ZEVAPI::HTTP_HEADER_FIELDS;
    // The most fields, filling the section with the empty line that ends it, and one byte more.
    const auto fullHead = [](int extraBytes) {
        // All fields but the last have fieldBytes, rounded down; the last takes up the remainder,
        // less 2 for the empty line. The sum is then HTTP_HEADER_SECTION_BYTES + extraBytes,
        // whatever the division left over.
        return headerLines(ZEVAPI::HTTP_HEADER_FIELDS - 1, fieldBytes)
            + headerLines(1,
                          ZEVAPI::HTTP_HEADER_SECTION_BYTES - (ZEVAPI::HTTP_HEADER_FIELDS - 1) * fieldBytes - 2
                              + extraBytes)
            + "\r\n";
    };
    QTest::addRow("header section at its limits") << ok + fullHead(0) << reading << complete << 200 << QByteArray("OK");
    QTest::addRow("header section one byte over") << ok + fullHead(1) << unreadable << unreadable << 0 << QByteArray();
    QTest::addRow("one field too many") << ok + headerLines(ZEVAPI::HTTP_HEADER_FIELDS + 1, 20) + "\r\n"
                                        << unreadable << unreadable << 0 << QByteArray();
    // The "1;" comes on top of the padding, so the line is 2 bytes over the limit.
    QTest::addRow("chunk size line over its limit")
        << ok + "Transfer-Encoding: chunked\r\n\r\n1;" + QByteArray(ZEVAPI::HTTP_CHUNK_SIZE_LINE_BYTES, 'e') + "\r\n"
        << unreadable << unreadable << 200 << QByteArray("OK");
}

void HttpAnswerTest::answerIsReadToItsEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(State, state);
    QFETCH(State, stateAtClose);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);

    HttpAnswerReader reader;
    ZEVAPI::readHttpAnswer(reader, bytes.constData(), bytes.size());
    QCOMPARE(reader.state, state);
    // Checked in every row, the refused ones too: an overlong line must not make the reader hold
    // more than a header section.
    QVERIFY(reader.heldLineBytes() <= ZEVAPI::HTTP_HEADER_SECTION_BYTES);
    // An answer that only its close completes is cut short by a bare close, which may as
    // well be a cut in transit.
    HttpAnswerReader bareClose = reader;
    // Ended on a copy, because ending changes the state and the second close has to start from the
    // same point. The HTTP/1.0 row, for example, gives CutShort here and Complete below; a state
    // that was already Complete or Unreadable stays as it is.
    ZEVAPI::endHttpAnswer(bareClose, false);
    QCOMPARE(bareClose.state,
             state == State::Reading && stateAtClose == State::Complete ? State::CutShort : stateAtClose);
    ZEVAPI::endHttpAnswer(reader, true);
    QCOMPARE(reader.state, stateAtClose);
    QCOMPARE(reader.status, status);
    QCOMPARE(reader.finalHeadRead, status != 0);
    QCOMPARE(reader.reason, reason);
}

void HttpAnswerTest::bytesAfterTheAnswerAreLeft()
{
    const QByteArray answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nab");
    const QByteArray bytes = answer + "HTTP/1.1 500 Later\r\n\r\n";
    HttpAnswerReader reader;
    // The return value is the number of bytes taken: the 40 of the answer, not those of the 500
    // that follows.
    QCOMPARE(ZEVAPI::readHttpAnswer(reader, bytes.constData(), bytes.size()), qsizetype(answer.size()));
    QCOMPARE(reader.state, State::Complete);
    // A complete reader takes nothing more, so the status stays 200 and is not overwritten by the
    // 500 at hand.
    QCOMPARE(ZEVAPI::readHttpAnswer(reader, bytes.constData(), bytes.size()), qsizetype(0));
    QCOMPARE(reader.status, 200);
}

ZEV_TEST_MAIN(HttpAnswerTest)
#include "tst_httpanswer.moc"
