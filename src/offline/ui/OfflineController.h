#pragma once
// The offline data of the main window: the transfers over the link, the offline dialog's memo as their
// report, the generation over the playlist and the offline-image command.

#include "screens/Screens.h"

#include <memory>

class OfflineCommandsHost;
class OfflineReport;
class OfflineTransfer;
class TLedThread;
class TLogoForm;
class TtuojiForm;

class OfflineController {
public:
    OfflineController(TLedThread& led, TtuojiForm& memoDialog, TLogoForm& pictureDialog, OfflineCommandsHost& host);
    ~OfflineController();

    OfflineTransfer& transfer() { return *transfer_; }
    // The offline advert of one screen, as it stands in its LED bitmap.
    void sendOfflineAdvert(ScreenId screen);
    // Regenerates the offline caption files of the used screens from the whole playlist, logging into the
    // offline dialog's memo.
    void makeCaptionFiles();
    // One picture per screen sent in place of the advert.
    void sendOfflinePictures();

private:
    TLogoForm& pictureDialog_;
    OfflineCommandsHost& host_;
    std::shared_ptr<OfflineReport> memo_;
    // After the memo: the transfers report into it until they go.
    std::unique_ptr<OfflineTransfer> transfer_;
};
