#pragma once
// Building the offline caption files from the whole playlist: every entry's title frame, its load (a
// project file renders a blank frame) and every caption row are rendered while the link thread's
// OfflineBuildMode is set, so that each hand-over appends a record to the screen's file.

#include "screens/Screens.h"

#include <array>
#include <functional>
#include <string>

class OfflineTransfer;
class OfflineReport;

// What the generation drives in the main window.
struct OfflineGenerationSteps {
    std::function<int()> entryCount;
    std::function<std::string(int)> entryCaption;                  // the entry's file name (UTF-8)
    std::function<void(const std::string&)> renderTitle;            // UTF-8; every used screen, horizontal first
    std::function<void(int)> loadEntry;                             // also when it is already selected
    std::function<int()> rowCount;
    std::function<void(int)> renderRow;                             // also when it is already selected
    std::function<void(const std::string&)> message;                // a message box
};

// The screens in use decide which files are made; their earlier files are replaced only by complete new
// ones. Playlists longer than the files' table (1024 entries) are cut there.
void makeOfflineCaptionFiles(OfflineTransfer& offline, const std::array<bool, 3>& used, OfflineReport& report,
                             const OfflineGenerationSteps& steps);
