/*
 * Puts the game's world state into a known condition before a test and takes the event context
 * down afterwards. SetUp creates the context, registers the port events and attaches two
 * listeners, then runs the game's own reset calls. While a test runs, the listeners append each
 * flag or item event they receive to two static vectors, which the test can compare with what it
 * expects.
 */
#include "support/GameStateFixture.h"

#include "core1/stopnjubb.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/hud/honeycombscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"
#include "core2/state/savedata.h"
#include "corran/Context.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/NullPortHooks.h"

namespace qztest {

std::vector<FlagEventCopy> GameStateTest::sFlagEvents;
std::vector<ItemEventCopy> GameStateTest::sItemEvents;

namespace {

// Copies the fields out, so a test holds no pointer into the event record. An event that arrives
// already handled fails the test but is still recorded.
void RecordFlagEvent(void* record) {
    const auto* event = static_cast<FlagChangedEvent*>(record);
    EXPECT_FALSE(event->handled);
    GameStateTest::sFlagEvents.push_back({ event->flagKind, event->index, event->value, event->count });
}

void RecordItemEvent(void* record) {
    const auto* event = static_cast<ItemCountChangedEvent*>(record);
    GameStateTest::sItemEvents.push_back({ event->item, event->value });
}

} // namespace

void GameStateTest::SetUp() {
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json")->InitEventSystem();
    RegisterPortEvents();
    EventSystemRegisterListener(PortEventIds::OnGameFlagSet, RecordFlagEvent, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    EventSystemRegisterListener(PortEventIds::OnItemCountChanged, RecordItemEvent, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);

    flags_progress_clear_all();
    flags_global_clear_all();
    flags_global_backup();
    flags_level_clear();
    flags_map_clear();
    gamestate_reset_all();
    puzzlepiece_clear_all();
    bonuspiece_clear_all();
    secretitem_apply_pending();
    secretitem_word_set(0);
    gamestate_refill_arm();
    gamestate_lock_clear();
    rand_seed_reset();
    savedata_layout_init();
    // Cleared last because the listeners are already attached during the resets above, and because
    // these static vectors outlive each fixture object.
    sFlagEvents.clear();
    sItemEvents.clear();
}

void GameStateTest::TearDown() {
    Corran::Context::DestroyInstance();
    ForgetPortEvents();
}

} // namespace qztest
