// The port's events: the names in their fixed order, the ids that order gives, and
// raising events with nobody or several listeners on them.
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/NullPortHooks.h"

#include "corran/events/EventSystem.h"
#include "libquillon/bridge/eventbridge.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace port_events_test {

namespace {

// The registration order, written out here apart from the table it checks.
const std::array<const char*, PORT_EVENT_COUNT> kExpectedOrder = {
    "GameFrameUpdate",
    "FrameDrawEnd",
    "OnControllerUpdate",
    "VanillaBehavior",
    "OnMapLoad",
    "OnMapLoaded",
    "OnMapLoadStub",
    "OnDialogLoaded",
    "OnDialogUpdate",
    "OnModelLoad",
    "OnModelDisplayListLoad",
    "OnModelBinBuilt",
    "OnModelDraw",
    "ViewportFrustumUpdate",
    "CameraRotationAuthored",
    "MapModelXluScale",
    "OnTransitionModelScale",
    "OnTransitionStateUpdate",
    "DrawDistanceCubeWidth",
    "CubeDrawRange",
    "MapUnderwaterTint",
    "OnActorTick",
    "OnPropTick",
    "OnSpritePropTick",
    "LocalizeUiString",
    "OnFileSelectInfoBuild",
    "LocalizeFileSelectPrompt",
    "OnFileSelectLanguageRefresh",
    "OnFileSelectPortrait",
    "LocalizeParade",
    "ParadeCreditDialogId",
    "PresentDialogId",
    "ResolveBoldFontSlot",
    "OnParadeNameDraw",
    "OnWimbitHeadDraw",
    "ResolveSpriteHdPath",
    "ResolveAnimTextureHd",
    "OnBoldFontLetterBuilt",
    "ResolveBoldFontHd",
    "OnBoldFontReset",
    "OnWorldDraw",
    "OnPlayerDraw",
    "OnHudDraw",
    "OnBeakSwimVelocitySet",
    "OnTundryRaceSetSpeed",
    "OnMrDraspSetSpeed",
    "OnWexerQuimbleDialog",
    "OnQuizStateChange",
    "OnQuizUpdate",
    "OnLairRelease",
    "OnRollInit",
    "OnRollUpdate",
    "OnGeoCull",
    "OnJelvyWimbitnatorComplete",
    "OnIntroCutsceneCheck",
    "OnMiscCutscenesCheck",
    "OnDusklePlinketCollect",
    "OnJigsawPodiumInput",
    "OnZorbleTokenUpdate",
    "OnZorbleTokenIdResolve",
    "OnNametagDraw",
    "OnPlayerAnimChange",
    "OnPlayerAnimReset",
    "OnPlayerAnimSubRangeChange",
    "OnPlayerTransformChange",
    "OnWaterPyramidTimer",
    "OnDraspHoleStateChange",
    "OnDraspGameStateChange",
    "OnGameFlagSet",
    "OnItemCountChanged",
    "OnCollectibleCollected",
    "OnConsumableCollected",
    "OnCarryThrow",
    "OnAbilityLearned",
    "OnPlinketSpawned",
    "OnHoneycombDropSpawn",
    "OnTimedPlinketExpired",
    "OnPlayerDeath",
    "OnGameFileErase",
    "OnGameLoad",
    "OnGameSave",
    "OnGameErase",
    "OnDorrelsBonusComplete",
    "OnSaveFileLoad",
    "OnSaveFileSave",
    "OnSaveClear",
    "OnPropInit",
    "OnWarpResolveDest",
    "OnNewGame",
    "OnGameStart",
    "EggHeadSpawn",
    "OnActorDestroy",
    "OnLevelReset",
    "OnCheckQuendleMountainAbilities",
    "OnReset",
    "SetAnimSpeedMult",
    "OnActorUpdate",
    "InitRandoEvents",
    "OnLoadFileSelect",
    "OnSaveLoad",
    "OnWarpDispatch",
    "OnActorSpawn",
    "OnLoadActorSaveState",
    "OnSaveActorSaveState",
    "OnActorCollision",
    "OnFindActorFromActorId",
    "OnFindActorMarkerFromPlinketId",
    "OnFindClosestActorFromActorId",
    "OnSetPlinketList",
    "OnGetLevelSpecificFlag",
    "OnIsPlinketScoreCollected",
    "OnIsPlinketScoreSpawned",
    "SetRandoInfFlag",
    "OnRandoCheckObtained",
    "OnIsHoneycombScoreCollected",
    "ClearBundleDespawnQueue",
    "OnIsZorbleTokenScoreCollected",
    "OnSnJItemState",
};

// Checks the port's event table against the event system of a live context. The fixture supplies a
// context in which the events are already registered, so the tests read ids from the PortEventIds
// globals, or through the table's pointers, and use them to add listeners and call events. One
// test takes the registration back first, and another leaves the fixture out because it needs a
// process without a context. The list of calls outlives a single test, so the test that uses it
// clears it before registering anything.
class PortEventsTest : public qztest::NullPortHooksTest {};

TEST_F(PortEventsTest, TheNamesAreRegisteredInTheirFixedOrder) {
    const PortEventEntry* table = PortEvents_Table();
    const auto snapshot = mContext.Get()->GetEventSystem()->CopyEvents();
    // The size has to match before the loop starts, since snapshot.at(k) below would throw for an
    // id that was never registered. It also catches an event registered beyond the table.
    ASSERT_EQ(snapshot.size(), static_cast<size_t>(PORT_EVENT_COUNT));
    for (int32_t k = 0; k < PORT_EVENT_COUNT; k++) {
        SCOPED_TRACE(kExpectedOrder[k]);
        EXPECT_STREQ(table[k].name, kExpectedOrder[k]);
        // The table holds a pointer to each id's global, so this reads the value that registration
        // stored there. Ids count from 0: the first name gets 0 and the fourth, VanillaBehavior,
        // gets 3.
        EXPECT_EQ(*table[k].id, k) << "the id is the registration number minus one";
        EXPECT_STREQ(snapshot.at(k).name, kExpectedOrder[k]) << "registered exactly as written";
    }
}

// Pins a few ids as plain numbers, apart from any loop over the table. Inserting a name in the
// middle shifts each id after it: one new entry ahead of OnGameFlagSet would turn its 68 into 69.
// The 117 of the last name goes with 118 events in all.
TEST_F(PortEventsTest, TheIdsOfTheMarkedEventsFollowFromTheOrder) {
    struct Case {
        EventID id;
        EventID expected;
    };
    for (const Case& c : {
             Case { PortEventIds::GameFrameUpdate, 0 },
             Case { PortEventIds::VanillaBehavior, 3 },
             Case { PortEventIds::OnGameFlagSet, 68 },
             Case { PortEventIds::OnSnJItemState, 117 },
         }) {
        EXPECT_EQ(c.id, c.expected);
    }
}

TEST_F(PortEventsTest, EveryEventHasAGlobalOfItsOwn) {
    const PortEventEntry* table = PortEvents_Table();
    for (int32_t k = 0; k < PORT_EVENT_COUNT; k++) {
        // Starting at k + 1 compares each pair once and never an entry with itself. The pointers
        // are compared, not the ids behind them: two entries sharing one global would overwrite
        // each other's id at registration.
        for (int32_t other = k + 1; other < PORT_EVENT_COUNT; other++) {
            EXPECT_NE(table[k].id, table[other].id) << table[k].name << " and " << table[other].name;
        }
    }
}

// Leaves a visible mark in the caller's record, so a flag that is still false after a call shows
// that this listener did not run.
void SetHandled(void* record) {
    static_cast<PortEventArgs*>(record)->handled = true;
}

TEST_F(PortEventsTest, BeforeRegistrationNoEventReachesAListener) {
    // Undoes the registration made for the fixture, which puts the id globals back to
    // EVENT_ID_NONE, as the loop below confirms.
    qztest::ForgetPortEvents();
    const PortEventEntry* table = PortEvents_Table();
    for (int32_t k = 0; k < PORT_EVENT_COUNT; k++) {
        EXPECT_EQ(*table[k].id, EVENT_ID_NONE) << table[k].name;
    }
    // Adding a listener under EVENT_ID_NONE throws, whereas calling the event with the same id
    // just below returns quietly and leaves the record alone.
    EXPECT_THROW(
        EventSystemRegisterListener(PortEventIds::OnPropTick, SetHandled, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__),
        std::runtime_error);
    PortEventArgs args = {};
    EventSystemCallEvent(PortEventIds::OnPropTick, &args, __FILE__, __LINE__, "test");
    EXPECT_FALSE(args.handled);
}

// A plain TEST, because the fixture would create the context that has to be absent here.
TEST(PortEventsWithoutContext, EveryIdStaysUnregistered) {
    // The rest means something only without a context, so a leftover one stops the test at this
    // point.
    ASSERT_EQ(Corran::Context::GetInstance(), nullptr);
    // With no event system to register with, the call has to return normally and leave the ids at
    // EVENT_ID_NONE. The first and last names stand for the whole table.
    PortEnhancements_RegisterEventNames();
    EXPECT_EQ(PortEventIds::GameFrameUpdate, EVENT_ID_NONE);
    EXPECT_EQ(PortEventIds::OnSnJItemState, EVENT_ID_NONE);
}

TEST_F(PortEventsTest, AnEventNobodyHearsChangesNothing) {
    float scale = 0.5f;
    // The record carries a pointer to scale, so a listener could change the caller's variable
    // through it. That is why both the flag and the variable are checked after the call.
    MapModelXluScaleArgs args = { false, 7, &scale };
    EventSystemCallEvent(PortEventIds::MapModelXluScale, &args, __FILE__, __LINE__, "test");
    EXPECT_FALSE(args.handled);
    EXPECT_EQ(scale, 0.5f);
}

// Lives outside the test because the listeners are lambdas without captures and can reach only
// variables of static storage.
std::vector<std::string> sCalls;

TEST_F(PortEventsTest, EqualPrioritiesRunNewestFirstAndHighPriorityLast) {
    sCalls.clear();
    // Registered first but expected last. The two normal listeners follow as "older" and "newer",
    // and the call yields newer, older, high: the later of two equals runs first, and the high
    // priority comes after both.
    EventSystemRegisterListener(
        PortEventIds::OnPropTick, [](void*) { sCalls.push_back("high"); }, EVENT_PRIORITY_HIGH, __FILE__, __LINE__);
    EventSystemRegisterListener(
        PortEventIds::OnPropTick, [](void*) { sCalls.push_back("older"); }, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    EventSystemRegisterListener(
        PortEventIds::OnPropTick, [](void*) { sCalls.push_back("newer"); }, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    PropTickArgs args = {};
    EventSystemCallEvent(PortEventIds::OnPropTick, &args, __FILE__, __LINE__, "test");
    EXPECT_EQ(sCalls, (std::vector<std::string> { "newer", "older", "high" }));
}

} // namespace

}  // namespace port_events_test
