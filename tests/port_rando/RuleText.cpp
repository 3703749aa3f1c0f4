/*
 * Evaluates a rule text in a single pass, with no tree built in between. EvaluateRuleText settles
 * the empty text itself and hands the rest to a Reader, whose Or, And and Primary call one another
 * by precedence. Primary turns names into numbers through the tables at the top and looks those up
 * in the fake game, the global logic state and the run state. These are read as they stand, so
 * reachability must be worked out before the call. The first failure is reported to the test and
 * makes the final answer false, whatever value the parse produced.
 */
#include "RuleText.h"

#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// The number inside each name is hexadecimal: ABILITY_B is 11 and ABILITY_10 is 16. A name not
// listed here fails the lookup.
const std::map<std::string, int> kAbilities = {
    { "ABILITY_0_BARGE", 0 },        { "ABILITY_1_BEAK_BOMB", 1 },     { "ABILITY_2_BEAK_BUSTER", 2 },
    { "ABILITY_5_CLIMB", 5 },        { "ABILITY_6_EGGS", 6 },          { "ABILITY_7_FEATHERY_FLAP", 7 },
    { "ABILITY_8_FLAP_FLIP", 8 },    { "ABILITY_9_FLIGHT", 9 },        { "ABILITY_B_RATATAT_RAP", 11 },
    { "ABILITY_D_SHOCK_JUMP", 13 },  { "ABILITY_E_WADING_BOOTS", 14 }, { "ABILITY_F_DIVE", 15 },
    { "ABILITY_10_TALON_TROT", 16 }, { "ABILITY_11_TURBO_TALON", 17 }, { "ABILITY_12_SHIMMERGUARD", 18 },
};
const std::map<std::string, int> kTransforms = {
    { "TRANSFORM_2_TERMITE", 2 }, { "TRANSFORM_3_PUMPKIN", 3 }, { "TRANSFORM_4_WALRUS", 4 },
    { "TRANSFORM_5_CROC", 5 },    { "TRANSFORM_6_BEE", 6 },
};
// The values index the logic state's events array, so they must follow its numbering.
const std::map<std::string, int> kEvents = {
    { "RA_DRAIN_WATER_PYRAMID", 1 },
    { "RA_DRAIN_WATER_SANDCASTLE", 2 },
    { "RA_BRIXELS_BOULDER", 21 },
    { "RA_TRIGGER_SWITCH_ZZW_AUTUMN", 44 },
    { "RA_TRIGGER_SWITCH_ZZW_SPRING", 45 },
    { "RA_TRIGGER_SWITCH_ZZW_SUMMER", 46 },
    { "RA_TRIGGER_SWITCH_ZZW_WINTER", 47 },
    { "RA_TRIGGER_SWITCH_JL_FLIGHT_PAD", 51 },
    { "RA_TRIGGER_SWITCH_JL_SHOCK_PAD", 52 },
    { "RA_TRIGGER_SWITCH_JL_UNDERWATER_PIPES", 53 },
    { "RA_TRIGGER_SWITCH_JL_WATER_LEVEL_1", 54 },
    { "RA_TRIGGER_SWITCH_XQB_PROPELLOR_FIRST", 58 },
    { "RA_TRIGGER_SWITCH_XQB_PROPELLOR_SECOND", 59 },
    { "RA_WITCH_SWITCH_VORBLEQUIP_SWAMP", 60 },
    { "RA_WITCH_SWITCH_JORRUMS_CAVERN", 61 },
    { "RA_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD", 62 },
    { "RA_WITCH_SWITCH_ZILBERY_PEAK", 63 },
    { "RA_WITCH_SWITCH_QUASBIS_VALLEY", 64 },
    { "RA_WITCH_SWITCH_ZOBBLY_WEMPLE_MANSION", 65 },
    { "RA_WITCH_SWITCH_ZORBLES_MOUNTAIN", 66 },
    { "RA_WITCH_SWITCH_XANDRY_QODDLE_BAY", 67 },
    { "RA_WITCH_SWITCH_JEZZEL_QUELMISH_COVE", 68 },
};
// Note doors: notes and event.
const std::map<std::string, int> kNoteDoorEvents = {
    { "50", 22 }, { "180", 23 }, { "260", 24 }, { "350", 25 }, { "450", 26 }, { "640", 27 }, { "765", 28 },
};
// Worlds: open flag (0 for none), picture, event.
struct World {
    int flag;
    // Keys both the costs and the pieces already placed. Here 0 is a real picture, unlike a flag
    // of 0.
    int picture;
    int event;
};
// Flags and pictures don't follow the level order, so they can't be computed: level 7 has flag 54
// and picture 5, level 8 has 57 and 8, level A has 55 and 6.
const std::map<std::string, World> kWorlds = {
    { "LEVEL_1_ZORBLES_MOUNTAIN", { 49, 0, 42 } },  { "LEVEL_2_JEZZEL_QUELMISH_COVE", { 50, 1, 43 } },
    { "LEVEL_3_JORRUMS_CAVERN", { 51, 2, 35 } },    { "LEVEL_4_VORBLEQUIP_SWAMP", { 52, 3, 34 } },
    { "LEVEL_5_ZILBERY_PEAK", { 53, 4, 37 } },      { "LEVEL_6_LAIR", { 0, 9, 39 } },
    { "LEVEL_7_QUASBIS_VALLEY", { 54, 5, 38 } },    { "LEVEL_8_ZICKLE_ZOCKLE_WOOD", { 57, 8, 36 } },
    { "LEVEL_9_XANDRY_QODDLE_BAY", { 56, 7, 41 } }, { "LEVEL_A_ZOBBLY_WEMPLE_MANSION", { 55, 6, 40 } },
};
// Each set lists alternatives: any one of its abilities breaks the object.
const std::map<std::string, std::set<int>> kBreakers = {
    { "RA_BREAK_OBJECT_BOULDER", { 0, 6, 2, 18 } },      { "RA_BREAK_OBJECT_GRATE", { 6, 11 } },
    { "RA_BREAK_OBJECT_IRON_GATE", { 0, 18, 11 } },      { "RA_BREAK_OBJECT_WINDOWS", { 6, 18, 11 } },
    { "RA_BREAK_OBJECT_WOODEN_DOOR", { 0, 18, 11, 6 } }, { "RA_BREAK_OBJECT_CELLAR_CASK", { 0, 18, 11, 6 } },
};
const std::map<std::string, int> kLevels = {
    { "LEVEL_1_ZORBLES_MOUNTAIN", 1 },       { "LEVEL_2_JEZZEL_QUELMISH_COVE", 2 }, { "LEVEL_3_JORRUMS_CAVERN", 3 },
    { "LEVEL_4_VORBLEQUIP_SWAMP", 4 },       { "LEVEL_5_ZILBERY_PEAK", 5 },         { "LEVEL_6_LAIR", 6 },
    { "LEVEL_7_QUASBIS_VALLEY", 7 },         { "LEVEL_8_ZICKLE_ZOCKLE_WOOD", 8 },   { "LEVEL_9_XANDRY_QODDLE_BAY", 9 },
    { "LEVEL_A_ZOBBLY_WEMPLE_MANSION", 10 },
};

