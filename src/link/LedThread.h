#pragma once
// The card link's one object: per-screen frame geometry and LED bitmaps, the pending flags that wake the
// worker, and the constant inputs of the card parameter block. It stands on the card protocol of src/cards;
// the offline data (src/offline) use it from above.

#include "cards/CardNet.h"
#include "cards/CardOperations.h"
#include "cards/CardPacket.h"
#include "cards/CardParams.h"
#include "cards/CardTables.h"
#include "link/PlaneEncoder.h"
#include "platform/Bitmap.h"
#include "screens/ScreenModes.h"
#include "screens/Screens.h"
#include "screens/Settings.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

class Prompts;

// Bytes of one colour plane per pixel of the frame's long side, for the card's scan mode.
int framePlaneFactor(ScanMode scan);
// The same for the scan list's texts; rowsPerLine answers for a pair outside the list ("16扫" counts 16
// whatever its fold).
int framePlaneFactor(const std::string& scanText, const std::string& foldText, int rowsPerLine);
// Plane bytes one frame may send: a single-colour frame may use the whole plane area, the other modes
// what the card keeps between its red and green data.
int framePlaneLimit(ColourKind colour);
int framePlaneLimit(const std::string& colourModeText);

class TLedThread : public CardOperations {
public:
    // What each screen's card link keeps.
    struct Screen {
        int RowsPerLine = 16;
        int FrameWidth = 512;
        int FrameHeight = 32;
        ColourKind ColourMode = ColourKind::Dual;
        ScanMode Scan = ScanMode::Lines4Fold8Down3;
        int FrameBytes = 0;
        uint16_t FullPackets = 0;
        uint16_t TailBytes = 0;
        std::atomic<bool> FramePending{false};
        Bitmap LedBitmap; // always landscape, 24 bits per pixel
        // Guards the pending frame and its size fields; never held while waiting for a card.
        std::mutex FrameLock;
        // The pixels of the last hand-over, which the worker takes instead of reading LedBitmap, and the
        // size words it places into bytes 0-3 of the red plane when it takes them (little-endian width
        // div 8, low 16 bits of the height).
        Bitmap PendingFrame;
        std::array<uint8_t, 4> SizeWords{};
    };

    // The worker does not run until the first Resume when createSuspended is true.
    TLedThread(bool createSuspended, std::vector<std::string> localAddresses);
    ~TLedThread() override;
    TLedThread(const TLedThread&) = delete;
    TLedThread& operator=(const TLedThread&) = delete;

    // Replaces list with the addresses collected at construction; returns their number.
    int CopyLocalAddresses(std::vector<std::string>& list) const;

    void Resume();
    void Suspend();
    // Sets the stop request and wakes the worker; the destructor joins it.
    void Terminate();
    bool Terminated() const { return terminated_; }
    bool Suspended() const { return suspended_; }

    Screen& screen(ScreenId id) { return screens_[screenIndex(id)]; }
    const Screen& screen(ScreenId id) const { return screens_[screenIndex(id)]; }
    Bitmap& LedBitmap_h() { return screen(ScreenId::Horizontal).LedBitmap; }
    Bitmap& LedBitmap_s() { return screen(ScreenId::Vertical).LedBitmap; }
    Bitmap& LedBitmap_x() { return screen(ScreenId::Small).LedBitmap; }

    // Constant inputs of the card parameter block.
    const std::string CardName = "舞台屏";
    const std::string ColourOrder = "G+R";
    const std::string PanelMode = "正常";
    const std::string RatingText = "6M";
    const std::string SignalLevel = "高";
    const std::string CardIp = "0.0.0.0";
    const std::string CardTag;
    const std::array<uint8_t, 31> CardFixedSettings{5, 2};

    std::atomic<bool> BrightnessPending{false};
    // Raises BrightnessPending and wakes the worker, which sends LightLevel of its settings copy.
    void RaiseBrightness()
    {
        BrightnessPending = true;
        Wake();
    }

    // The main window's flag: set only while the offline caption files are generated; every hand-over
    // then goes to OfflineRecord (when set) instead of to the worker.
    std::atomic<bool> OfflineBuildMode{false};
    std::function<void(ScreenId)> OfflineRecord;

