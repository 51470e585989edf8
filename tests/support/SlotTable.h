#pragma once

#include <QMetaMethod>
#include <QMetaObject>
#include <QString>
#include <QStringList>

// The methods a class adds to its meta-object, a line each in their order:
// "signature access kind", e.g. "OnAccept() protected slot".
inline QString slotTableOf(const QMetaObject* meta)
{
    static const char* const accesses[] = {"private", "protected", "public"};
    static const char* const kinds[] = {"method", "signal", "slot", "constructor"};
    QStringList lines;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(QString::fromLatin1(method.methodSignature()), QLatin1String(accesses[method.access()]),
                              QLatin1String(kinds[method.methodType()])));
    }
    return lines.join(QLatin1Char('\n'));
}
