#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

// Records every text that goes through Qt's translation while it is installed, as
// "context|source text", and translates nothing.
class RecordingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        seen << QStringLiteral("%1|%2").arg(QLatin1String(context), QString::fromUtf8(sourceText));
        return QString();
    }
    bool isEmpty() const override { return false; }

    mutable QStringList seen;
};
