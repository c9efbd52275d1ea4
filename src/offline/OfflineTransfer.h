#pragma once
// The link's offline side: packing a screen's LED bitmap, appending it to the caption file being
// generated, and writing the caption and advert files into the cards' flash. It works on the link object
// from outside, through the card network the link was given and the link's own screens and flags.

#include "link/LedThread.h"
#include "screens/Screens.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class OfflineCaptionFiles;
class OfflineReport;

class OfflineTransfer {
public:
    explicit OfflineTransfer(TLedThread& led) : led_(led) {}
    OfflineTransfer(const OfflineTransfer&) = delete;
    OfflineTransfer& operator=(const OfflineTransfer&) = delete;

    TLedThread& link() { return led_; }

    // The advert dialog's effect index, speed and scroll pause, read when an advert record is built.
    struct AdvertSettings {
        int effect = 0, speed = 0, pause = 0;
    };
    // Where the offline senders report, and where the advert settings come from (UI thread).
    void setOfflineServices(OfflineReport* report, std::function<AdvertSettings()> advertSettings);
    // The files of the offline generation now running; null outside one.
    OfflineCaptionFiles* OfflineFiles = nullptr;
    // The link's data folder, where the parameter files lie too.
    std::string DataDirectory() const { return led_.DataDirectory(); }
    // One area for all three screens, reused by every pack; grown to the largest frame packed.
    std::vector<uint8_t> OfflinePackArea;
    // Packs the screen's LED bitmap by its colour mode into OfflinePackArea; returns the packed size.
    size_t PackOfflineBits(ScreenId id);
    size_t PackOfflineBits_h() { return PackOfflineBits(ScreenId::Horizontal); }
    size_t PackOfflineBits_s() { return PackOfflineBits(ScreenId::Vertical); }
    size_t PackOfflineBits_x() { return PackOfflineBits(ScreenId::Small); }
    // Packs the screen's LED bitmap into its offline caption file.
    void AppendOfflineRecord(ScreenId id);
    void AppendOfflineRecord_h() { AppendOfflineRecord(ScreenId::Horizontal); }
    void AppendOfflineRecord_s() { AppendOfflineRecord(ScreenId::Vertical); }
    void AppendOfflineRecord_x() { AppendOfflineRecord(ScreenId::Small); }
    // Writes data/zim_*.bin into the caption area of every listed card of the screen (UI thread, link
    // closed); progress and failures go to the report's memo.
    void SendOfflineCaptions(ScreenId id);
    void SendOfflineCaptions_h() { SendOfflineCaptions(ScreenId::Horizontal); }
    void SendOfflineCaptions_s() { SendOfflineCaptions(ScreenId::Vertical); }
    void SendOfflineCaptions_x() { SendOfflineCaptions(ScreenId::Small); }
    // Packs the screen's LED bitmap into data/gg_*.bin and writes it into the advert area of every listed
    // card of the screen; failures go to the memo while the offline dialog is shown, else to message boxes.
    void SendOfflineAdvert(ScreenId id);
    void SendOfflineAdvert_h() { SendOfflineAdvert(ScreenId::Horizontal); }
    void SendOfflineAdvert_s() { SendOfflineAdvert(ScreenId::Vertical); }
    void SendOfflineAdvert_x() { SendOfflineAdvert(ScreenId::Small); }

private:
    bool offlineStep(ScreenId id, size_t length, int code);
    // Connect and offline mode as two steps; the card's flag follows, failures go to fail. The endpoint,
    // opened when needed, is held for the card's whole transfer.
    bool offlineGreet(ScreenId id, size_t card, const Mac& mac, CardNet::HeldSockets& held,
                      const std::function<void(const std::string&)>& fail, const std::function<void()>& beforeStep);
    bool offlineFlashChunk(ScreenId id, const Mac& mac, uint32_t address, uint16_t length,
                           std::span<const uint8_t> data);

    TLedThread& led_;
    OfflineReport* offlineReport_ = nullptr;
    std::function<AdvertSettings()> advertSettings_;
};
