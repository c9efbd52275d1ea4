#pragma once
// The supplier's texts of the about box, enciphered, with the key and digit alphabet they were
// enciphered with. All five are settings of the build (cmake/Branding.cmake).

#include "platform/Ansi.h"

#include <string>

struct BrandTexts {
    std::string key;      // 8 bytes
    std::string alphabet; // 16 digit characters, digit value = position
    AnsiString banner;    // enciphered, two digits per byte
    AnsiString address;
    AnsiString link;
};

const BrandTexts& builtInBrand();

// An enciphered branding text deciphered with the built-in key and alphabet.
AnsiString decipherBrandText(const AnsiString& enciphered);
