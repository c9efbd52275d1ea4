#include "app/Branding.h"

#include "app/Desencrypt.h"

const BrandTexts& builtInBrand()
{
    static const BrandTexts brand{TELLURA_BRAND_KEY, TELLURA_BRAND_ALPHABET, TELLURA_BRAND_BANNER,
                                  TELLURA_BRAND_ADDRESS, TELLURA_BRAND_LINK};
    return brand;
}

AnsiString decipherBrandText(const AnsiString& enciphered)
{
    const BrandTexts& brand = builtInBrand();
    return DecryptText(enciphered, brand.key, brand.alphabet);
}
