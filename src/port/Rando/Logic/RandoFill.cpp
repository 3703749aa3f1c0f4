#include "port/Rando/Logic/RandoFill.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/Logic/RandoPayingOrders.h"
#include "port/Rando/Logic/RandoPayments.h"
#include "port/Rando/Logic/RandoSimulatedGame.h"
#include "port/Rando/Logic/RandoWimbitRewards.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoLessons.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRegion.h"
#include "port/UI/Notification.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kStartRegion = 117;
constexpr int32_t kLairLobbyRegion = 62;
constexpr int32_t kGoalEvent = 20;
constexpr int32_t kMolehillKind = RIK_MOLEHILL;
constexpr int32_t kAnyObject = 1;

constexpr int32_t kTokenObject = 45;
constexpr int32_t kPlinketObject = 70;
constexpr int32_t kNoteObject = 81;
constexpr int32_t kMolehillObject = 300;

constexpr int32_t kNoteCounter = 12;
constexpr int32_t kPlinketCounter = 14;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kTokenCopyCounter = 37;
constexpr int32_t kAllNotes = 900;
constexpr int32_t kFinalDoorPicture = 9;

// What the starting area teaches, in the order the game marks it.
constexpr int32_t kStartAreaAbilities[] = { 15, 4, 12, 11, 0, 10, 7, 8, 5, 3 };

struct ProgressionStep {
    int32_t event;
    int32_t notes;
    int32_t plinkets;
    int32_t tokens;
    std::vector<int32_t> abilities;
    std::vector<int32_t> grantsWhenUnshuffled;
    bool startArea;
};

const std::array<ProgressionStep, 7> kSteps { {
    { 22, 50, 1, 5, { 16, 8, 6 }, { 6, 16, 2 }, true },
    { 23, 180, 8, 0, { 2, 13, 15 }, { 13, 18, 9 }, false },
    { 24, 260, 15, 15, { 14, 5 }, { 14 }, false },
    { 26, 450, 32, 30, { 9 }, { 1, 17 }, false },
    { 27, 640, 54, 50, { 15 }, {}, false },
    { 28, 765, 69, 75, { 2 }, {}, false },
    { 29, 810, 94, 0, { 1 }, {}, false },
} };
constexpr int32_t kLastStep = 6;

struct Placement {
    int32_t objectId;
    int32_t subId;
    int32_t sourceCheckId;
};

enum class CheckFilter { NotMolehill, OnlyMolehill };

std::mt19937 sFillGenerator;
std::string sFailure;
std::array<Placement, kRandoCheckCount> sPlacements {};
std::vector<int32_t> sWimbits;

uint32_t Draw(size_t count) {
    return sFillGenerator() % static_cast<uint32_t>(count);
}

bool ShuffleOptionIsOne(RandoOptionId option) {
    return CVarGetInteger(Rando_GetOption(option).cvar, 0) == 1;
}

bool EvaluateRegion(int32_t id, bool& changed) {
    changed = RandoLogic_EvaluateRegion(id, Rando_LogicState()) || changed;
    return changed;
}

// Draws one of the ids in [0, end) that match, as a draw from the list of them in
// ascending order would; -1 (and no draw) when none does.
template <typename Match> int32_t DrawMatching(int32_t end, Match matches) {
    uint32_t count = 0;
    for (int32_t id = 0; id < end; id++) {
        count += matches(id) ? 1 : 0;
    }
    if (count == 0) {
        return -1;
    }
    uint32_t pick = Draw(count);
    for (int32_t id = 0; id < end; id++) {
        if (matches(id) && pick-- == 0) {
            return id;
        }
    }
    return -1;
}

int32_t PickCheck(CheckFilter filter, bool ignoreReachability) {
    const RandoCheckLogicState* checks = Rando_LogicState().checks.data();
    const bool wantMolehill = filter == CheckFilter::OnlyMolehill;
    return DrawMatching(kRandoCheckCount, [=](int32_t id) {
        const RandoCheckLogicState& check = checks[id];
        return id != 0 && check.inPool && !check.filled && (ignoreReachability || check.reachable) &&
               (Rando_GetCheck(id).kind == kMolehillKind) == wantMolehill;
    });
}

