#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Fuzz input read as UTF-16 text, so that every code unit, lone surrogates and NUL
// included, can reach the code under test.
inline QString fuzzText(const uint8_t* data, size_t size)
{
    return QString(reinterpret_cast<const QChar*>(data), int(size / 2));
}

// The same text cut into fields at U+001E (record separator).
inline QStringList fuzzFields(const uint8_t* data, size_t size)
{
    return fuzzText(data, size).split(QChar(0x1e));
}

// What a text becomes once it has passed through valid UTF-16: lone surrogates are U+FFFD.
inline QString withoutLoneSurrogates(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            clean += text.at(++i);
        } else if (c.isSurrogate()) {
            clean += QChar(QChar::ReplacementCharacter);
        } else {
            clean += c;
        }
    }
    return clean;
}
