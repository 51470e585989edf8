#include "sample/APIStorage.h"

namespace ZEVAPISample {

APIStorage* APIStorage::_instance = nullptr;

APIStorage* APIStorage::getInstance()
{
    if (!_instance)
        _instance = new APIStorage;
    return _instance;
}

void APIStorage::destroy()
{
    delete _instance;
    _instance = nullptr;
}

APIStorage::~APIStorage()
{
    deleteAllItems();
}

void APIStorage::deleteAllItems()
{
    for (LibraryAPIItem*& item : itemList) {
        delete item;
        item = nullptr;
    }
    itemList.clear();
}

void APIStorage::clear()
{
    deleteAllItems();
}

void APIStorage::append(LibraryAPIItem* item)
{
    itemList.push_back(item);
}

void APIStorage::GenerateAPIItemListForSample()
{
    clear();
}

} // namespace ZEVAPISample