// Holds a position that only moves forward, so one Reader serves one text and one call of Read. It
// keeps references, so the text and the game must outlive it.
class Reader {
  public:
    Reader(const std::string& text, const qztest::FakeGameServices& game) : mText(text), mGame(game) {}

    bool Read() {
        const bool value = Or();
        Skip();
        // A complete expression may still leave something behind: "true true" stops after the
        // first word and fails here. The value is returned all the same, so the caller has to look
        // at failed too.
        if (mAt != mText.size()) {
            Fail("trailing text");
        }
        return value;
    }

    bool failed = false;

  private:
    bool Or() {
        bool value = And();
        while (Take("||")) {
            // And() stands on the left so that it runs even when value is already true.
            // Short-circuited, the right side of "true || CAN_ATTACK" would stay unread and be
            // reported as trailing text.
            value = And() || value;
        }
        return value;
    }

    // Called from Or for each operand, which makes && bind tighter: "a || b && c" reads as a || (b
    // && c).
    bool And() {
        bool value = Primary();
        while (Take("&&")) {
            // Primary() comes first for the same reason as in Or: a false left side must not stop
            // the right side from being read.
            value = Primary() && value;
        }
        return value;
    }

    bool Primary() {
        if (Take("(")) {
            const bool value = Or();
            if (!Take(")")) {
                Fail("unclosed parenthesis");
            }
            return value;
        }
        const std::string word = Word();
        if (word == "true") {
            return true;
        }
        if (word == "CAN_ATTACK") {
            return AnyOf({ 11, 4, 6, 2, 12, 18, 0 });
        }
        if (word == "CAN_EXTEND_JUMP_DISTANCE") {
            return AnyOf({ 7, 11, 16 });
        }
        if (word == "START_AREA_LESSONS_HAD") {
            // No randomized slot here: the start area's nine moves.
            return AllOf({ 15, 4, 12, 11, 0, 10, 7, 8, 5 });
        }
        // From here on every predicate takes one argument in parentheses. A misspelled bare word
        // also ends up here and is reported as lacking its argument.
        if (!Take("(")) {
            Fail("no argument to " + word);
            return false;
        }
        const std::string argument = Word();
        if (!Take(")")) {
            Fail("unclosed argument of " + word);
        }
        if (word == "CAN_USE_ABILITY") {
            return Ability(Lookup(kAbilities, argument));
        }
        if (word == "CAN_USE_TRANSFORMATION") {
            const int kind = Lookup(kTransforms, argument);
            // A form counts once its flag is set or the counter of item 28 covers its price. For
            // the bee, 6, that is flag 148 or its cost. The price is read only when the flag is
            // unset, and at() throws if the fake game has none.
            return Flag(142 + kind) || Item(28) >= mGame.transformCosts.at(kind);
        }
        if (word == "GET_CURRENT_TRANSFORMATION") {
            return mGame.transform == Lookup(kTransforms, argument);
        }
        if (word == "CAN_UNLOCK_NOTE_DOOR") {
            // The argument serves twice: "50" is the number of notes needed and also the key of
            // event 22.
            const int notes = std::atoi(argument.c_str());
            return mGame.noteTotal >= notes && Rando_LogicState().events[Lookup(kNoteDoorEvents, argument)].set;
        }
        if (word == "CAN_UNLOCK_WORLD") {
            const auto found = kWorlds.find(argument);
            if (found == kWorlds.end()) {
                Fail("unknown world " + argument);
                return false;
            }
            const World& world = found->second;
            // Pieces in hand and pieces already placed both count towards the cost: with a cost of
            // 5, 3 held and 2 placed are enough, provided the event is set. The lair has flag 0,
            // so only this second way is open to it.
            return (world.flag != 0 && Flag(world.flag)) ||
                   (Item(38) + Placed(world.picture) >= mGame.pictureCosts.at(world.picture) &&
                    Rando_LogicState().events[world.event].set);
        }
        if (word == "CAN_ACCESS") {
            return Rando_LogicState().events[Lookup(kEvents, argument)].set;
        }
        if (word == "CAN_BREAK_OBJECT") {
            const auto found = kBreakers.find(argument);
            if (found == kBreakers.end()) {
                Fail("unknown object " + argument);
                return false;
            }
            bool any = false;
            for (const int ability : found->second) {
                any = any || Ability(ability);
            }
            return any;
        }
        if (word == "CAN_KILL_ENEMY") {
            if (argument == "ACTOR_29B_DRONIEL") {
                return AnyOf({ 0, 18, 11 });
            }
            if (argument == "ACTOR_124_SIR_FROSK") {
                // This enemy needs both abilities together, unlike the one above, where any of
                // three will do.
                return Ability(1) && Ability(9);
            }
            Fail("unknown enemy " + argument);
            return false;
        }
        if (word == "CAN_COLLECT_WIMBITS") {
            const int level = Lookup(kLevels, argument);
            int count = 0;
            for (const RandoCheckState& state : Rando_RunState()) {
                // A wimbit is in hand once collected or where it lies is reachable.
                const bool inHand = state.obtained || Rando_LogicState().checks[state.checkId].reachable;
                // The level is that of the wimbit's source check, not of the check it lies at. One
                // moved from level 2 to level 7 still counts for level 2.
                if (state.itemId >= 3 && state.itemId <= 7 && Rando_GetCheck(state.sourceCheckId).level == level &&
                    inHand) {
                    count++;
                }
            }
            // Only entries in the run state are counted, so all five of the level's wimbits must
            // be listed there.
            return count == 5;
        }
        Fail("unknown predicate " + word);
        return false;
    }

