// Seeds over settings that shuffle plinkets, wimbits, shaman tokens and notes, some with
// an ability in the starting loadout, each played forward afterwards as a player would, on the game's
// own picture and transformation costs: the pieces placed on a picture are spent, so are
// the tokens paid for a transformation, a note door opens on the notes collected, a
// molehill teaches what it holds, a level's wimbit reward comes only with its five
// wimbits in hand. A seed reported complete can be finished, and making it leaves the
// game as it was.
#include "GenerationFixture.h"

#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/Logic/RandoPayments.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicReach.h"

#include "core2/ch/zorble.h"
#include "core2/lair/jigsawpicture.h"

#include "support/LogCapture.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace rando_finishable_seed_test {

namespace {

constexpr int32_t kGoalEvent = 20;
constexpr int32_t kNoteCounter = 12;
constexpr int32_t kPieceCounter = 14;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kTokenCopyCounter = 37;
constexpr int32_t kFirstForm = 2;
constexpr int32_t kLastForm = 6;
constexpr int32_t kFirstPaidFormFlag = 142;
constexpr int32_t kPictures = 11;

void Learn(qztest::FakeGameServices& game, int32_t ability) {
    game.abilities[ability] = 1;
    if (ability == 8) {
        game.abilities[10] = game.abilities[7] = 1;
    } else if (ability == 4) {
        game.abilities[12] = game.abilities[11] = 1;
    }
}

// What a check hands out in play: its placement when the seed shuffled it, else its own.
struct Handed {
    RandoItemKind kind;
    int32_t subId;
    int32_t sourceCheckId;
};

// A player at the podiums: every picture whose podium is reached and whose cost the
// pieces in hand cover is paid, cheapest first, and its world stays open.
void PayPodiums(qztest::FakeGameServices& game, int32_t& pieces) {
    std::vector<RandoWorldEntry> worlds(RandoLogic_WorldEntries().begin(), RandoLogic_WorldEntries().end());
    std::sort(worlds.begin(), worlds.end(), [&game](const RandoWorldEntry& a, const RandoWorldEntry& b) {
        const int32_t costA = game.pictureCosts[a.picture];
        const int32_t costB = game.pictureCosts[b.picture];
        return costA != costB ? costA < costB : a.picture < b.picture;
    });
    for (const RandoWorldEntry& world : worlds) {
        int32_t& open = game.flags[{ GAME_FLAG_PROGRESS, world.openFlag }];
        const int32_t cost = game.pictureCosts[world.picture];
        if (world.openFlag != 0 && open == 0 && Rando_LogicState().events[world.event].set && pieces >= cost) {
            pieces -= cost;
            open = 1;
        }
    }
}

// A player at the shaman: every form not yet his whose cost the tokens in hand cover is
// paid, cheapest first, and stays his.
void PayShaman(qztest::FakeGameServices& game, int32_t& tokens) {
    std::vector<int32_t> forms;
    for (int32_t form = kFirstForm; form <= kLastForm; form++) {
        forms.push_back(form);
    }
    std::sort(forms.begin(), forms.end(), [&game](int32_t a, int32_t b) {
        const int32_t costA = game.transformCosts[a];
        const int32_t costB = game.transformCosts[b];
        return costA != costB ? costA < costB : a < b;
    });
    for (const int32_t form : forms) {
        int32_t& paid = game.flags[{ GAME_FLAG_PROGRESS, kFirstPaidFormFlag + form }];
        const int32_t cost = game.transformCosts[form];
        if (paid == 0 && tokens >= cost) {
            tokens -= cost;
            paid = 1;
        }
    }
}

// Plays the placement from the start area with the fixed abilities and the loadout's
// ability (none when negative), which its molehill, left out of the seed, teaches again
// with the rest of its lesson: every reachable
// check is collected, a level's reward only once its five wimbits are in hand, in levels
// 1 to 9, pieces go onto the pictures they open, shaman tokens, shuffled or where they
// lie, to the shaman, and the note doors open on the notes collected, shuffled or where
// they lie.
bool PlayReachesGoal(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement,
                     int32_t loadoutAbility) {
    std::array<Handed, kRandoCheckCount> handed {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        handed[check.id] = { check.kind, check.subId, check.id };
    }
    for (const RandoCheckState& state : placement) {
        if (state.shuffled && state.checkId > 0) {
            handed[state.checkId] = { Rando_GetItem(state.itemId).kind, state.sourceSubId, state.sourceCheckId };
        }
    }
    // The levels with wimbits: the lair has none, and its first plinket no such rule.
    std::array<bool, kRandoCheckCount> isReward {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.kind == RIK_WIMBIT && check.level >= 1 && check.level <= 9) {
            isReward[Rando_GetWimbitPieceCheck(static_cast<int16_t>(check.level))] = true;
        }
    }
    Rando_RunState().clear();
    game.abilities.clear();
    game.items.clear();
    game.flags.clear();
    game.abilities[10] = game.abilities[19] = 1;
    if (loadoutAbility >= 0) {
        game.abilities[loadoutAbility] = 1;
    }
    std::array<bool, kRandoCheckCount> collected {};
    std::array<int32_t, 12> wimbits {};
    int32_t pieces = 0;
    int32_t tokens = 0;
    int32_t notes = 0;
    const auto collect = [&](int32_t check) {
        collected[check] = true;
        const Handed& item = handed[check];
        const RandoCheck& source = Rando_GetCheck(item.sourceCheckId);
        if (source.kind == RIK_WIMBIT) {
            wimbits[source.level]++;
        }
        if (item.kind == RIK_PLINKET) {
            pieces++;
        } else if (item.kind == RIK_ZORBLE_TOKEN) {
            tokens++;
        } else if (item.kind == RIK_NOTE) {
            notes++;
        } else if (item.kind == RIK_MOLEHILL) {
            Learn(game, item.subId);
        }
    };
    RandoLogic_SetPaidInPlay(true);
    const int32_t starts[] = { 117 };
    RandoLogic_ReachFrom(starts);
    bool progress = true;
    while (progress && !Rando_LogicState().events[kGoalEvent].set) {
        progress = false;
        for (int32_t check = 1; check < kRandoCheckCount; check++) {
            if (!collected[check] && !isReward[check] && Rando_LogicState().checks[check].reachable) {
                collect(check);
                progress = true;
            }
        }
        for (int16_t level = 1; level <= 9; level++) {
            const int32_t reward = Rando_GetWimbitPieceCheck(level);
            if (wimbits[level] == 5 && isReward[reward] && !collected[reward]) {
                collect(reward);
                progress = true;
            }
        }
        const int32_t before = pieces + tokens;
        PayPodiums(game, pieces);
        PayShaman(game, tokens);
        progress = progress || pieces + tokens != before;
        game.items[kNoteCounter] = notes;
        game.items[kPieceCounter] = pieces;
        game.items[kTokenCounter] = game.items[kTokenCopyCounter] = tokens;
        RandoLogic_Walk(Rando_LogicState());
    }
    RandoLogic_SetPaidInPlay(false);
    return Rando_LogicState().events[kGoalEvent].set;
}