int32_t PickItem(const std::vector<RandoPoolEntry>& pool, int32_t objectId) {
    const RandoPoolEntry* entries = pool.data();
    return DrawMatching(static_cast<int32_t>(pool.size()), [=](int32_t i) {
        return entries[i].sourceCheckId != 0 && (objectId == kAnyObject || entries[i].objectId == objectId);
    });
}

// The candidates of PickCheck and PickItem, in the order they draw from. A run of
// placements with no region evaluated in between draws from them as PickCheck and
// PickItem would, taking out what it places.
std::vector<int32_t> CheckCandidates(CheckFilter filter, bool ignoreReachability) {
    const RandoCheckLogicState* checks = Rando_LogicState().checks.data();
    const bool wantMolehill = filter == CheckFilter::OnlyMolehill;
    std::vector<int32_t> candidates;
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        const RandoCheckLogicState& check = checks[id];
        if (check.inPool && !check.filled && (ignoreReachability || check.reachable) &&
            (Rando_GetCheck(id).kind == kMolehillKind) == wantMolehill) {
            candidates.push_back(id);
        }
    }
    return candidates;
}

std::vector<int32_t> ItemCandidates(const std::vector<RandoPoolEntry>& pool, int32_t objectId) {
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < pool.size(); i++) {
        if (pool[i].sourceCheckId != 0 && (objectId == kAnyObject || pool[i].objectId == objectId)) {
            candidates.push_back(static_cast<int32_t>(i));
        }
    }
    return candidates;
}

// Draws a candidate and takes it out; -1 (and no draw) when none is left.
int32_t TakeDrawn(std::vector<int32_t>& candidates) {
    if (candidates.empty()) {
        return -1;
    }
    const auto at = candidates.begin() + Draw(candidates.size());
    const int32_t taken = *at;
    candidates.erase(at);
    return taken;
}

// Pool indices past one the pool lost move up one place.
void ForgetPoolIndex(std::vector<int32_t>& candidates, int32_t removed) {
    for (int32_t& index : candidates) {
        index -= index > removed ? 1 : 0;
    }
}

// Teaches what the lesson of ability teaches.
void GrantAbility(int32_t ability) {
    for (const int32_t taught : Rando_LessonAbilities(ability)) {
        GameServices_Get()->abilitySet(taught, 1);
    }
}

void PlaceItem(int32_t checkId, int32_t index, RandoFillCounters& counters, std::vector<RandoPoolEntry>& pool) {
    if (checkId < 0 || index < 0) {
        return;
    }
    const RandoPoolEntry entry = pool[index];
    sPlacements[checkId] = { entry.objectId, entry.sourceSubId, entry.sourceCheckId };
    Rando_LogicState().checks[checkId].filled = true;
    switch (entry.objectId) {
        case kTokenObject:
            counters.tokens++;
            break;
        case kPlinketObject:
            counters.plinkets++;
            break;
        case kNoteObject:
            counters.notes++;
            break;
        case kMolehillObject:
            GrantAbility(entry.sourceSubId);
            break;
        default:
            pool.erase(pool.begin() + index);
            return;
    }
    Rando_ApplyCounters(counters);
    pool.erase(pool.begin() + index);
}

bool AbilityKnown(int32_t ability) {
    return GameServices_Get()->abilityKnown(ability) != 0;
}

void ResetAttemptLogic(void) {
    Rando_ResetLogicState();
    RandoLogicState& logic = Rando_LogicState();
    for (const auto& [id, region] : Rando_RegionTable()) {
        if (id >= 0 && id < kRandoRegionCount) {
            logic.regions[id].name = region.name;
        }
    }
}

