#pragma once
// The copy of the offline data to a removable drive: the parameter, advert and caption files of the three
// screens from the data folder to the destination the operator named, each kind copied or, when not
// wanted, removed from the destination.

#include <functional>
#include <optional>
#include <string>

inline constexpr const char* kOfflineSeparator = "-----------------------------------------------";

struct UsbExportKinds {
    bool params = false;
    bool adverts = true;
    bool captions = true;
};

// Why the copy must not go to destination, or nothing when it may: only an existing folder named by an
// absolute path is a destination. The drive box's first text "F:", like any relative path, would be a
// folder under the working folder, written into and deleted from.
std::optional<std::string> usbDestinationRefusal(const std::string& destination);

// Copies source to destination through a temporary file beside it; all or nothing.
bool copyFileReplacing(const std::string& source, const std::string& destination);

// Writes the result lines of each copied file, the separators and the closing hint into memo.
void exportOfflineFiles(const std::string& dataDir, const std::string& destination, const UsbExportKinds& kinds,
                        const std::function<void(const std::string&)>& memo);
