/*
 * Checks the DES deciphering of branding texts against a known vector, against texts enciphered
 * here, and against malformed input. The tests give DecryptText a digit text, an eight-byte key
 * and a sixteen-character alphabet; encipherText runs the same cipher the other way, so each
 * direction can confirm the other. The built-in branding must come through that round trip
 * unchanged, and a disabled test uses encipherText to print build options for new texts.
 */
#include "app/Branding.h"
#include "app/Desencrypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

const std::string kHex = "0123456789ABCDEF";

// Takes ints so that values above 0x7F need no cast at the call; char(v) keeps the low eight bits.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

// FIPS 46 known answer: key 133457799BBCDFF1, plain 0123456789ABCDEF, cipher 85E813540F0AB405.
const std::string kKey = bytes({0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1});
const std::string kPlain = bytes({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});
const std::string kCipherHex = "85E813540F0AB405";

// Copies eight bytes without looking at the length, so the view must hold at least eight; later
// bytes are ignored.
DesBlock block(std::string_view s)
{
    DesBlock b{};
    std::copy_n(reinterpret_cast<const uint8_t*>(s.data()), 8, b.begin());
    return b;
}

// The program only deciphers; enciphering is the same rounds with the subkeys in the other order. The
// plain text is padded with zero bytes to whole blocks, as the deciphering side expects.
std::string encipherText(std::string plain, std::string_view key, std::string_view alphabet)
{
    // "Tellura" has 7 bytes and grows by 8 - 7 = 1. A text of exactly 8 bytes is left alone, with
    // no extra block of zeros.
    if (plain.size() % 8 != 0)
        plain.resize(plain.size() + 8 - plain.size() % 8, '\0');
    DesSubkeys subkeys = DesKeySchedule(block(key));
    std::reverse(subkeys.begin(), subkeys.end());
    std::string text;
    // The unsigned type keeps c >> 4 within 0 to 15; a negative char would give an index outside
    // the alphabet. With kHex, 0x85 becomes '8' and then '5'.
    for (unsigned char c : DesEcb(plain, subkeys)) {
        text.push_back(alphabet[c >> 4]);
        text.push_back(alphabet[c & 15]);
    }
    return text;
}

} // namespace

TEST(Desencrypt, KnownAnswerDecipheredAndEnciphered)
{
    EXPECT_EQ(DecryptText(kCipherHex, kKey, kHex), kPlain); // no zero byte: all eight bytes
    EXPECT_EQ(encipherText(kPlain, kKey, kHex), kCipherHex);
    // Parity bits take no part in the key.
    std::string flippedParity = kKey;
    // Flips the lowest bit of each key byte, so 0x13 becomes 0x12: all eight bytes differ from
    // kKey, yet the result must not.
    for (char& c : flippedParity)
        c ^= 1;
    EXPECT_EQ(DecryptText(kCipherHex, flippedParity, kHex), kPlain);
}

TEST(Desencrypt, BlocksAreDecipheredEachByItself)
{
    // Equal cipher blocks must give equal plain blocks; if blocks were chained, the second half
    // would come out different.
    EXPECT_EQ(DecryptText(kCipherHex + kCipherHex, kKey, kHex), kPlain + kPlain);
}

TEST(Desencrypt, DigitValueIsThePositionInTheAlphabet)
{
    const std::string shuffled = "7KX2MQ9FBV4RTD8H";
    std::string text;
    // Swaps each digit for the character at the same position: '8' becomes shuffled[8], which is
    // 'B', and '5' becomes 'Q'.
    for (char c : kCipherHex)
        text.push_back(shuffled[kHex.find(c)]);
    EXPECT_EQ(DecryptText(text, kKey, shuffled), kPlain);
    // The second digit, '5', does not occur in the shuffled alphabet, so the whole text is
    // refused.
    EXPECT_EQ(DecryptText(kCipherHex, kKey, shuffled), "");
}

