/*
 * Runs a card search as a timed window: search sends the request and starts the screen's timer,
 * and closing the window shuts the endpoint and takes the first listed card into the parameter
 * page. The read-back starts searches through the form's buttons and reports the card counts after
 * one longer timer. The cards found are kept in the form's Cards, not here.
 */
#include "cards/ui/CardSearch.h"

#include "cards/CardDecode.h"
#include "cards/CardNet.h"
#include "cards/ui/FormParam.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QListWidget>

#include <string>

CardSearch::CardSearch(Prompts& prompts, CardSearchHost& host) : prompts_(prompts), host_(host) {}

void CardSearch::search(ScreenId id)
{
    CardNet* net = host_.cardNetwork();
    if (!net)
        return;
    // A failed send is reported, but the window still opens and closes as after a successful one.
    if (Status sent = net->SendSearch(id); !sent)
        prompts_.message(kAppTitle, sent.error(), PromptIcon::None);
    // A window already open is neither restarted nor lengthened.
    QTimer& window = SearchTimer[screenIndex(id)];
    if (!window.isActive())
        window.start(kSearchWindowMs);
}

void CardSearch::searchWindowClosed(ScreenId id)
{
    SearchTimer[screenIndex(id)].stop();
    CardNet* net = host_.cardNetwork();
    if (net && net->EndpointActive(id))
        net->CloseEndpoint(id);
    TParamForm& param = host_.paramForm();
    const int i = screenIndex(id);
    if (param.ListBox[i]->count() == 0)
        return;
    // Selecting a row in code sends no itemClicked, so the card is taken explicitly below.
    param.ListBox[i]->setCurrentRow(0);
    param.CheckBox[i]->setChecked(true);
    takeChosenCard(id);
}

void CardSearch::takeChosenCard(ScreenId id)
{
    TParamForm& param = host_.paramForm();
    const int row = param.selectedCardRow(id);
    if (row < 0)
        return;
    // The page must be filled first, because Button_tuojClick reads its values from the page.
    param.setPageValues(id, decodeCardPage(id, param.Cards.table(id)[row], param.pageValues(id)));
    param.Button_tuojClick(id);
}

void CardSearch::readBack()
{
    if (host_.connected()) {
        prompts_.message("信息", kDisconnectFirst, PromptIcon::Information);
        return;
    }
    TParamForm& param = host_.paramForm();
    param.Button_h_xzClick();
    param.Button_s_xzClick();
    param.Button_x_xzClick();
    // At 500 ms this outlasts the 400 ms windows, so searches newly started above normally close
    // and fill their pages before the report.
    Timer_huidu.start(kReadBackMs);
}

void CardSearch::readBackDone()
{
    Timer_huidu.stop();
    host_.applyReadBack();
    const TParamForm& param = host_.paramForm();
    auto count = [&](ScreenId id) { return std::to_string(param.Cards.lines(id).size()); };
    const std::string indent = "\u3000\u3000";
    prompts_.message(kAppTitle,
                     "发现" + count(ScreenId::Horizontal) + "个横屏\n" + indent + count(ScreenId::Vertical) +
                         "个纵屏\n" + indent + count(ScreenId::Small) + "个小屏\n并回读屏幕参数",
                     PromptIcon::None);
}
