/*
 * Adds cards to a screen's list and table in step, so that a line's index also finds its record.
 */
#include "cards/CardTables.h"

#include <algorithm>

bool CardTables::append(ScreenId id, std::string line, const CardRecord& record)
{
    auto& list = lines_[screenIndex(id)];
    if (list.size() >= size_t(kMaxCards))
        return false;
    // The size before push_back is the new line's index, so the record has to be stored first.
    tables_[screenIndex(id)][list.size()] = record;
    list.push_back(std::move(line));
    return true;
}

bool CardTables::addSearchReply(ScreenId id, const CardRecord& record, const std::string& peerIp,
                                const std::string& localIp)
{
    if (peerIp == localIp)
        return false;
    std::string line = cardListLine(record);
    const auto& list = lines_[screenIndex(id)];
    if (std::find(list.begin(), list.end(), line) != list.end())
        return false;
    return append(id, std::move(line), record);
}