    // An unknown name yields 0 so that parsing can go on; the failure recorded on the way still
    // forces the final answer to false.
    int Lookup(const std::map<std::string, int>& names, const std::string& name) {
        const auto found = names.find(name);
        if (found == names.end()) {
            Fail("unknown name " + name);
            return 0;
        }
        return found->second;
    }

    bool Ability(int ability) const {
        // The game is const, so find is used where operator[] would insert; a missing entry and a
        // stored 0 both mean the ability isn't there.
        const auto found = mGame.abilities.find(ability);
        return found != mGame.abilities.end() && found->second != 0;
    }

    bool AllOf(std::initializer_list<int> abilities) const {
        for (const int ability : abilities) {
            if (!Ability(ability)) {
                return false;
            }
        }
        return true;
    }

    bool AnyOf(std::initializer_list<int> abilities) const {
        for (const int ability : abilities) {
            if (Ability(ability)) {
                return true;
            }
        }
        return false;
    }

    bool Flag(int flag) const {
        const auto found = mGame.flags.find({ GAME_FLAG_PROGRESS, flag });
        return found != mGame.flags.end() && found->second != 0;
    }

    int Item(int item) const {
        const auto found = mGame.items.find(item);
        return found != mGame.items.end() ? found->second : 0;
    }

    int Placed(int picture) const {
        const auto found = mGame.picturesPlaced.find(picture);
        return found != mGame.picturesPlaced.end() ? found->second : 0;
    }

