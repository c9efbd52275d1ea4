#pragma once
// What a card returns when searched (command, address, then its 512-byte parameter block), kept per card
// in the screen's card table; the settings file stores the same bytes.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kCardRecordBytes = 520;
using CardRecord = std::array<uint8_t, kCardRecordBytes>;

// A screen's card list and table hold at most this many cards.
inline constexpr int kMaxCards = 100;
