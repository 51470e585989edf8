#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers the message boxes that code under test opens modally: every box that comes
// up while the answerer lives is recorded as "title|text" and closed with its default
// button.
class MessageBoxAnswerer : public QObject
{
    Q_OBJECT

public:
    MessageBoxAnswerer();

    QStringList boxes() const { return seen; }

private:
    void answer();

    QTimer poll;
    QStringList seen;
};
