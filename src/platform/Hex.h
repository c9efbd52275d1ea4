#pragma once
// Hexadecimal digits as Config.ini records and card addresses write them.

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The value of one hexadecimal digit of either case; -1 for any other character.
inline constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
