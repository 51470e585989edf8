#pragma once

#include <QString>
#include <QTimer>
#include <QVector>

namespace ZEVHost {

// Answers every message box the plug-in opens while this object lives with OK, as a
// user would, and keeps what each one said. Without it a headless run would wait for
// ever on a modal box.
class MessageBoxAnswerer
{
public:
    struct Box
    {
        QString title;
        QString text;
    };

    MessageBoxAnswerer();

    QVector<Box> boxes() const { return seen; }

private:
    void answer();

    QTimer poll;
    QVector<Box> seen;
};

} // namespace ZEVHost
