// File, path and date utilities shared by the storage, the plug-in object and the dialogs.

#pragma once

#include "sample/LibraryAPIItem.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <cstdio>
#include <string>
#include <vector>

// Opens the file at *path (converted to the local 8-bit encoding) with fopen and the
// given mode. The caller closes the stream. Null when the open fails.
FILE* FileOpen(const QString* path, const char* mode);

// Opens path for reading only when it names a regular file (following links). The open
// never blocks, so a FIFO, socket or device in its place gives null at once.
FILE* OpenRegularFileForReading(const QString& path);

// Reads a whole regular file into a new malloc'd buffer that the caller releases with
// free(). Null (and size untouched) when there is nothing to read; size is written
// only together with a returned buffer.
unsigned char* FileLoadViaString(QString path, unsigned int& size);

// Path helpers; "/" is the only separator and the file system is never touched.
QString GetParentFolderPath(const QString& path);
QString GetOnlyFileName(const QString& path);
QString GetFileExtension(const QString& path);

// True when the file at lhs was last modified before the file at rhs.
bool dateTimeCompare(QString& lhs, QString& rhs);

// A "%Y-%m-%d.%X" text of today's year and day with a random month and time of day.
QString GetRandomDateTimer();

// The digits of a date-time of the fixed "yyyy-MM-dd.hh:mm:ss" shape (19 characters, ASCII
// digits in the 14 digit places, the separators in theirs) as one number. Texts of that
// shape differ only in their digits, in the same places, so their numbers order as the
// texts do by UTF-16 code units. False, with number untouched, for a text of another shape.
bool packedDateTime(const QString& text, quint64& number);

// The text as a JSON string, quotes included: quotation marks, reverse solidi and control
// characters escaped, lone surrogates turned into U+FFFD so that the text encodes as
// valid UTF-8, everything else as it is.
QString jsonQuoted(const QString& text);

// Item-list JSON: the one text format in which lists of items leave the library. Each
// metadata name occurs once in an item: of keys written alike (differing only in lone
// surrogates, which become U+FFFD) the first in key order is written.
QString generateJSONFromLibraryAPIItemList(const std::vector<ZEVAPISample::LibraryAPIItem>& items);
// The same text from items that are not needed afterwards: each is released once written,
// and items is left empty.
QString generateJSONReleasingLibraryAPIItems(std::vector<ZEVAPISample::LibraryAPIItem>& items);
// An item-list JSON text as the UTF-8 bytes handed to the host, the same as
// QString::toUtf8() gives, allocated once at their size.
std::string itemListJsonToUtf8(const QString& json);
// The same text as UTF-8, written straight into the bytes handed to the host.
std::string generateUtf8JSONFromLibraryAPIItemList(const std::vector<ZEVAPISample::LibraryAPIItem>& items);
void PushBackItem(QString& output, const QString& itemID, const QString& name, const QString& filePath,
                  const QString& dateTime, qint64 fileSize, const QString& thumbnailName,
                  const QMap<QString, QVariant>& metaData);
// Appends one member whose value is written as a JSON string.
void PutMapElement(QString& output, const QString& key, const QString& value);
// Appends one member whose value text is written as it is (numbers, ready-made JSON).
void PutMapIntElement(QString& output, const QString& key, const QString& value);