// Places the plinkets a level's wimbits give: the wimbits of a random level go to
// reachable checks and, when all five landed, one plinket goes to that level's reward
// check, which play hands out once the five are in hand. Answers whether the reward
// plinket was placed.
bool PlaceWimbitLevel(const std::vector<int32_t>& mainChecks, std::vector<RandoPoolEntry>& mainItems,
                      RandoFillCounters& counters) {
    const int32_t chosen = sWimbits[Draw(sWimbits.size())];
    const int32_t level = Rando_GetCheck(chosen).level;
    std::vector<int32_t> sameLevel;
    for (const int32_t wimbit : sWimbits) {
        if (Rando_GetCheck(wimbit).level == level) {
            sameLevel.push_back(wimbit);
        }
    }
    int32_t inReach = 0;
    for (const int32_t wimbit : sameLevel) {
        const int32_t check = PickCheck(CheckFilter::NotMolehill, false);
        const auto found = std::find_if(mainItems.begin(), mainItems.end(),
                                        [wimbit](const RandoPoolEntry& entry) { return entry.sourceCheckId == wimbit; });
        const int32_t index = found == mainItems.end() ? -1 : static_cast<int32_t>(found - mainItems.begin());
        PlaceItem(check, index, counters, mainItems);
        inReach += check >= 0 && index >= 0 ? 1 : 0;
    }
    std::erase_if(sWimbits, [&sameLevel](int32_t id) {
        return std::find(sameLevel.begin(), sameLevel.end(), id) != sameLevel.end();
    });
    if (inReach != kRandoWimbitsPerLevel || Rando_WimbitReward(level) == RC_UNKNOWN) {
        return false;
    }
    int32_t reward = -1;
    const RandoLogicState& logic = Rando_LogicState();
    for (const int32_t id : mainChecks) {
        const RandoCheck& check = Rando_GetCheck(id);
        if (check.kind == RIK_PLINKET && check.subId == level * 10 - 9 && !logic.checks[id].filled) {
            reward = id;
            break;
        }
    }
    const int32_t piece = PickItem(mainItems, kPlinketObject);
    PlaceItem(reward, piece, counters, mainItems);
    return reward >= 0 && piece >= 0;
}

bool WimbitBranchApplies(std::vector<RandoPoolEntry>& mainItems) {
    int32_t open = 0;
    for (const RandoCheckLogicState& check : Rando_LogicState().checks) {
        open += check.reachable && !check.filled ? 1 : 0;
    }
    return open >= 6 && !sWimbits.empty() && PickItem(mainItems, kPlinketObject) >= 0;
}

// Whether the pool's checks the logic reaches with everything learned and paid leave
// room for a piece of every picture and of the final door beside the items that go in
// reach too (the hunt's and the notes): only then do the pieces placed cover double
// health as well. Where the pieces in reach cannot pay it, the finishing search leaves
// it out.
bool HealthCoverable(RandoSimulatedGame& simulation, const std::vector<RandoPoolEntry>& mainItems) {
    const RandoSimulatedWrites writes = simulation.Writes();
    RandoLogicState& logic = Rando_LogicState();
    const RandoLogicState before = logic;
    const GameServices* game = GameServices_Get();
    for (const RandoLoadoutEntry& ability : Rando_LoadoutAbilities()) {
        GrantAbility(ability.id);
    }
    for (const int32_t ability : kStartAreaAbilities) {
        game->abilitySet(ability, 1);
    }
    int32_t pieces = game->pictureCost(kFinalDoorPicture);
    for (const RandoPurchase& purchase : Rando_Purchases()) {
        game->flagSet(GAME_FLAG_PROGRESS, purchase.flag, 1);
        pieces += purchase.currency == RandoCurrency::Pieces ? Rando_PurchaseCost(purchase) : 0;
    }
    game->itemSet(kNoteCounter, kAllNotes);
    game->itemSet(kPlinketCounter, pieces);
    RandoLogic_Walk(logic);
    int32_t room = 0;
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        const RandoCheckLogicState& check = logic.checks[id];
        room += check.inPool && (check.reachable || Rando_IsWimbitReward(id)) &&
                        Rando_GetCheck(id).kind != kMolehillKind
                    ? 1
                    : 0;
    }
    for (const RandoPoolEntry& entry : mainItems) {
        const RandoItemKind kind = Rando_GetCheck(entry.sourceCheckId).kind;
        room -= kind == RIK_SNJ_ITEM || kind == RIK_NOTE ? 1 : 0;
    }
    logic = before;
    simulation.Restore(writes);
    return room >= pieces;
}

// Whether a plinket of the pool can still go to a check in reach.
bool PiecesPlaceable(bool shufflePlinkets, const std::vector<RandoPoolEntry>& mainItems) {
    return shufflePlinkets && !CheckCandidates(CheckFilter::NotMolehill, false).empty() &&
           !ItemCandidates(mainItems, kPlinketObject).empty();
}