struct Settings {
    const char* name;
    int32_t plinkets;
    int32_t wimbits;
    int32_t molehills;
    int32_t honeycombs;
    int32_t secretItems;
    int32_t tokens;
    int32_t notes;
    // The ability in the starting loadout; -1 for none.
    int32_t loadout;
    int seeds;
};

// The console variable of a loadout ability.
const char* LoadoutVariable(int32_t ability) {
    for (const RandoLoadoutEntry& entry : Rando_LoadoutAbilities()) {
        if (entry.id == ability) {
            return entry.cvar;
        }
    }
    return nullptr;
}

TEST_F(GenerationTest, EverySeedReportedCompleteCanBeFinishedWithPiecesAndTokensSpent) {
    const Settings settings[] = {
        { "plinkets and wimbits", 1, 1, 0, 0, 0, 0, 0, -1, 80 },
        { "plinkets, wimbits and molehills", 1, 1, 1, 0, 0, 0, 0, -1, 60 },
        { "plinkets, wimbits, molehills, honeycombs and secret items", 1, 1, 1, 1, 1, 0, 0, -1, 60 },
        { "plinkets", 1, 0, 0, 0, 0, 0, 0, -1, 40 },
        { "wimbits", 0, 1, 1, 0, 0, 0, 0, -1, 30 },
        { "nothing", 0, 0, 0, 0, 0, 0, 0, -1, 10 },
        { "tokens", 0, 0, 0, 0, 0, 1, 0, -1, 60 },
        { "tokens and molehills", 0, 0, 1, 0, 0, 1, 0, -1, 50 },
        { "plinkets, wimbits and tokens", 1, 1, 0, 0, 0, 1, 0, -1, 70 },
        { "plinkets, wimbits, molehills and tokens", 1, 1, 1, 0, 0, 1, 0, -1, 70 },
        { "plinkets, wimbits, molehills, honeycombs, secret items and tokens", 1, 1, 1, 1, 1, 1, 0, -1, 50 },
        { "notes", 0, 0, 0, 0, 0, 0, 1, -1, 30 },
        { "every shuffle", 1, 1, 1, 1, 1, 1, 1, -1, 40 },
        // The start area's lessons in the loadout, with their molehills shuffled.
        { "plinkets and molehills, Claw Swipe in the loadout", 1, 0, 1, 0, 0, 0, 0, 4, 30 },
        { "every shuffle, Claw Swipe in the loadout", 1, 1, 1, 1, 1, 1, 1, 4, 20 },
        { "every shuffle, Beak Barge in the loadout", 1, 1, 1, 1, 1, 1, 1, 0, 20 },
        { "every shuffle, Camera Control in the loadout", 1, 1, 1, 1, 1, 1, 1, 3, 10 },
        { "every shuffle, Climb in the loadout", 1, 1, 1, 1, 1, 1, 1, 5, 10 },
        { "every shuffle, Flap Flip in the loadout", 1, 1, 1, 1, 1, 1, 1, 8, 10 },
        { "every shuffle, Dive in the loadout", 1, 1, 1, 1, 1, 1, 1, 15, 10 },
    };
    // What play charges: the shaman's and the podiums' own costs.
    for (int32_t form = kFirstForm; form <= kLastForm; form++) {
        game.transformCosts[form] = shaman_transform_cost(form);
    }
    for (int32_t picture = 0; picture < kPictures; picture++) {
        game.pictureCosts[picture] = hub_picture_get_piece_cost(picture);
    }
    SetShuffles(0);
    int generated = 0;
    int refused = 0;
    for (const Settings& setting : settings) {
        SetOption(RO_SHUFFLE_PLINKETS, setting.plinkets);
        SetOption(RO_SHUFFLE_WIMBITS, setting.wimbits);
        SetOption(RO_SHUFFLE_MOLEHILLS, setting.molehills);
        SetOption(RO_SHUFFLE_EMPTY_HONEYCOMBS, setting.honeycombs);
        SetOption(RO_SHUFFLE_STOP_N_JUBB, setting.secretItems);
        SetOption(RO_SHUFFLE_ZORBLE_TOKENS, setting.tokens);
        SetOption(RO_SHUFFLE_MUSIC_NOTES, setting.notes);
        if (setting.loadout >= 0) {
            CVarSetInteger(LoadoutVariable(setting.loadout), 1);
        }
        // Two seeds a player found unfinishable once pieces were spent come first.
        std::vector<std::string> seeds { "rv68", "rv2002" };
        for (int n = 2003; n < 2003 + setting.seeds; n++) {
            seeds.push_back("rv" + std::to_string(n));
        }
        int rowRefused = 0;
        for (const std::string& seed : seeds) {
            CVarSetString("gRandoSettings.InputSeed", seed.c_str());
            if (!Rando::Logic::GenerateShufflePool(FreshRecord())) {
                refused++;
                rowRefused++;
                EXPECT_FALSE(Rando_GetGenerationStatus().complete) << setting.name << " " << seed;
                continue;
            }
            generated++;
            // A seed that shuffles nothing has no check to count complete.
            const RandoGenerationStatus status = Rando_GetGenerationStatus();
            EXPECT_EQ(status.complete, status.totalChecks > 0) << setting.name << " " << seed;
            const std::vector<RandoCheckState> placement = Rando_RunState();
            EXPECT_TRUE(PlayReachesGoal(game, placement, setting.loadout)) << setting.name << " " << seed;
        }
        // No setting of the table keeps seeds from being made.
        EXPECT_LE(rowRefused, static_cast<int>(seeds.size()) / 10) << setting.name;
        if (setting.loadout >= 0) {
            CVarClear(LoadoutVariable(setting.loadout));
        }
    }
    // A refusal is allowed, as long as it stays the exception.
    EXPECT_LT(refused, generated / 20) << refused << " refused, " << generated << " generated";
}

