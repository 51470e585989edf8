#pragma once

#include <QString>

// The process-wide list of fabric files that the start-up generation turns into
// "FABRIC" items. The types are complete in this header, which needs nothing but Qt, so
// that a host can build a list before it creates the plug-in object.

// One entry. Only entries whose flag is 1 become items.
struct zfab
{
    zfab* next = nullptr;
    int flag = 0;
    QString name;
    QString number;
    int value = 1;
    QString extension;
};

// A singly linked list that always ends in one empty entry waiting to be filled.
struct myzfab
{
    int count = 0;
    zfab* head = nullptr;
    zfab* tail = nullptr;

    myzfab()
        : head(new zfab)
        , tail(head)
    { }

    ~myzfab()
    {
        while (head) {
            zfab* next = head->next;
            delete head;
            head = next;
        }
    }

    myzfab(const myzfab&) = delete;
    myzfab& operator=(const myzfab&) = delete;

    // Fills the empty last entry and appends a new empty one; the flag stays as it is.
    void add(QString entryName, QString entryNumber, int entryValue, QString entryExtension)
    {
        tail->name = entryName;
        tail->number = entryNumber;
        tail->value = entryValue;
        tail->extension = entryExtension;
        ++count;
        tail->next = new zfab;
        tail = tail->next;
    }
};

// Null when the library is loaded; the library never assigns it. The plug-in library
// exports it by this plain name.
extern myzfab* materials;