// Places items of one object until count reaches target or nothing can be placed.
void PlaceUntil(int32_t& count, int32_t target, int32_t objectId, RandoFillCounters& counters,
                std::vector<RandoPoolEntry>& mainItems, bool& changed) {
    if (count >= target) {
        return;
    }
    std::vector<int32_t> checks = CheckCandidates(CheckFilter::NotMolehill, false);
    std::vector<int32_t> items = ItemCandidates(mainItems, objectId);
    while (count < target) {
        const int32_t check = TakeDrawn(checks);
        const int32_t item = TakeDrawn(items);
        PlaceItem(check, item, counters, mainItems);
        if (check < 0 || item < 0) {
            return;
        }
        ForgetPoolIndex(items, item);
        changed = true;
    }
}

void PlaceRemaining(RandoFillCounters& counters, std::vector<RandoPoolEntry>& pool, CheckFilter filter) {
    std::vector<int32_t> checks = CheckCandidates(filter, true);
    std::vector<int32_t> items = ItemCandidates(pool, kAnyObject);
    while (!pool.empty()) {
        const int32_t check = TakeDrawn(checks);
        const int32_t item = TakeDrawn(items);
        PlaceItem(check, item, counters, pool);
        if (check < 0 || item < 0) {
            return;
        }
        ForgetPoolIndex(items, item);
    }
}

// Puts the hunt's secret items on checks the logic reaches; answers the check whose
// item no reachable check was left for, or RC_UNKNOWN once every one lies in reach.
int32_t PlaceHuntItemsInReach(RandoFillCounters& counters, std::vector<RandoPoolEntry>& pool) {
    std::vector<int32_t> checks = CheckCandidates(CheckFilter::NotMolehill, false);
    while (true) {
        const auto hunted = std::find_if(pool.begin(), pool.end(), [](const RandoPoolEntry& entry) {
            return Rando_GetCheck(entry.sourceCheckId).kind == RIK_SNJ_ITEM;
        });
        if (hunted == pool.end()) {
            return RC_UNKNOWN;
        }
        const int32_t check = TakeDrawn(checks);
        if (check < 0) {
            return hunted->sourceCheckId;
        }
        PlaceItem(check, static_cast<int32_t>(hunted - pool.begin()), counters, pool);
    }
}

// What play hands out at each check: its placement when pooled, else its own item.
RandoHandout Handout() {
    RandoHandout handout {};
    const RandoLogicState& logic = Rando_LogicState();
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        const RandoCheck& own = Rando_GetCheck(id);
        const Placement& placed = sPlacements[id];
        handout[id] = logic.checks[id].inPool ? RandoHandedItem { placed.objectId, placed.subId, placed.sourceCheckId }
                                              : RandoHandedItem { own.objectId, own.subId, id };
    }
    return handout;
}

void RebuildPool(const std::vector<int32_t>& checks, std::vector<RandoPoolEntry>& pool) {
    pool.clear();
    for (const int32_t id : checks) {
        const Placement& placed = sPlacements[id];
        pool.push_back({ placed.sourceCheckId, placed.subId, placed.objectId });
    }
}

// Play hands a level's reward out once its five wimbits are in hand: the tables cannot
// say so while a seed is made, so the reward counts as reachable once five of the
// level's wimbits lie at reachable checks, placed there or left on their own. Answers
// whether a reward became reachable.
bool MarkRewardsInHand() {
    RandoLogicState& logic = Rando_LogicState();
    std::array<int32_t, kRandoLastWimbitLevel + 1> wimbitsInReach {};
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        const RandoCheckLogicState& check = logic.checks[id];
        const int32_t source = !check.inPool ? id : check.filled ? sPlacements[id].sourceCheckId : RC_UNKNOWN;
        const RandoCheck& held = Rando_GetCheck(source);
        if (check.reachable && held.kind == RIK_WIMBIT && held.level >= kRandoFirstWimbitLevel &&
            held.level <= kRandoLastWimbitLevel) {
            wimbitsInReach[held.level]++;
        }
    }
    bool marked = false;
    for (int32_t level = kRandoFirstWimbitLevel; level <= kRandoLastWimbitLevel; level++) {
        const int32_t reward = Rando_WimbitReward(level);
        if (reward != RC_UNKNOWN && wimbitsInReach[level] >= kRandoWimbitsPerLevel && !logic.checks[reward].reachable) {
            logic.checks[reward].reachable = true;
            marked = true;
        }
    }
    return marked;
}

