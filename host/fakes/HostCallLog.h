#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
    // Called with each call as it is recorded, before the stand-in does the call's work;
    // an empty function stops the calls.
    void setObserver(std::function<void(const QString& call)> observer) { onRecord = std::move(observer); }

private:
    QStringList entries;
    std::function<void(const QString& call)> onRecord;
};

} // namespace ZEVHost
