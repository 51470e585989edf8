#pragma once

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

} // namespace ZEVAPI