// While an attempt runs, the rules read the fill's counters, a world opens only once its
// picture has been paid and a transformation is usable only once its cost has.
struct AttemptRules {
    AttemptRules() : wasGenerating(RandoLogic_GeneratingSeed()) {
        RandoLogic_SetGeneratingSeed(true);
        RandoLogic_SetPaidInPlay(true);
    }
    ~AttemptRules() {
        RandoLogic_SetPaidInPlay(false);
        RandoLogic_SetGeneratingSeed(wasGenerating);
    }
    const bool wasGenerating;
    AttemptRules(const AttemptRules&) = delete;
    AttemptRules& operator=(const AttemptRules&) = delete;
};

// Pays what the pieces and tokens in hand buy (RandoPayments.h) and counts it spent;
// answers whether anything was paid.
bool PayInPlay(RandoFillCounters& counters) {
    const int32_t pieces = Rando_PayReachedPictures();
    const int32_t tokens = Rando_PayAffordableTransformations();
    counters.plinketsSpent += pieces;
    counters.tokensSpent += tokens;
    return pieces > 0 || tokens > 0;
}

// Whether notes and tokens are shuffled. Those outside the pools are counted where they lie.
struct Shuffles {
    bool tokens;
    bool notes;
};

// Whether the counts meet the step's. A step's notes and tokens are targets for those the
// fill places; those left where they lie are the player's as he reaches them.
bool StepMet(const ProgressionStep& step, const RandoFillCounters& counts, const Shuffles& shuffles) {
    const auto placedMeet = [](bool shuffled, int32_t count, int32_t target) { return !shuffled || count >= target; };
    return placedMeet(shuffles.notes, counts.notes, step.notes) && counts.plinkets >= step.plinkets &&
           placedMeet(shuffles.tokens, counts.tokens, step.tokens);
}

// The unshuffled items of a kind a player can reach: checks of the kind outside the pools.
int32_t ReachableWhereTheyLie(RandoItemKind kind) {
    const RandoLogicState& logic = Rando_LogicState();
    int32_t count = 0;
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        const RandoCheckLogicState& check = logic.checks[id];
        count += Rando_GetCheck(id).kind == kind && !check.inPool && check.reachable ? 1 : 0;
    }
    return count;
}

// The items of an object placed so far.
int32_t Placed(int32_t objectId) {
    const RandoLogicState& logic = Rando_LogicState();
    int32_t count = 0;
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        count += logic.checks[id].filled && sPlacements[id].objectId == objectId ? 1 : 0;
    }
    return count;
}

// Counts the notes, plinkets and tokens as those placed and those reachable where they
// lie: a kind's checks play does not find stay out of its shuffle. Plinkets count at
// least plinketFloor.
void CountWhereTheyLie(RandoFillCounters& counters, int32_t plinketFloor) {
    counters.notes = Placed(kNoteObject) + ReachableWhereTheyLie(RIK_NOTE);
    counters.plinkets = std::max(plinketFloor, Placed(kPlinketObject) + ReachableWhereTheyLie(RIK_PLINKET));
    counters.tokens = Placed(kTokenObject) + ReachableWhereTheyLie(RIK_ZORBLE_TOKEN);
    Rando_ApplyCounters(counters);
}

// The tokens beyond those in hand that every transformation for sale and not yet paid
// would cost together: what a player needs for each whichever he buys first.
int32_t TokensShortOfFormsForSale(const RandoFillCounters& counters) {
    int32_t cost = 0;
    for (const RandoPurchase& purchase : Rando_Purchases()) {
        if (purchase.currency == RandoCurrency::Tokens && !Rando_IsBought(purchase) && Rando_FormForSale(purchase)) {
            cost += Rando_PurchaseCost(purchase);
        }
    }
    return std::max(0, cost - (counters.tokens - counters.tokensSpent));
}

const char* AbilityName(int32_t ability) {
    for (const RandoLoadoutEntry& entry : Rando_LoadoutAbilities()) {
        if (entry.id == ability) {
            return entry.displayName;
        }
    }
    return "?";
}

