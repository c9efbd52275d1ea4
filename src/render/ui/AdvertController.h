#pragma once
// The temporary text, the clear key, the advert renderers and the offline advert, over the one advert
// dialog.

#include "screens/Screens.h"

#include <string>

class AdvertHost;
class TTempForm;
struct AdvertSettings;

class AdvertController {
public:
    // Gives the dialog its colour kind and its preview.
    AdvertController(TTempForm& form, AdvertHost& host);

    // Temporary text with each screen's text settings and the advert dialog's colour.
    void showTempText(ScreenId screen, const std::string& line1, const std::string& line2);
    // Advert in the advert dialog's font into the frame and LED bitmaps, not handed over.
    void renderAdvert(ScreenId screen, const std::string& line1, const std::string& line2);
    // The advert dialog's two lines on all three screens.
    void renderAdverts();
    AdvertSettings advertSettings() const;
    // The temporary-text command: the dialog, then its two lines on every screen.
    void sendTempText();
    // The clear key: blank frames on every used screen.
    void clearScreens();
    // The offline advert: access prompt, the advert dialog, the renderers, then the offline senders.
    void sendOfflineText();

private:
    TTempForm& form_;
    AdvertHost& host_;
};