TEST_F(GenerationTest, PiecesSpentOnEarlierPicturesDoNotOpenALaterOne) {
    // Worlds 1 and 2 and the lobby give six pieces; opening the first two spends three,
    // and the three left do not cover the third world's five.
    SetShuffles(0);
    RandoLogic_SetPaidInPlay(true);
    game.items[kPieceCounter] = 6;
    for (const int32_t event : { 42, 43, 35 }) {
        Rando_LogicState().events[event].set = true;
    }
    EXPECT_EQ(Rando_PayReachedPictures(), 3);
    EXPECT_EQ(game.items[kPieceCounter], 3);
    EXPECT_TRUE(RandoLogic_CanUnlockWorld(LEVEL_1_ZORBLES_MOUNTAIN));
    EXPECT_TRUE(RandoLogic_CanUnlockWorld(LEVEL_2_JEZZEL_QUELMISH_COVE));
    EXPECT_FALSE(RandoLogic_CanUnlockWorld(LEVEL_3_JORRUMS_CAVERN));
    game.items[kPieceCounter] = 5;
    EXPECT_EQ(Rando_PayReachedPictures(), 5);
    EXPECT_TRUE(RandoLogic_CanUnlockWorld(LEVEL_3_JORRUMS_CAVERN));
    EXPECT_EQ(game.items[kPieceCounter], 0);
    RandoLogic_SetPaidInPlay(false);
}