// What the stalled step still lacks, in one line.
std::string StallReason(const ProgressionStep& step, const RandoFillCounters& counts, const Shuffles& shuffles) {
    std::vector<std::string> lacking;
    for (const int32_t ability : step.abilities) {
        if (!AbilityKnown(ability)) {
            lacking.push_back(std::string(AbilityName(ability)) + " not learned");
        }
    }
    const auto shortOf = [&lacking](bool placed, int32_t count, int32_t target, const char* what) {
        if (placed && count < target) {
            lacking.push_back(std::to_string(count) + " of " + std::to_string(target) + " " + what + " placed");
        }
    };
    shortOf(true, counts.plinkets, step.plinkets, "plinkets");
    shortOf(shuffles.notes, counts.notes, step.notes, "notes");
    shortOf(shuffles.tokens, counts.tokens, step.tokens, "zorble tokens");
    if (!Rando_LogicState().events[step.event].set) {
        lacking.push_back("the door not reached");
    }
    std::string reason = "the placement stalled short of the note door of " + std::to_string(step.notes) + " notes";
    for (size_t i = 0; i < lacking.size(); i++) {
        reason += (i == 0 ? ": " : ", ") + lacking[i];
    }
    return reason;
}

void GrantStepAbilities(const ProgressionStep& step) {
    if (step.startArea) {
        for (const int32_t ability : kStartAreaAbilities) {
            GameServices_Get()->abilitySet(ability, 1);
        }
    }
    for (const int32_t ability : step.grantsWhenUnshuffled) {
        GrantAbility(ability);
    }
    for (const int32_t ability : step.abilities) {
        GrantAbility(ability);
    }
}

} // namespace

void Rando_ApplyCounters(const RandoFillCounters& counters) {
    const GameServices* game = GameServices_Get();
    game->itemSet(kNoteCounter, counters.notes);
    game->itemSet(kPlinketCounter, counters.plinkets - counters.plinketsSpent);
    game->itemSet(kTokenCounter, counters.tokens - counters.tokensSpent);
    game->itemSet(kTokenCopyCounter, counters.tokens - counters.tokensSpent);
}

const std::string& Rando_FillFailure(void) {
    return sFailure;
}

void Rando_SeedFillGenerator(uint32_t seedId) {
    sFillGenerator.seed(seedId);
}

