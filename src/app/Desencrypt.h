#pragma once
// DES (FIPS 46) decipherment of the about box's branding texts. The program only deciphers; the texts
// are enciphered once, when the build's defaults are chosen.

#include "platform/Ansi.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using DesBlock = std::array<uint8_t, 8>;
using DesBits = std::array<uint8_t, 64>; // one bit per element, most significant bit of byte 0 first
using DesSubkey = std::array<uint8_t, 48>;
using DesSubkeys = std::array<DesSubkey, 16>;

DesBits UnpackBits(const DesBlock& bytes);
DesBlock PackBits(const DesBits& bits);
// The 16 round keys K1..K16 from a 64-bit key (parity bits ignored).
DesSubkeys DesKeySchedule(const DesBlock& key);
// The round function's substitution S1..S8 and permutation P over the expanded, key-mixed half block.
std::array<uint8_t, 32> DesSBoxes(const DesSubkey& mixed);
// One block with the subkeys applied from K16 down to K1.
DesBlock DesDecryptBlock(const DesBlock& block, const DesSubkeys& subkeys);
// Every 8-byte block by itself (no chaining); the data's length is a multiple of 8.
std::string DesEcb(std::string_view data, const DesSubkeys& subkeys);

// Deciphers a text of two alphabet digits per byte (digit value = position in the 16-character
// alphabet, compared exactly) with an 8-byte key; the plain text ends at the first zero byte. Empty on
// any bad input.
AnsiString DecryptText(std::string_view enciphered, std::string_view key, std::string_view alphabet);