TEST(Desencrypt, PlainTextEndsAtTheFirstZeroByte)
{
    // The explicit length 8 is needed because a string built from the literal alone would stop at
    // the zero after "AB". Eight bytes fill one block, so no padding is added.
    const std::string text = encipherText(std::string("AB\0CDEFG", 8), kKey, kHex);
    ASSERT_EQ(text.size(), 16u);
    EXPECT_EQ(DecryptText(text, kKey, kHex), "AB");
    EXPECT_EQ(DecryptText(encipherText("Tellura", kKey, kHex), kKey, kHex), "Tellura");
}

TEST(Desencrypt, BadInputGivesAnEmptyText)
{
    // Each altered text differs from the good one in a single character, so neither length nor key
    // can be the cause of the empty result.
    std::string lowered = kCipherHex;
    lowered[2] = 'e';
    std::string foreign = kCipherHex;
    foreign[5] = 'G';
    const struct {
        const char* name;
        std::string text;
        std::string key;
        std::string alphabet;
    } cases[] = {
        {"empty text", "", kKey, kHex},
        {"odd length", kCipherHex.substr(0, 15), kKey, kHex},
        {"key of 7 bytes", kCipherHex, kKey.substr(0, 7), kHex},
        {"key of 9 bytes", kCipherHex, kKey + "x", kHex},
        {"lower case of an alphabet letter", lowered, kKey, kHex},
        {"character outside the alphabet", foreign, kKey, kHex},
        {"2 characters", kCipherHex.substr(0, 2), kKey, kHex},
        {"4 characters", kCipherHex.substr(0, 4), kKey, kHex},
        {"14 characters", kCipherHex.substr(0, 14), kKey, kHex},
        {"one block and a half", kCipherHex + kCipherHex.substr(0, 8), kKey, kHex},
    };
    // The short texts with an even length are whole bytes but no whole block of 16 digits. The one
    // and a half blocks (24 digits) must give nothing at all, not the first block alone.
    for (const auto& c : cases)
        EXPECT_EQ(DecryptText(c.text, c.key, c.alphabet), "") << c.name;
}

TEST(Branding, BuiltInTextsFitTheBuiltInKeyAndAlphabet)
{
    const BrandTexts& brand = builtInBrand();
    // Checked before the loop because encipherText reads eight key bytes and indexes the alphabet
    // up to 15 without checks of its own.
    ASSERT_EQ(brand.key.size(), 8u);
    ASSERT_EQ(brand.alphabet.size(), 16u);
    for (const AnsiString& text : {brand.banner, brand.address, brand.link}) {
        const AnsiString plain = decipherBrandText(text);
        EXPECT_FALSE(plain.empty()) << text;
        // Deciphering drops everything from the first zero byte, so this also proves that the
        // stored text was padded with zeros only.
        EXPECT_EQ(encipherText(plain, brand.key, brand.alphabet), text);
    }
}

// Prints cache entries for new branding texts (GBK bytes) under a new key and alphabet:
//   TELLURA_BRAND_KEY=... TELLURA_BRAND_ALPHABET=... BANNER=... ADDRESS=... LINK=...
//   build/app_tests --gtest_also_run_disabled_tests --gtest_filter='*PrintCacheEntries'
TEST(Branding, DISABLED_PrintCacheEntries)
{
    // An unset variable becomes an empty string, since std::string must not be built from a null
    // pointer. A missing key or alphabet then stops at the size checks.
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const std::string key = env("TELLURA_BRAND_KEY"), alphabet = env("TELLURA_BRAND_ALPHABET");
    ASSERT_EQ(key.size(), 8u);
    ASSERT_EQ(alphabet.size(), 16u);
    std::cout << "-DTELLURA_BRAND_KEY=" << key << " -DTELLURA_BRAND_ALPHABET=" << alphabet;
    for (const char* name : {"BANNER", "ADDRESS", "LINK"})
        std::cout << " -DTELLURA_BRAND_" << name << "=" << encipherText(env(name), key, alphabet);
    std::cout << "\n";
}
