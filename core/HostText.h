// Conversion of IDs, texts and paths between the host's UTF-8 and Qt's strings.

#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace ZEVAPI {

// An ID or text from the host: UTF-8, read up to its first NUL.
inline QString fromHostText(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

// A text for the host: UTF-8.
inline std::string toHostText(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Whether fromHostText keeps every byte of the text: it is UTF-8 (up to its first NUL)
// that converts to text and back unchanged. Invalid bytes would become U+FFFD, and a path
// with them would name another file.
inline bool isLosslessHostText(const std::string& text)
{
    const QByteArray bytes(text.c_str());
    return fromHostText(text).toUtf8() == bytes;
}

} // namespace ZEVAPI
