# The about box's supplier texts, enciphered with DES under an 8-byte key, two digits per byte in a
# 16-character alphabet of the program's own. New values come from the disabled test
# Branding.DISABLED_PrintCacheEntries (tests/app/DesencryptTest.cpp); the defaults read "Tellura",
# "www.example.com" and "http://www.example.com/".
set(TELLURA_BRAND_KEY "Tq7mLx2K" CACHE STRING "Key of the enciphered branding texts (8 bytes)")
set(TELLURA_BRAND_ALPHABET "7KX2MQ9FBV4RTD8H" CACHE STRING "Digit alphabet of the branding texts (16 characters)")
set(TELLURA_BRAND_BANNER "VTD94TMR2KVK8Q8H" CACHE STRING "Enciphered banner of the about box")
set(TELLURA_BRAND_ADDRESS "7H7BQH44B9BB22T22MDBV84TKMTBBBHB" CACHE STRING "Enciphered address shown in the about box")
set(TELLURA_BRAND_LINK "TX8QKR9TQBHK4KTV9KF9XQH8DQRM4D7FQVXHX82FDQ84XBBV" CACHE STRING "Enciphered address the about box opens")

string(LENGTH "${TELLURA_BRAND_KEY}" key_length)
string(LENGTH "${TELLURA_BRAND_ALPHABET}" alphabet_length)
if(NOT key_length EQUAL 8 OR NOT alphabet_length EQUAL 16)
  message(FATAL_ERROR "TELLURA_BRAND_KEY needs 8 bytes and TELLURA_BRAND_ALPHABET 16 characters")
endif()

set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/Branding.cpp PROPERTIES COMPILE_DEFINITIONS
  "TELLURA_BRAND_KEY=\"${TELLURA_BRAND_KEY}\";TELLURA_BRAND_ALPHABET=\"${TELLURA_BRAND_ALPHABET}\";TELLURA_BRAND_BANNER=\"${TELLURA_BRAND_BANNER}\";TELLURA_BRAND_ADDRESS=\"${TELLURA_BRAND_ADDRESS}\";TELLURA_BRAND_LINK=\"${TELLURA_BRAND_LINK}\"")
