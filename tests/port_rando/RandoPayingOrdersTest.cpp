// The finishing search on the game's own placement (every check hands out its own item)
// and the test-side player beside it: a purchase a player may make early and regret is
// searched, whatever order the cheapest-first player would take.
#include "GenerationFixture.h"
#include "SeedPlaythrough.h"

#include "port/Rando/Logic/RandoPayingOrders.h"
#include "port/Rando/Logic/RandoSimulatedGame.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoLogicRules.h"

#include "core2/ch/zorble.h"
#include "core2/lair/jigsawpicture.h"

#include <vector>

namespace {

constexpr int32_t kFirstForm = 2;
constexpr int32_t kLastForm = 6;
constexpr int32_t kPictures = 11;

RandoHandout OwnItems() {
    RandoHandout handout {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        handout[check.id] = { check.objectId, check.subId, check.id };
    }
    return handout;
}

TEST_F(GenerationTest, DoubleHealthPaidWithTheFirstPieceLocksTheFirstWorld) {
    // The start area gives one piece, world 1's picture costs one. Double health at its
    // own cost waits for more; at a cost of one it takes that piece, and no world opens.
    for (int32_t form = kFirstForm; form <= kLastForm; form++) {
        game.transformCosts[form] = shaman_transform_cost(form);
    }
    for (int32_t picture = 0; picture < kPictures; picture++) {
        game.pictureCosts[picture] = hub_picture_get_piece_cost(picture);
    }
    struct Case {
        int32_t healthCost;
        bool finishable;
    };
    for (const Case c : { Case { hub_picture_get_piece_cost(kRandoDoubleHealthPicture), true }, Case { 1, false } }) {
        game.pictureCosts[kRandoDoubleHealthPicture] = c.healthCost;
        RandoLogic_SetPaidInPlay(true);
        const RandoPayingOrders orders = [] {
            RandoSimulatedGame simulation;
            return Rando_SearchPayingOrders(simulation, OwnItems());
        }();
        RandoLogic_SetPaidInPlay(false);
        EXPECT_EQ(orders.finishable, c.finishable) << "double health costs " << c.healthCost;
        std::vector<int32_t> deadEnd;
        for (const RandoPurchase& purchase : orders.deadEnd) {
            deadEnd.push_back(purchase.number);
        }
        EXPECT_EQ(deadEnd, c.finishable ? std::vector<int32_t> {} : std::vector<int32_t> { kRandoDoubleHealthPicture });

        const Played played = PlayPlacement(game, {}, {});
        EXPECT_EQ(played.goal, c.finishable) << "double health costs " << c.healthCost;
        EXPECT_EQ(played.deadEnd, c.finishable ? std::vector<std::string> {} : std::vector<std::string> { "picture 10" });
    }
}

} // namespace