    // What the screen's cards show of a frame, by the scan and colour mode the link sends with: the hand-over
    // and the offline data cut to it, and the renderers preview no more.
    FrameLimits SentLimits(ScreenId id);
    // What the screen's cards will not show of a screen this size (its own width and height), naming the
    // screen and the limit; empty when they show it whole.
    std::string SizeBeyondCards(ScreenId id, int width, int height);
    // Queues LedBitmap of the screen for the worker (or appends it as an offline record), UI thread.
    void HandOverFrame(ScreenId id);
    void HandOverFrame_h() { HandOverFrame(ScreenId::Horizontal); }
    void HandOverFrame_s() { HandOverFrame(ScreenId::Vertical); }
    void HandOverFrame_x() { HandOverFrame(ScreenId::Small); }
    // A frame for the worker is about to be drawn (UI thread): the worker wakes now and watches for it on its
    // own for a moment, so its wake-up overlaps the drawing instead of following the hand-over.
    void FrameComing();

    // What the card operations need from outside: the card network, the operator's prompts, and the
    // advert dialog's "play after the link is broken" box read at the moment of sending.
    void setCardServices(CardNet* net, Prompts* prompts, std::function<bool()> playAfterDisconnect);
    // The card network of those services; null until they are set.
    CardNet* cardNet() const { return cardNet_; }
    // A message box with the program's title, when a prompts service is set.
    void tell(const std::string& text) const;
    // The advert dialog's box as it stands now; false without one.
    bool playsAfterDisconnect() const { return playAfterDisconnect_ && playAfterDisconnect_(); }
    // Folder of the parameter files; empty means "data/" in the program's folder.
    std::string ParamFileDirectory;

    // Frame descriptors and LedBitmap size of the screen from the dialog's values (the vertical screen
    // takes its long side, the dialog's height, as FrameWidth).
    void UpdateFrameDescriptors(ScreenId id, const ScreenGeometry& panel);
    // The screen's parameter block from its descriptors as they stand.
    CardParamsBlock BuildCardParams(ScreenId id, const ScreenGeometry& panel) const;
    CardSettings cardSettings() const;

    // Writes data/cs_h.bin (cs_s, cs_x) and reports the outcome in a message box.
    void WriteParamFile(ScreenId id, const ScreenGeometry& panel) override;
    void WriteParamFile_h(int w, int h, int colour, int scan, int data, int oe) { WriteParamFile(ScreenId::Horizontal, {w, h, colour, scan, data, oe}); }
    void WriteParamFile_s(int w, int h, int colour, int scan, int data, int oe) { WriteParamFile(ScreenId::Vertical, {w, h, colour, scan, data, oe}); }
    void WriteParamFile_x(int w, int h, int colour, int scan, int data, int oe) { WriteParamFile(ScreenId::Small, {w, h, colour, scan, data, oe}); }

    // Without a MAC only the descriptors are set. With one: connect, load the block, report in one message
    // box, disconnect after a success; the endpoint is closed at the end whatever the outcome.
    void LoadCardParams(ScreenId id, const std::optional<Mac>& mac, const ScreenGeometry& panel) override;
    void LoadCardParams_h(const std::optional<Mac>& mac, int w, int h, int colour, int scan, int data, int oe) { LoadCardParams(ScreenId::Horizontal, mac, {w, h, colour, scan, data, oe}); }
    void LoadCardParams_s(const std::optional<Mac>& mac, int w, int h, int colour, int scan, int data, int oe) { LoadCardParams(ScreenId::Vertical, mac, {w, h, colour, scan, data, oe}); }
    void LoadCardParams_x(const std::optional<Mac>& mac, int w, int h, int colour, int scan, int data, int oe) { LoadCardParams(ScreenId::Small, mac, {w, h, colour, scan, data, oe}); }

    // Moves the card from the screen of oldRole (0 to 2; others do nothing) to newRole: connect, role
    // command, one message box with the outcome, disconnect after a success. UI thread; the endpoint is
    // closed at the end whatever the outcome.
    void SetCardRole(const Mac& mac, int oldRole, int newRole) override;

    // ---- The live link (src/link) ----
    // What the link reads of the main window and its dialogs, copied on the UI thread so that the worker
    // never touches a widget. Per screen, index = screenIndex().
    struct LinkSettings {
        std::array<bool, 3> used{};       // ScreenKind1..3 of the working screen settings
        std::array<int, 3> colourKind{};  // ScreenStyle1..3
        std::array<int, 3> extent{};      // of the buffer switch: the frame bitmap's long side or the screen's, the larger
        std::array<int, 3> effect{}, speed{}, pause{}; // Effect, Speed, RollStay of the working text effects
        int lightLevel = 0;
    };
    // Called on the UI thread whenever the link needs a fresh copy (opening, closing, RefreshLinkSettings).
    void setLinkSettingsSource(std::function<LinkSettings()> source) { linkSettingsSource_ = std::move(source); }
    // Takes a fresh copy now (UI thread), e.g. after a frame is drawn or the brightness is stepped.
    void RefreshLinkSettings();
    LinkSettings linkSettings() const;
    // Where the worker's timeout lines go; the sink hands them to the UI thread and never waits.
    void setMonitor(std::function<void(std::string)> line) { monitor_ = std::move(line); }

