#pragma once
// The two access codes of the screen-parameter dialog, kept as settings of the installation in
// AppDir/Access.ini: per level a random salt and PBKDF2-HMAC-SHA256 of the case-folded code, never the
// code itself, readable by its owner alone. A missing file is created with the default codes.

#include "platform/Result.h"

#include <string>
#include <vector>

enum class ParamAccess { None, Restricted, Full };

// The codes a new installation starts with (see README.md: how to change them).
inline constexpr const char* kDefaultFullCode = "520";
inline constexpr const char* kDefaultRestrictedCode = "123";
inline constexpr int kAccessIterations = 100000;
// Fewer rounds make the 1000 codes quick to try from a copy of the file; more freeze the prompt.
inline constexpr int kMinAccessIterations = 10000;
inline constexpr int kMaxAccessIterations = 1000000;

// PBKDF2 with HMAC-SHA256.
std::vector<unsigned char> pbkdf2Sha256(const std::string& password, const std::vector<unsigned char>& salt,
                                        int iterations, int length);

class AccessCodes {
public:
    static std::string filePath(const std::string& appDir) { return appDir + "Access.ini"; }

    // Reads the file, creating it with the default codes when it is missing. An unreadable file, or a
    // level without a well-formed entry, is a damaged file: nothing opens.
    static AccessCodes load(const std::string& path);
    // Stores a new code for the level (Restricted or Full), keeping the other level's entry; the
    // iterations must lie from kMinAccessIterations to kMaxAccessIterations.
    static Status setCode(const std::string& path, ParamAccess level, const std::string& code,
                          int iterations = kAccessIterations);

    // The level the answer opens: the whole text, letter case ignored, nothing trimmed; when both codes
    // are the same the full level wins. An empty answer opens nothing.
    ParamAccess check(const std::string& answer) const;
    // Replaces the file, whatever it holds, by one with these two codes: the repair of a damaged file.
    static Status resetCodes(const std::string& path, const std::string& fullCode, const std::string& restrictedCode,
                             int iterations = kAccessIterations);

    // Whether the answer is the code of exactly this level (the restricted one also opens other commands).
    bool matches(ParamAccess level, const std::string& answer) const;
    bool damaged() const { return damaged_; }
    // What the prompt says instead of a wrong code's message when the file is damaged.
    static std::string damagedText(const std::string& path);

private:
    struct Entry {
        std::vector<unsigned char> salt, hash;
        int iterations = 0;
        bool valid() const
        {
            return !salt.empty() && hash.size() == 32 && iterations >= kMinAccessIterations &&
                   iterations <= kMaxAccessIterations;
        }
    };
    Entry full_, restricted_;
    bool damaged_ = false;
};
