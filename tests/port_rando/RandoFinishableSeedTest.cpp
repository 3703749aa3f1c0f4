// Seeds over every starting loadout (none, each ability alone, all) and every on/off
// combination of the seven shuffles, each played forward afterwards as players would,
// in every order of buying pictures and forms, on the game's own picture and
// transformation costs: the pieces placed on a picture are spent, so are the tokens paid
// for a transformation, a note door opens on the notes collected, a molehill teaches
// what it holds, a level's wimbit reward comes only with its five wimbits in hand, and
// a check play does not find hands out its own item, whatever the seed put there. A seed
// reported complete can be finished, with every hunt item collected, from every state a
// player reaches by paying the podiums and the shaman, and making it leaves the game as
// it was.
#include "GenerationFixture.h"
#include "SeedPlaythrough.h"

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
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rando_finishable_seed_test {

namespace {

constexpr int32_t kPieceCounter = 14;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kTokenCopyCounter = 37;
constexpr int32_t kFirstForm = 2;
constexpr int32_t kLastForm = 6;
constexpr int32_t kPictures = 11;
// A room of each world whose shaman sells a form.
constexpr int32_t kShamanSkullRegions[] = { 99, 90, 43, 3, 24 };

// The seven shuffles, each one bit of a combination.
constexpr RandoOptionId kShuffles[] = { RO_SHUFFLE_EMPTY_HONEYCOMBS, RO_SHUFFLE_PLINKETS,     RO_SHUFFLE_WIMBITS,
                                        RO_SHUFFLE_MOLEHILLS,        RO_SHUFFLE_ZORBLE_TOKENS, RO_SHUFFLE_MUSIC_NOTES,
                                        RO_SHUFFLE_STOP_N_JUBB };
constexpr int kCombinations = 1 << std::size(kShuffles);
// One seed per combination and loadout, each loadout's seeds their own: a generation
// and its play over every paying order take about 70 ms here (unoptimised, with the
// sanitizers).
constexpr int kSeedsPerCombination = 1;

// Every pair of shuffles in each of its four on/off settings: all off, and the rows of
// a covering array whose seven columns (one per shuffle) are distinct three-element
// subsets of the rows 0 to 5 that all hold row 0 (so no two are complements: any two
// share a row and miss one, and each holds a row the other does not).
constexpr int kEveryPairOfShuffles[] = { 0, 127, 15, 113, 18, 36, 72 };

// A starting loadout: none, one ability alone, or all of them; its seeds are numbered
// from its first. No loadout and all of them are played with every combination of
// the shuffles; one ability alone with every pair, unless QZ_WHOLE_SEED_GRID=1 asks
// for the whole grid (the 22 loadouts' 2,816 seeds take about three minutes on one
// core).
struct Loadout {
    const char* name;
    std::vector<int32_t> abilities;
    int firstSeed;
    std::vector<int> combinations;
};

bool WholeGridAsked() {
    const char* whole = std::getenv("QZ_WHOLE_SEED_GRID");
    return whole != nullptr && std::string(whole) == "1";
}

std::vector<int> EveryCombination() {
    std::vector<int> combinations(kCombinations);
    std::iota(combinations.begin(), combinations.end(), 0);
    return combinations;
}

std::vector<Loadout> Loadouts() {
    int firstSeed = 2003;
    const auto next = [&firstSeed] { return std::exchange(firstSeed, firstSeed + kCombinations * kSeedsPerCombination); };
    const std::vector<int> single = WholeGridAsked()
        ? EveryCombination()
        : std::vector<int>(std::begin(kEveryPairOfShuffles), std::end(kEveryPairOfShuffles));
    std::vector<Loadout> loadouts { { "None", {}, next(), EveryCombination() } };
    Loadout all { "All", {}, 0, EveryCombination() };
    for (const RandoLoadoutEntry& entry : Rando_LoadoutAbilities()) {
        loadouts.push_back({ entry.displayName, { entry.id }, next(), single });
        all.abilities.push_back(entry.id);
    }
    all.firstSeed = next();
    loadouts.push_back(all);
    return loadouts;
}

TEST(FinishableSeedGridTest, TheSingleAbilitiesCombinationsHoldEveryPairOfShufflesInEachSetting) {
    for (size_t a = 0; a < std::size(kShuffles); a++) {
        for (size_t b = a + 1; b < std::size(kShuffles); b++) {
            std::set<int> settings;
            for (const int combination : kEveryPairOfShuffles) {
                settings.insert((combination >> a & 1) * 2 + (combination >> b & 1));
            }
            EXPECT_EQ(settings.size(), 4u) << "shuffles " << a << " and " << b;
        }
    }
}

// The seeds of a combination: with no loadout also two a player found unfinishable once
// pieces were spent.
std::vector<std::string> SeedsOf(const Loadout& loadout, int combination) {
    std::vector<std::string> seeds;
    if (loadout.abilities.empty()) {
        seeds = { "rv68", "rv2002" };
    }
    for (int n = 0; n < kSeedsPerCombination; n++) {
        seeds.push_back("rv" + std::to_string(loadout.firstSeed + combination * kSeedsPerCombination + n));
    }
    return seeds;
}

// The console variable of a loadout ability.
const char* LoadoutVariable(int32_t ability) {
    for (const RandoLoadoutEntry& entry : Rando_LoadoutAbilities()) {
        if (entry.id == ability) {
            return entry.cvar;
        }
    }
    return nullptr;
}

std::string CombinationName(int combination) {
    std::string name;
    for (size_t bit = 0; bit < std::size(kShuffles); bit++) {
        if ((combination >> bit & 1) != 0) {
            name += std::string(name.empty() ? "" : ", ") + Rando_GetOption(kShuffles[bit]).name;
        }
    }
    return name.empty() ? "no shuffle" : name;
}

// What a player bought, in order.
std::string OrderText(const std::vector<std::string>& purchases) {
    std::string text = "stuck after buying";
    for (const std::string& purchase : purchases) {
        text += " " + purchase + ",";
    }
    return text;
}

class FinishableSeedTest : public GenerationTest, public testing::WithParamInterface<Loadout> {};

TEST_P(FinishableSeedTest, EverySeedReportedCompleteCanBeFinishedWithPiecesAndTokensSpent) {
    const Loadout& loadout = GetParam();
    // What play charges: the shaman's and the podiums' own costs.
    for (int32_t form = kFirstForm; form <= kLastForm; form++) {
        game.transformCosts[form] = shaman_transform_cost(form);
    }
    for (int32_t picture = 0; picture < kPictures; picture++) {
        game.pictureCosts[picture] = hub_picture_get_piece_cost(picture);
    }
    for (const int32_t ability : loadout.abilities) {
        CVarSetInteger(LoadoutVariable(ability), 1);
    }
    int generated = 0;
    int refused = 0;
    for (const int combination : loadout.combinations) {
        for (size_t bit = 0; bit < std::size(kShuffles); bit++) {
            SetOption(kShuffles[bit], combination >> bit & 1);
        }
        const std::string setting = std::string(loadout.name) + " in the loadout, " + CombinationName(combination);
        for (const std::string& seed : SeedsOf(loadout, combination)) {
            CVarSetString("gRandoSettings.InputSeed", seed.c_str());
            if (!Rando::Logic::GenerateShufflePool(FreshRecord())) {
                refused++;
                EXPECT_FALSE(Rando_GetGenerationStatus().complete) << setting << " " << seed;
                continue;
            }
            generated++;
            // A seed that shuffles nothing has no check to count complete.
            const RandoGenerationStatus status = Rando_GetGenerationStatus();
            EXPECT_EQ(status.complete, status.totalChecks > 0) << setting << " " << seed;
            const Played played = PlayPlacement(game, Rando_RunState(), loadout.abilities);
            EXPECT_TRUE(played.goal) << setting << " " << seed << ": " << OrderText(played.deadEnd);
            EXPECT_TRUE(played.huntDone) << setting << " " << seed << ": " << OrderText(played.deadEnd);
        }
    }
    for (const int32_t ability : loadout.abilities) {
        CVarClear(LoadoutVariable(ability));
    }
    // A refusal is allowed, as long as it stays the exception.
    EXPECT_TRUE(refused == 0 || refused < generated / 10) << refused << " refused, " << generated << " generated";
}

INSTANTIATE_TEST_SUITE_P(Loadouts, FinishableSeedTest, testing::ValuesIn(Loadouts()),
                         [](const testing::TestParamInfo<Loadout>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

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
    // crocodile, and the 10 left cover neither the walrus nor the bee. Each shaman sells
    // once a room of his world is reached.
    RandoLogic_SetPaidInPlay(true);
    for (const int32_t skull : kShamanSkullRegions) {
        Rando_LogicState().regions[skull].reached = true;
    }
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

TEST_F(GenerationTest, AShamanSellsAFormOnlyOnceARoomOfHisWorldIsReached) {
    // With tokens for every form, only the bee's world is reached: the termite's and the
    // crocodile's, cheaper, are not for sale yet.
    RandoLogic_SetPaidInPlay(true);
    game.items[kTokenCounter] = game.items[kTokenCopyCounter] = 75;
    Rando_LogicState().regions[24].reached = true;
    EXPECT_EQ(Rando_PayAffordableTransformations(), 25);
    EXPECT_TRUE(RandoLogic_CanUseTransformation(TRANSFORM_6_BEE));
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_2_TERMITE));
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_5_CROC));
    EXPECT_EQ(game.items[kTokenCounter], 50);
    RandoLogic_SetPaidInPlay(false);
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
