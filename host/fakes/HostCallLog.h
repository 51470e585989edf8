#pragma once

#include <QString>
#include <QStringList>

namespace ZEVHost {

// Every call a host stand-in receives, in order, as "Name(arg, arg)" texts, so that
// tests can compare whole call sequences.
class HostCallLog
{
public:
    void record(const QString& name, const QStringList& arguments = {});
    QStringList calls() const { return entries; }
    // Only the calls with this name, in order.
    QStringList callsNamed(const QString& name) const;
    void clear() { entries.clear(); }

private:
    QStringList entries;
};

} // namespace ZEVHost