TEST_F(GenerationTest, TokensPaidForCheaperFormsDoNotPayADearerOne) {
    // 25 tokens cover the bee alone; paid cheapest first they buy the termite and the
    // crocodile, and the 10 left cover neither the walrus nor the bee.
    RandoLogic_SetPaidInPlay(true);
    game.items[kTokenCounter] = game.items[kTokenCopyCounter] = 25;
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_6_BEE)) << "not paid yet";
    EXPECT_EQ(Rando_PayAffordableTransformations(), 15);
    EXPECT_EQ(game.items[kTokenCounter], 10);
    EXPECT_EQ(game.items[kTokenCopyCounter], 10);
    EXPECT_TRUE(RandoLogic_CanUseTransformation(TRANSFORM_2_TERMITE));
    EXPECT_TRUE(RandoLogic_CanUseTransformation(TRANSFORM_5_CROC));
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_4_WALRUS));
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_6_BEE));
    game.items[kTokenCounter] = game.items[kTokenCopyCounter] = 0;
    EXPECT_TRUE(RandoLogic_CanUseTransformation(TRANSFORM_5_CROC)) << "a paid form stays the player's";
    EXPECT_EQ(Rando_PayAffordableTransformations(), 0) << "a paid form is not paid again";
    RandoLogic_SetPaidInPlay(false);
    game.items[kTokenCounter] = 25;
    EXPECT_TRUE(RandoLogic_CanUseTransformation(TRANSFORM_6_BEE)) << "in play the player may still go and pay";
}

