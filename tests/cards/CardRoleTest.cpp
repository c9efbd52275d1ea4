// Moving a card to another screen against simulated cards on loopback, and the look budget the connect
// and the role command share.

#include "CardRig.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const Mac kMac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

struct RoleRig : CardRig {
    explicit RoleRig(std::function<void(ScreenLink&, int)> pause = {}) : CardRig("127.0.0.7", std::move(pause)) {}

    std::vector<uint8_t> commandsSeen() const
    {
        std::vector<uint8_t> seen;
        for (const auto& d : sim->received())
            seen.push_back(d.bytes.empty() ? 0 : d.bytes[0]);
        return seen;
    }
};

} // namespace

TEST(SetCardRole, OutcomesOfTheExchange)
{
    struct Row {
        const char* name;
        cardsim::Behaviour behaviour;
        const char* message;
        std::vector<uint8_t> commands; // what reached the card's port, in order
        int roleAfter;
    };
    const cardsim::Behaviour answering;
    cardsim::Behaviour silent;
    silent.silent = true;
    cardsim::Behaviour roleLost;
    roleLost.dropCommands = {0x19};
    const Row rows[] = {
        {"answers both", answering, "00-1A-2B-3C-4D-5E->设置成功！", {0xA1, 0x19, 0xA2}, 2},
        {"never answers", silent, "00-1A-2B-3C-4D-5E->连接超时！", {0xA1}, 0},
        {"role command lost", roleLost, "00-1A-2B-3C-4D-5E->设置超时！", {0xA1, 0x19}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RoleRig rig;
        cardsim::CardConfig card;
        card.mac = kMac;
        card.behaviour = row.behaviour;
        rig.sim->addCard(card);
        ASSERT_TRUE(rig.sim->start());

        rig.thread.SetCardRole(kMac, 0, 2);
        EXPECT_EQ(rig.prompts.messageTexts(), std::vector<std::string>{row.message});
        EXPECT_FALSE(rig.net->EndpointActive(ScreenId::Horizontal));
        // The goodbye is not awaited; it goes to the old port, where the moved card no longer listens.
        ASSERT_TRUE(rig.sim->waitUntil([&] { return rig.commandsSeen().size() == row.commands.size(); }, 5s));
        EXPECT_EQ(rig.commandsSeen(), row.commands);
        EXPECT_EQ(rig.sim->card(0).config.role, row.roleAfter);
    }
}

TEST(SetCardRole, ConnectAndRoleShareOneBudgetOfLooks)
{
    struct Row {
        int connectAfter, roleAfter; // pauses until each answer
        const char* suffix;
    };
    const Row rows[] = {{60, 39, "->设置成功！"}, {60, 40, "->设置超时！"}, {99, 1, "->设置超时！"}, {1, 98, "->设置成功！"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.connectAfter) + "+" + std::to_string(row.roleAfter));
        int pauses = 0;
        RoleRig rig([&](ScreenLink& link, int ms) {
            EXPECT_EQ(ms, 5);
            ++pauses;
            if (pauses == row.connectAfter || pauses == row.connectAfter + row.roleAfter)
                link.acknowledge();
        });
        rig.thread.SetCardRole(kMac, 1, 0);
        ASSERT_EQ(rig.prompts.messageTexts().size(), 1u);
        EXPECT_EQ(rig.prompts.messageTexts()[0], std::string("00-1A-2B-3C-4D-5E") + row.suffix);
    }
}

TEST(SetCardRole, RoleOutsideTheThreeDoesNothing)
{
    RoleRig rig;
    rig.thread.SetCardRole(kMac, 3, 0);
    rig.thread.SetCardRole(kMac, -1, 0);
    EXPECT_TRUE(rig.prompts.records.empty());
    EXPECT_FALSE(rig.net->EndpointActive(ScreenId::Horizontal));
}
