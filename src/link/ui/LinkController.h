#pragma once
// The live link as the operator drives it: the connect toggle, and the card services and monitor lines
// that the link object works with.

#include "cards/CardNet.h"
#include "link/ui/LinkHost.h"
#include "screens/LinkTexts.h"
#include "screens/Settings.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Prompts;
class QAbstractButton;
class QString;
class TLedThread;


class LinkController : public QObject {
    Q_OBJECT
public:
    // link is the program's link object, made and dropped by its owner; the controller reads it at each
    // use.
    LinkController(const std::unique_ptr<TLedThread>& link, Prompts& prompts, LinkHost& host);

    // 1 while the link is open.
    uint8_t Connected = 0;
    // The brightness the cards are sent, 0 to 16; the settings file keeps it.
    int LightLevel = 0;

    // Opens the link when it is closed, closes it when it is open.
    void toggle();
    // One step brighter, from the brightest back to 0, shown on button; the link must be open.
    void raiseBrightness(QAbstractButton& button);
    // The reset command only tells that it was sent.
    void sayReset();
    // The status panel says done while the link is open, and that it is not connected otherwise.
    void sayCommandSent(const QString& done);
    // Sizes no dialog checked (Config.ini, a project file, a card's read-back) that the cards cannot show
    // whole: said once, naming each screen and its limit; the preview and the hand-over cut them.
    void tellSizesBeyondCards(const ScreenSettings& working);
    // Gives the link object the card network, the prompts, the play box, the link's settings and the
    // monitor; post carries a monitor line to the UI thread.
    void attachCards(CardNet& net, const std::function<void(std::function<void()>)>& post);
    // One worker line for the communication monitor; kept only while the monitor is shown.
    void appendMonitorLine(const std::string& line);

private:
    const std::unique_ptr<TLedThread>& link_;
    Prompts& prompts_;
    LinkHost& host_;
};
