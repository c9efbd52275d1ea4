#pragma once
// Per screen the card list (the lines the dialog's list shows) and the card table (one 520-byte record per
// line, same index). UI thread only: search replies reach it as queued steps.

#include "cards/CardReply.h"
#include "screens/Screens.h"

#include <array>
#include <string>
#include <vector>


class CardTables {
public:
    using Table = std::array<CardRecord, kMaxCards>;

    const std::vector<std::string>& lines(ScreenId id) const { return lines_[screenIndex(id)]; }
    const Table& table(ScreenId id) const { return tables_[screenIndex(id)]; }
    Table& CardTable_h() { return tables_[0]; }
    Table& CardTable_s() { return tables_[1]; }
    Table& CardTable_x() { return tables_[2]; }

    // Empties the list; the table's slots are kept and refilled from 0 by the next search.
    void clearList(ScreenId id) { lines_[screenIndex(id)].clear(); }

    // Appends a line with its record (start-up from the settings file). False when the list is full.
    bool append(ScreenId id, std::string line, const CardRecord& record);

    // One search reply: dropped when it came from this host (source equals the receiving local address),
    // when its line is already listed, or when the list already holds 100 cards. Returns whether it was
    // listed.
    bool addSearchReply(ScreenId id, const CardRecord& record, const std::string& peerIp,
                        const std::string& localIp);

private:
    std::array<std::vector<std::string>, 3> lines_;
    std::array<Table, 3> tables_{};
};