    // Opens the link: greets every listed card of every used screen, sets the frame sizes and colour
    // modes, lets the worker run and asks for the brightness. UI thread; blocks while cards answer.
    // False, having said why and sent nothing, when a used screen's port cannot be had.
    bool ConnectCards();
    // Closes the link: stops the worker at a stopping point, says goodbye to every listed card of every
    // used screen and closes the three endpoints.
    void DisconnectCards();

    using ConnectionFlags = std::array<std::atomic<uint8_t>, kMaxCards>;
    std::array<ConnectionFlags, 3> CardConnected{};
    ConnectionFlags& CardConnected_h() { return CardConnected[0]; }
    ConnectionFlags& CardConnected_s() { return CardConnected[1]; }
    ConnectionFlags& CardConnected_x() { return CardConnected[2]; }
    std::atomic<bool> LinkPaused{false};
    // True while the worker stands at one of its stopping points.
    bool WorkerAtStop() const { return atStop_; }

    // RedPlane_* followed by GreenPlane_*, per screen.
    std::array<PlaneArea, 3> Planes{};
    PlaneArea& planes(ScreenId id) { return Planes[screenIndex(id)]; }
    // ---- end of the live link ----

    // "data" in the program's folder unless ParamFileDirectory names another.
    std::string DataDirectory() const;
    // DataDirectory(), created first when it is missing; a failure shows later as the file write's.
    std::string ensureDataDirectory() const;
    // The message of a data file that could not be written: the fixed text, then the file and the reason.
    static std::string dataFileFailure(const std::string& detail);

protected:
    // The link worker; runs on its own thread from the first Resume until the stop request.
    virtual void Execute();
    // Wakes the worker from its wait (hand-over, brightness, pause change, stop).
    void Wake();
    // For the worker: blocks while suspended; false once the stop request is set.
    bool WaitWhileSuspended();

    std::mutex wakeMutex_;
    std::condition_variable wakeSignal_;

private:
    // RefreshLinkSettings without the wake.
    void takeLinkSettings();
    std::array<Screen, 3> screens_;
    const std::vector<std::string> AddressList;
    std::atomic<bool> suspended_;
    std::atomic<bool> terminated_{false};
    std::thread worker_;
    CardNet* cardNet_ = nullptr;
    // A short connection to one card on the screen's endpoint: connect, then the command build() puts into
    // the packet buffer, both within one budget of looks; one message box with the outcome; a disconnect
    // after a success; the endpoint closed at the end.
    void commandInConnection(ScreenId id, const Mac& mac, int code, const std::function<size_t()>& build,
                             const char* timeoutSuffix, const char* successSuffix);
    Prompts* prompts_ = nullptr;
    std::function<bool()> playAfterDisconnect_;
    // Live link.
    bool standWhilePaused();
    bool idleUntilWork();
    // A stop, a pause, the brightness or a frame of a used screen is waiting for the worker.
    bool workWaiting() const;
    // After FrameComing: watches, without sleeping, for a frame or any other work, for a bounded time.
    void watchForComingFrame();
    std::atomic<bool> frameComing_{false};
    void brightnessPass();
    void framePass(ScreenId id);
    enum class Sent { Acknowledged, Failed, Stopped };
    Sent acknowledgedSend(ScreenId id, int code, size_t length, uint8_t seq);
    bool sendPlane(ScreenId id, size_t card, const std::string& line, bool green, int frameBytes, int fullPackets,
                   int tailBytes, CardNet::HeldSockets& held);
    void monitorLine(ScreenId id, const std::string& cardLine, const std::string& text);
    std::function<LinkSettings()> linkSettingsSource_;
    mutable std::mutex settingsLock_;
    LinkSettings settings_;
    std::array<std::vector<std::string>, 3> linkCards_; // the card lists as the link opened
    std::function<void(std::string)> monitor_;
    std::atomic<bool> atStop_{false};
    std::atomic<bool> finished_{false}; // the worker's body has returned
    std::condition_variable stopSignal_;
    std::array<Bitmap, 3> takenFrame_;
};