namespace Rando::Logic {

bool GenerateGlitchlessLogicPool(std::vector<int32_t>& mainChecks, std::vector<RandoPoolEntry>& mainItems,
                                 std::vector<int32_t>& molehillChecks, std::vector<RandoPoolEntry>& molehillItems) {
    RandoSimulatedGame simulation;
    const AttemptRules attemptRules;
    sPlacements.fill({});
    RandoFillCounters counters {};
    sWimbits.clear();
    if (ShuffleOptionIsOne(RO_SHUFFLE_WIMBITS)) {
        for (const int32_t id : mainChecks) {
            if (Rando_GetCheck(id).kind == RIK_WIMBIT) {
                sWimbits.push_back(id);
            }
        }
    }
    ResetAttemptLogic();
    std::array<bool, kSteps.size()> stepDone {};
    bool stalled = false;
    int32_t lastStalledStep = -1;

    RandoLogicState& logic = Rando_LogicState();
    for (const int32_t id : mainChecks) {
        logic.checks[id].inPool = true;
    }
    for (const int32_t id : molehillChecks) {
        logic.checks[id].inPool = true;
    }
    logic.regions[kStartRegion].reached = true;

    Rando_ApplyLoadout();
    bool unused = false;
    for (const RandoLoadoutEntry& ability : Rando_LoadoutAbilities()) {
        if (CVarGetInteger(ability.cvar, 0) == 0) {
            continue;
        }
        const int32_t check = Rando_GetCheckForMolehill(ability.id);
        const auto found = std::find(molehillChecks.begin(), molehillChecks.end(), check);
        if (found == molehillChecks.end()) {
            continue;
        }
        // The molehill keeps its own lesson: what that teaches beside the loadout's
        // ability is taught in the start area, open from the start.
        molehillChecks.erase(found);
        logic.checks[check].inPool = false;
        GrantAbility(ability.id);
        const auto item = std::find_if(molehillItems.begin(), molehillItems.end(),
                                       [&ability](const RandoPoolEntry& entry) { return entry.sourceSubId == ability.id; });
        if (item != molehillItems.end()) {
            molehillItems.erase(item);
        }
        EvaluateRegion(kStartRegion, unused);
    }
    EvaluateRegion(kStartRegion, unused);

    const bool shufflePlinkets = ShuffleOptionIsOne(RO_SHUFFLE_PLINKETS);
    const bool coverHealth = shufflePlinkets && HealthCoverable(simulation, mainItems);
    const Shuffles shuffles { ShuffleOptionIsOne(RO_SHUFFLE_ZORBLE_TOKENS),
                              ShuffleOptionIsOne(RO_SHUFFLE_MUSIC_NOTES) };
    const bool shuffleMolehills = ShuffleOptionIsOne(RO_SHUFFLE_MOLEHILLS);
    int32_t step = 0;
    // Plinkets left where they lie count as the steps reached list at least: a level's
    // reward comes with wimbits the fill places only once the goal is in reach.
    int32_t plinketFloor = 0;
    while (true) {
        bool changed = false;
        for (int32_t region = kRandoFirstRegion; region <= kRandoLastRegion; region++) {
            if (!logic.regions[region].reached) {
                continue;
            }
            EvaluateRegion(region, changed);
            if (region == kLairLobbyRegion && counters.plinkets == 0 && shufflePlinkets) {
                const int32_t check = PickCheck(CheckFilter::NotMolehill, false);
                const int32_t item = PickItem(mainItems, kPlinketObject);
                PlaceItem(check, item, counters, mainItems);
                if (check < 0 || item < 0) {
                    SPDLOG_WARN("[Rando] No checks left for the first plinket");
                    Rando_SetGenerationStatus("No Checks Available for First Plinket");
                } else {
                    changed = true;
                }
            }
        }
        changed = MarkRewardsInHand() || changed;
        CountWhereTheyLie(counters, plinketFloor);
        // Podiums are paid once the reach is settled: a player sees every podium in
        // reach at once, and may pay any of them first.
        changed = changed || PayInPlay(counters);
        // At the goal the pieces in reach cover every podium too, as far as pieces can
        // still be placed in reach.
        if (logic.events[kGoalEvent].set &&
            (Rando_PiecesShortOfPodiumsInView(coverHealth) == 0 || !PiecesPlaceable(shufflePlinkets, mainItems))) {
            break;
        }

        const ProgressionStep& current = kSteps[step];
        if (shuffleMolehills) {
            size_t learned = 0;
            for (const int32_t ability : current.abilities) {
                if (AbilityKnown(ability)) {
                    learned++;
                    continue;
                }
                for (size_t k = 0; k < molehillItems.size(); k++) {
                    if (molehillItems[k].sourceSubId != ability) {
                        continue;
                    }
                    const int32_t check = PickCheck(CheckFilter::OnlyMolehill, false);
                    PlaceItem(check, static_cast<int32_t>(k), counters, molehillItems);
                    if (check >= 0) {
                        learned++;
                        changed = true;
                    }
                }
            }
            stepDone[step] = stepDone[step] || learned == current.abilities.size();
        } else {
            GrantStepAbilities(current);
            stepDone[step] = true;
        }

        // Once its door is reached a step's counts are placed; and at any time enough
        // pieces for every podium in view and tokens for every transformation for sale,
        // whichever the player pays first.
        const bool doorReached = logic.events[current.event].set;
        if (shufflePlinkets) {
            // A level's reward piece, which waits for its five wimbits, goes only while no
            // podium in view lacks any.
            const int32_t wanted = std::max(doorReached ? current.plinkets : 0,
                                            counters.plinkets + Rando_PiecesShortOfPodiumsInView(coverHealth));
            while (counters.plinkets < wanted) {
                const uint32_t roll = Draw(100);
                if (roll >= 45 && Rando_PiecesShortOfPodiumsInView(coverHealth) == 0 && WimbitBranchApplies(mainItems)) {
                    if (PlaceWimbitLevel(mainChecks, mainItems, counters)) {
                        changed = true;
                    }
                    continue;
                }
                const int32_t check = PickCheck(CheckFilter::NotMolehill, false);
                const int32_t item = PickItem(mainItems, kPlinketObject);
                PlaceItem(check, item, counters, mainItems);
                if (check < 0 || item < 0) {
                    break;
                }
                changed = true;
            }
        }
        if (!shufflePlinkets && doorReached && plinketFloor < current.plinkets) {
            plinketFloor = current.plinkets;
            CountWhereTheyLie(counters, plinketFloor);
            changed = true;
        }
        if (shuffles.tokens) {
            PlaceUntil(counters.tokens,
                       std::max(doorReached ? current.tokens : 0, counters.tokens + TokensShortOfFormsForSale(counters)),
                       kTokenObject, counters, mainItems, changed);
        }
        if (shuffles.notes && doorReached) {
            PlaceUntil(counters.notes, current.notes, kNoteObject, counters, mainItems, changed);
        }

        if (StepMet(current, counters, shuffles)) {
            stepDone[step] = true;
            if (step != kLastStep) {
                step++;
            }
        }
        if (changed) {
            continue;
        }

        if (!stalled) {
            stalled = true;
            for (size_t k = 0; k < molehillItems.size(); k++) {
                if (AbilityKnown(molehillItems[k].sourceSubId)) {
                    continue;
                }
                const int32_t check = PickCheck(CheckFilter::OnlyMolehill, false);
                PlaceItem(check, static_cast<int32_t>(k), counters, molehillItems);
                if (check >= 0) {
                    stalled = false;
                    // The walk goes on from the second entry.
                    k = 0;
                }
            }
            continue;
        }
        // Stalled on tokens: place those the transformations for sale lack.
        if (shuffles.tokens) {
            bool placed = false;
            PlaceUntil(counters.tokens, counters.tokens + TokensShortOfFormsForSale(counters), kTokenObject, counters,
                       mainItems, placed);
            if (placed) {
                continue;
            }
        }
        if (step != lastStalledStep) {
            lastStalledStep = step;
            continue;
        }
        sFailure = StallReason(current, counters, shuffles);
        SPDLOG_DEBUG("[Rando] Glitchless placement stalled at progression step {}: {}", step, sFailure);
        Rando_SetGenerationStatus("Seed Failed to Generate");
        return false;
    }

    PlaceRemaining(counters, molehillItems, CheckFilter::OnlyMolehill);
    // The goal stops the sweep midway: the hunt's items may go wherever the logic reaches
    // by the time the player faces it.
    RandoLogic_Walk(logic);
    if (const int32_t unplaced = PlaceHuntItemsInReach(counters, mainItems); unplaced != RC_UNKNOWN) {
        sFailure = std::string("the hunt item of ") + Rando_GetCheck(unplaced).name + " had no check in reach left";
        SPDLOG_DEBUG("[Rando] Glitchless placement failed: {}", sFailure);
        Rando_SetGenerationStatus("Seed Failed to Generate");
        return false;
    }
    PlaceRemaining(counters, mainItems, CheckFilter::NotMolehill);
    if (!Rando_SearchPayingOrders(simulation, Handout()).finishable) {
        sFailure = "the placement cannot be finished in every order the pictures can be paid in";
        SPDLOG_DEBUG("[Rando] Glitchless placement cannot be finished in every paying order");
        Rando_SetGenerationStatus("Seed Failed to Generate");
        return false;
    }
    RebuildPool(mainChecks, mainItems);
    RebuildPool(molehillChecks, molehillItems);
    Rando_SetGenerationStatus("Generation Complete");
    Notification::Options done {};
    done.prefixColor = ImVec4(0.5f, 0.5f, 1.0f, 1.0f);
    done.message = "Seed Generation completed!";
    done.messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f);
    done.suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f);
    Notification::Emit(done);
    return true;
}

} // namespace Rando::Logic

void Rando_RefreshReachability(void) {
    RandoLogicState& logic = Rando_LogicState();
    for (RandoRegionState& region : logic.regions) {
        region.reached = false;
    }
    for (RandoEventState& event : logic.events) {
        event.set = false;
    }
    for (RandoCheckLogicState& check : logic.checks) {
        check.reachable = false;
    }
    const int32_t map = GameServices_Get()->currentMap();
    for (const auto& [id, region] : Rando_RegionTable()) {
        if (region.map == map && id >= 0 && id < kRandoRegionCount) {
            logic.regions[id].reached = true;
        }
    }
    if (CVarGetInteger("gRandoSettings.GeneratingSeed", 0) != 0) {
        logic.regions[kStartRegion].reached = true;
    }
    RandoLogic_Walk(logic);
}
