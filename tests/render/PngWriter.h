/*
 * Builds an uncompressed RGB PNG in memory and writes it to a path in one go. The pixel rows are
 * wrapped in a zlib stream with its own checksum, then the header, data and end chunks are
 * appended in that order, each with its length and CRC.
 */
#pragma once
// A minimal PNG writer for looking at rendered frames: 8-bit RGB, no filtering, zlib stored blocks.

#include "platform/Bitmap.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace png {

// Passing an earlier result as crc continues the checksum over further bytes, since the inversion
// on entry undoes the one on return.
inline uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence the separate body.
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

inline bool write(const Bitmap& bitmap, const std::string& path)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < bitmap.height(); ++y) {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), bitmap.scanLine(y), bitmap.scanLine(y) + bitmap.width() * 3);
    }
    std::vector<uint8_t> z{0x78, 0x01};
    // Adler-32 over the uncompressed rows, filter bytes included.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes. The pos == 0 test lets empty input still produce
    // its final block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(len & 0xFF);
        z.push_back(len >> 8);
        z.push_back(~len & 0xFF);
        z.push_back((~len >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + len);
        pos += len;
        if (last)
            break;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(bitmap.width()));
    put32(header, static_cast<uint32_t>(bitmap.height()));
    // 8 bits per sample, colour type 2 (RGB), no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(file);
}

} // namespace png
