/*
 * Stores two dialog codes as salted PBKDF2 hashes in an ini file and checks typed answers against
 * them. load reads both entries into memory, first creating the file if there is none, and marks
 * the whole object damaged when either entry is malformed. matches derives a hash from the answer
 * with the stored salt and iterations and compares the two. setCode and resetCodes change only the
 * file, so an object loaded earlier keeps its old entries until load is called again.
 */
#include "cards/ui/AccessCodes.h"

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <openssl/evp.h>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr std::string_view kSection = "Access";
constexpr mode_t kOwnerOnly = 0600;

Status saveCodes(const IniFile& ini, const std::string& path) { return writeFileAtomically(path, ini.toBytes(), kOwnerOnly); }

const char* keyPrefix(ParamAccess level) { return level == ParamAccess::Full ? "Full" : "Restricted"; }

// Used both when a code is stored and when an answer is checked. A change to the folding on one
// side only would stop stored hashes from matching.
std::string folded(const std::string& code) { return QString::fromStdString(code).toCaseFolded().toStdString(); }

std::vector<unsigned char> bytesOf(const QByteArray& a) { return {a.begin(), a.end()}; }

QByteArray hexOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size())).toHex();
}

// Gives an empty vector for text that is not plain hex, which Entry::valid then refuses. The
// digits are tested here because QByteArray::fromHex skips invalid characters instead of failing.
std::vector<unsigned char> fromHex(const std::string& text)
{
    const QByteArray raw = QByteArray::fromStdString(text).trimmed();
    for (char c : raw)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    // Two digits make one byte, so "abc" is refused rather than padded to two bytes.
    if (raw.size() % 2)
        return {};
    return bytesOf(QByteArray::fromHex(raw));
}

void writeEntry(IniFile& ini, ParamAccess level, const std::string& code, int iterations)
{
    // A fresh salt for each write: the same code stored twice, or for both levels, gives different
    // hashes.
    std::vector<unsigned char> salt(kSaltBytes);
    for (auto& b : salt)
        b = static_cast<unsigned char>(QRandomGenerator::system()->bounded(256));
    const std::string prefix = keyPrefix(level);
    ini.writeString(kSection, prefix + "Salt", hexOf(salt).toStdString());
    // A check has to repeat the same number of rounds, so the count is stored beside the hash, and
    // the two levels may use different counts.
    ini.writeInteger(kSection, prefix + "Iterations", iterations);
    ini.writeString(kSection, prefix + "Hash", hexOf(pbkdf2Sha256(folded(code), salt, iterations, kHashBytes)).toStdString());
}

bool sameBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of all bytes and is 0 at the end only for equal content. The loop
    // does not stop at the first difference, so its duration does not tell how many leading bytes
    // agreed.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= a[i] ^ b[i];
    return diff == 0;
}

// Both writers call this before they touch the file, so a refused code or count leaves the file as
// it was.
Status validCode(const std::string& code, int iterations)
{
    if (code.empty())
        return Status::failure("an access code must not be empty");
    if (iterations < kMinAccessIterations || iterations > kMaxAccessIterations)
        return Status::failure("the iterations must lie from " + std::to_string(kMinAccessIterations) + " to " +
                               std::to_string(kMaxAccessIterations));
    return success();
}

} // namespace

std::vector<unsigned char> pbkdf2Sha256(const std::string& password, const std::vector<unsigned char>& salt,
                                        int iterations, int length)
{
    std::vector<unsigned char> out(static_cast<size_t>(std::max(length, 0)));
    if (out.empty() || PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                         static_cast<int>(salt.size()), iterations, EVP_sha256(), length,
                                         out.data()) != 1)
        return {}; // matches nothing stored
    return out;
}

AccessCodes AccessCodes::load(const std::string& path)
{
    AccessCodes codes;
    std::error_code ec;
    IniFile ini;
    if (!std::filesystem::exists(path, ec)) {
        writeEntry(ini, ParamAccess::Full, kDefaultFullCode, kAccessIterations);
        writeEntry(ini, ParamAccess::Restricted, kDefaultRestrictedCode, kAccessIterations);
        (void)saveCodes(ini, path); // a folder that cannot be written still gets the default codes for this run
    } else {
        Result<IniFile> stored = IniFile::load(path);
        if (!stored) {
            // The entries stay empty on this path; damaged_ alone makes matches refuse every
            // answer.
            codes.damaged_ = true;
            return codes;
        }
        ini = std::move(stored.value());
    }
    // ini holds either the file's content or the defaults just written, so both routes go through
    // the same reading and the same check.
    auto read = [&](ParamAccess level) {
        const std::string prefix = keyPrefix(level);
        Entry e;
        e.salt = fromHex(ini.readString(kSection, prefix + "Salt", ""));
        e.hash = fromHex(ini.readString(kSection, prefix + "Hash", ""));
        // A missing key gives an empty salt, an empty hash or 0 iterations, and valid refuses each
        // of these.
        e.iterations = ini.readInteger(kSection, prefix + "Iterations", 0);
        return e;
    };
    codes.full_ = read(ParamAccess::Full);
    codes.restricted_ = read(ParamAccess::Restricted);
    // A hand-edited entry must neither make the prompt derive for ever nor leave one level open alone.
    codes.damaged_ = !codes.full_.valid() || !codes.restricted_.valid();
    return codes;
}

Status AccessCodes::setCode(const std::string& path, ParamAccess level, const std::string& code, int iterations)
{
    if (level == ParamAccess::None)
        return Status::failure("no such access level");
    if (Status valid = validCode(code, iterations); !valid)
        return valid;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        (void)load(path); // the other level starts from its default code
    Result<IniFile> ini = IniFile::load(path);
    if (!ini)
        return Status::failure(ini.error());
    // Overwrites only this level's three keys in the loaded ini, which is how the other level
    // keeps its salt, count and hash.
    writeEntry(ini.value(), level, code, iterations);
    return saveCodes(ini.value(), path);
}

Status AccessCodes::resetCodes(const std::string& path, const std::string& fullCode, const std::string& restrictedCode,
                               int iterations)
{
    for (const std::string* code : {&fullCode, &restrictedCode})
        if (Status valid = validCode(*code, iterations); !valid)
            return valid;
    // Starts from an empty ini and does not read the old file, so it also works when that file
    // cannot be parsed.
    IniFile ini;
    writeEntry(ini, ParamAccess::Full, fullCode, iterations);
    writeEntry(ini, ParamAccess::Restricted, restrictedCode, iterations);
    return saveCodes(ini, path);
}

bool AccessCodes::matches(ParamAccess level, const std::string& answer) const
{
    // For None this picks the restricted entry, but the next test returns before it is used.
    const Entry& e = level == ParamAccess::Full ? full_ : restricted_;
    if (level == ParamAccess::None || answer.empty() || damaged_)
        return false;
    return sameBytes(pbkdf2Sha256(folded(answer), e.salt, e.iterations, static_cast<int>(e.hash.size())), e.hash);
}

std::string AccessCodes::damagedText(const std::string& path)
{
    return "访问码文件 " + path + " 已损坏，无法打开。请用 tellura-access 重新设置访问码。";
}

ParamAccess AccessCodes::check(const std::string& answer) const
{
    // Each matches call may derive a hash, so an answer other than the full code normally costs
    // two derivations.
    if (matches(ParamAccess::Full, answer))
        return ParamAccess::Full;
    if (matches(ParamAccess::Restricted, answer))
        return ParamAccess::Restricted;
    return ParamAccess::None;
}
