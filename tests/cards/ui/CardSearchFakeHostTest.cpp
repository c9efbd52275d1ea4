// The card searches through a fake of the main window: the read-back, refused while the link is open and
// otherwise every screen searched, then the dialog applied and the cards found counted; and the close of a
// search window.

#include "cards/ui/CardSearch.h"
#include "cards/ui/FormParam.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <string>
#include <vector>

namespace {

// Stands in for the main window around a real TParamForm, so card lists, check boxes and selection
// behave as in the dialog, while the link state and the number of applied read-backs are plain
// fields a test sets or reads.
struct FakeCardSearchHost : CardSearchHost {
    TParamForm param;
    bool linkOpen = false;
    int applied = 0;

    // There is no network behind this host: a screen's search ends in the recorder that
    // ReadBackRig puts into param.searchCards, and cards are appended to the list by hand.
    CardNet* cardNetwork() override { return nullptr; }
    TParamForm& paramForm() override { return param; }
    bool connected() override { return linkOpen; }
    void applyReadBack() override { ++applied; }
};

// The searches over the fake, each screen's search recorded.
struct ReadBackRig {
    FakePrompts prompts;
    // The search is built from prompts and host, so both have to stay declared above it: members
    // are constructed in declaration order and destroyed in reverse.
    FakeCardSearchHost host;
    CardSearch search{prompts, host};
    std::vector<ScreenId> searched;

    ReadBackRig()
    {
        // The recorder captures this, so a rig has to stay where it was built; a copied or moved
        // rig would record into the old object.
        host.param.searchCards = [this](ScreenId id) { searched.push_back(id); };
    }
};

} // namespace

TEST(CardReadBack, IsRefusedWhileTheLinkIsOpen)
{
    ReadBackRig r;
    r.host.linkOpen = true;

    r.search.readBack();

    EXPECT_EQ(r.prompts.messageTexts(), std::vector<std::string>{kDisconnectFirst});
    EXPECT_TRUE(r.searched.empty());
    // An idle timer shows that the refusal comes before the wait for answers begins, so no later
    // readBackDone can apply anything.
    EXPECT_FALSE(r.search.Timer_huidu.isActive());
}

TEST(CardReadBack, SearchesEveryScreenThenAppliesAndCountsTheCardsFound)
{
    ReadBackRig r;

    r.search.readBack();
    EXPECT_EQ(r.searched, (std::vector<ScreenId>{ScreenId::Horizontal, ScreenId::Vertical, ScreenId::Small}));
    EXPECT_TRUE(r.search.Timer_huidu.isActive());
    EXPECT_EQ(r.search.Timer_huidu.interval(), CardSearch::kReadBackMs);
    EXPECT_TRUE(r.prompts.messageTexts().empty());

    // Two horizontal cards and one small one take the place of network answers, and readBackDone
    // is called directly instead of waiting for the timer. The message then has to count 2, 0 and
    // 1, naming the vertical screen although it has no card.
    r.host.param.Cards.append(ScreenId::Horizontal, "mac:00-1A-2B-3C-4D-01 舞台屏->2A卡", CardRecord{});
    r.host.param.Cards.append(ScreenId::Horizontal, "mac:00-1A-2B-3C-4D-02 舞台屏->2A卡", CardRecord{});
    r.host.param.Cards.append(ScreenId::Small, "mac:00-1A-2B-3C-4D-21 舞台屏->2A卡", CardRecord{});
    r.search.readBackDone();

    EXPECT_FALSE(r.search.Timer_huidu.isActive());
    EXPECT_EQ(r.host.applied, 1);
    EXPECT_EQ(r.prompts.messageTexts(),
              std::vector<std::string>{"发现2个横屏\n\u3000\u30000个纵屏\n\u3000\u30001个小屏\n并回读屏幕参数"});
}

TEST(CardSearchWindow, ClosingSelectsTheFirstCardFoundAndTicksItsScreen)
{
    ReadBackRig r;
    TParamForm& param = r.host.param;
    // Both boxes start unticked, so a tick seen later can come only from the close of that
    // screen's window.
    param.CheckBox[screenIndex(ScreenId::Small)]->setChecked(false);
    param.CheckBox[screenIndex(ScreenId::Vertical)]->setChecked(false);
    param.Cards.append(ScreenId::Vertical, "mac:00-1A-2B-3C-4D-11 舞台屏->2A卡", CardRecord{});
    param.refreshCardList(ScreenId::Vertical);
    // All three windows run, so the horizontal timer still being active at the end proves that a
    // close stops its own screen's timer and no other.
    for (QTimer& window : r.search.SearchTimer)
        window.start(CardSearch::kSearchWindowMs);

    r.search.searchWindowClosed(ScreenId::Small); // nothing found: the screen stays as it was
    r.search.searchWindowClosed(ScreenId::Vertical);

    EXPECT_FALSE(r.search.SearchTimer[screenIndex(ScreenId::Small)].isActive());
    EXPECT_FALSE(r.search.SearchTimer[screenIndex(ScreenId::Vertical)].isActive());
    EXPECT_TRUE(r.search.SearchTimer[screenIndex(ScreenId::Horizontal)].isActive());
    EXPECT_FALSE(param.CheckBox[screenIndex(ScreenId::Small)]->isChecked());
    EXPECT_TRUE(param.CheckBox[screenIndex(ScreenId::Vertical)]->isChecked());
    EXPECT_EQ(param.selectedCardRow(ScreenId::Vertical), 0);
    EXPECT_TRUE(r.prompts.messageTexts().empty());
}
