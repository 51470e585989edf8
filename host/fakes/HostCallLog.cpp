// The record of the calls a host stand-in receives.

#include "host/fakes/HostCallLog.h"

namespace ZEVHost {

// Turns each call into one text, keeps the texts in order of arrival and finds calls again by
// comparing how those texts start.
void HostCallLog::record(const QString& name, const QStringList& arguments)
{
    entries.append(name + QLatin1Char('(') + arguments.join(QLatin1String(", ")) + QLatin1Char(')'));
    if (onRecord)
        onRecord(entries.last());
}

QStringList HostCallLog::callsNamed(const QString& name) const
{
    QStringList named;
    // The parenthesis ends the name, so GetColorwayNames does not match GetColorwayNamesW().
    const QString prefix = name + QLatin1Char('(');
    for (const QString& entry : entries) {
        if (entry.startsWith(prefix))
            named.append(entry);
    }
    return named;
}

} // namespace ZEVHost