    void Skip() {
        // Only spaces are skipped; a tab or line break in a text ends up as a failure.
        while (mAt < mText.size() && mText[mAt] == ' ') {
            mAt++;
        }
    }

    bool Take(const std::string& token) {
        Skip();
        // This is a prefix match with no word boundary, which suits the operators and parentheses
        // it is called with. At the end of the text nothing matches and the position stays put.
        if (mText.compare(mAt, token.size(), token) == 0) {
            mAt += token.size();
            return true;
        }
        return false;
    }

    std::string Word() {
        Skip();
        const size_t start = mAt;
        // The cast matters because isalnum is undefined for negative char values. Digits count as
        // part of a word, which lets note door numbers through.
        while (mAt < mText.size() && (std::isalnum(static_cast<unsigned char>(mText[mAt])) || mText[mAt] == '_')) {
            mAt++;
        }
        if (start == mAt) {
            Fail("a word expected");
        }
        return mText.substr(start, mAt - start);
    }

    void Fail(const std::string& why) {
        // Only the first failure is reported, as later ones tend to follow from it. ADD_FAILURE
        // doesn't stop the test, so callers carry on with a false answer.
        if (!failed) {
            ADD_FAILURE() << why << " at " << mAt << " in \"" << mText << "\"";
        }
        failed = true;
    }

    const std::string& mText;
    const qztest::FakeGameServices& mGame;
    size_t mAt = 0;
};

} // namespace

bool EvaluateRuleText(const std::string& text, const qztest::FakeGameServices& game) {
    // The Reader would reject an empty text for want of a word, so the always-true rule has to be
    // answered before it.
    if (text.empty()) {
        return true;
    }
    Reader reader(text, game);
    const bool value = reader.Read();
    return !reader.failed && value;
}