TEST_F(GenerationTest, PaidWorldsOpenByTheirFlagAloneAndTheFinalDoorByPiecesInHand) {
    game.items[kPieceCounter] = 30;
    Rando_LogicState().events[34].set = true;
    Rando_LogicState().events[39].set = true;
    EXPECT_TRUE(RandoLogic_CanUnlockWorld(LEVEL_4_VORBLEQUIP_SWAMP)) << "in play the player may still go and pay";
    RandoLogic_SetPaidInPlay(true);
    EXPECT_FALSE(RandoLogic_CanUnlockWorld(LEVEL_4_VORBLEQUIP_SWAMP)) << "not paid yet";
    EXPECT_EQ(Rando_PayReachedPictures(), 7) << "the final door is no podium's to pay";
    EXPECT_EQ(game.items[kPieceCounter], 23);
    EXPECT_EQ((game.flags[{ GAME_FLAG_PROGRESS, 52 }]), 1);
    EXPECT_TRUE(RandoLogic_CanUnlockWorld(LEVEL_4_VORBLEQUIP_SWAMP));
    EXPECT_FALSE(RandoLogic_CanUnlockWorld(LEVEL_6_LAIR)) << "23 pieces in hand, 25 needed";
    game.items[kPieceCounter] = 25;
    EXPECT_TRUE(RandoLogic_CanUnlockWorld(LEVEL_6_LAIR));
    RandoLogic_SetPaidInPlay(false);
}

TEST_F(GenerationTest, SettingsNoSeedCanHaveAreRefusedWithOneLine) {
    struct Case {
        RandoOptionId option;
        int32_t value;
        const char* line;
    };
    for (const Case& c : {
             Case { RO_SHUFFLE_WIMBITS, 7,
                    "[Rando] No seed can be made with these settings: RO_SHUFFLE_WIMBITS is 7, not 0 to 1" },
             Case { RO_LOGIC, -1, "[Rando] No seed can be made with these settings: RO_LOGIC is -1, not 0 to 1" },
             Case { RO_SHUFFLE_PLINKETS, 2,
                    "[Rando] No seed can be made with these settings: RO_SHUFFLE_PLINKETS is 2, not 0 to 1" },
         }) {
        SetOption(c.option, c.value);
        qztest::LogCapture log;
        EXPECT_FALSE(Rando::Logic::GenerateShufflePool(FreshRecord())) << c.line;
        EXPECT_EQ(log.Texts(), std::vector<std::string> { c.line });
        EXPECT_FALSE(Rando_GetGenerationStatus().complete);
        SetOption(c.option, c.option == RO_LOGIC ? 0 : 1);
    }
}

TEST_F(GenerationTest, GenerationLeavesTheGameAsItWas) {
    game.abilities[3] = 1;
    game.items[12] = 7;
    game.flags[{ GAME_FLAG_PROGRESS, 144 }] = 0;
    const auto abilities = game.abilities;
    const auto items = game.items;
    const auto flags = game.flags;
    CVarSetInteger("gRandoSettings.Loadout.Abilities.Eggs", 1);
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    CVarClear("gRandoSettings.Loadout.Abilities.Eggs");
    EXPECT_EQ(game.abilities, abilities);
    EXPECT_EQ(game.items, items);
    EXPECT_EQ(game.flags, flags);
    EXPECT_TRUE(game.abilityWrites.empty());
    EXPECT_TRUE(game.itemWrites.empty());
    EXPECT_TRUE(game.flagWrites.empty());
    EXPECT_TRUE(game.itemFills.empty());
}

} // namespace

}  // namespace rando_finishable_seed_test
