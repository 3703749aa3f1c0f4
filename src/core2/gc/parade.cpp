// The cast parades: a sequence of map visits, one per cast row, each with a fixed
// camera, the character's name bounced onto the screen and (in the first parade) a
// short dialog; after the last row the game leaves to an ending map and returns to the
// save being played. Game thread; the steps also run from the delayed-call queue.
#include "core2/gc/parade.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/world/cubegrid.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/font/print.h"
#include "core2/state/gamefile.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/section.h"
#include "core2/map/demo.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/warp.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <iterator>

// Works as a state machine in sParade: parade_step makes a transition, parade_update does the work
// of the state on each call, and delayed calls link the two. State 3 waits for the row's map; once
// credits_parade_check_start has set up the visit, the update starts the row and queues state 4,
// which bounces the name in. State 5 holds it, 6 takes it out, and 7 leads to the next row or to
// 8, which leaves. parade_enter remembers the save slot that parade_return_to_save loads again.
#define PARADE_SOURCE "src/core2/gc/parade"

namespace {

// The request flags are consumed by credits_parade_check_start, the running flags last until
// leave().
constexpr int32_t kFlagRunning = 31;
constexpr int32_t kFlagRequested = 32;
constexpr int32_t kFlagFinalRequested = 192;
constexpr int32_t kFlagFinalRunning = 193;

constexpr int32_t kParadeTrack = 142;
constexpr int32_t kFirstCreditText = 4527;
constexpr int32_t kVisitEntrance = 101;
constexpr int32_t kSceneEntranceBase = 90;
constexpr int32_t kVisitPreset = 8;
constexpr int32_t kStartMap = 150;
constexpr int32_t kStartMapFlag = 4;
constexpr int32_t kAfterFirstMap = 148;
constexpr int32_t kAfterFinalAllPiecesMap = 149;
constexpr int32_t kAfterFinalMap = 32;
constexpr int32_t kAllPieces = 100;
constexpr int32_t kPerformerSearch = 20;
// Index of the last kBounce entry; the two must change together.
constexpr int32_t kBounceSteps = 12;

// Behaviour id of "VanillaBehavior" asked here: free every map's saved prop states.
constexpr int32_t kHookFreePropStates = 86;

// Steps added to nameY. They sum to 36, so from -16 the name drops past its goal to 22 and settles
// at 20. Leaving subtracts the entries from index 11 down to 0, and as the last entry is 0 the
// name ends at exactly -16.
constexpr int8_t kBounce[] = { 1, 1, 1, 1, 11, 8, 6, 4, 3, 2, -1, -1, 0 };
constexpr int32_t kPerformers[] = { 889, -1 };

// A cast row packs map (bits 0-7), camera setup (signed, bits 8-15; negative: a
// scripted scene at entrance 90 - camera) and the name's x (signed, bits 16-31); its
// flags byte is the performer.
constexpr ParadeEntry Row(int32_t map, int32_t camera, int32_t nameX, const char* name, int32_t performer = 0) {
    // A negative camera is masked to its low byte and RowCamera restores the sign: Row(1, -3, 20)
    // packs to 0x0014FD01, and 0xFD reads back as -3, which means entrance 93. Map and performer
    // must fit in 0 to 255, the camera in -128 to 127.
    return { static_cast<uint32_t>(map & 0xFF) | (static_cast<uint32_t>(camera & 0xFF) << 8) |
                 (static_cast<uint32_t>(nameX & 0xFFFF) << 16),
             name, static_cast<uint8_t>(performer) };
}

int32_t RowMap(const ParadeEntry* row) {
    return static_cast<int32_t>(row->packed & 0xFF);
}
int32_t RowCamera(const ParadeEntry* row) {
    return static_cast<int8_t>((row->packed >> 8) & 0xFF);
}
int32_t RowNameX(const ParadeEntry* row) {
    return static_cast<int16_t>(row->packed >> 16);
}

// The character names are placeholders of our own.
constexpr ParadeEntry kFirstParade[] = {
    Row(142, 20, 90, "CAST MEMBER 1"),   Row(142, 19, 110, "CAST MEMBER 2"), Row(1, 19, 100, "CAST MEMBER 3"),
    Row(2, 45, 130, "CAST MEMBER 4"),    Row(14, 2, 60, "CAST MEMBER 5"),    Row(2, 47, 125, "CAST MEMBER 6"),
    Row(2, 44, 115, "CAST MEMBER 7"),    Row(2, 43, 110, "CAST MEMBER 8"),   Row(116, 8, 95, "CAST MEMBER 9"),
    Row(7, 34, 50, "CAST MEMBER 10"),    Row(7, 35, 120, "CAST MEMBER 11"),  Row(11, 11, 105, "CAST MEMBER 12"),
    Row(13, 35, 95, "CAST MEMBER 13"),   Row(16, 3, 100, "CAST MEMBER 14"),  Row(17, 8, 115, "CAST MEMBER 15"),
    Row(39, 61, 115, "CAST MEMBER 16"),  Row(39, 62, 110, "CAST MEMBER 17"), Row(18, 57, 100, "CAST MEMBER 18"),
    Row(18, 56, 125, "CAST MEMBER 19"),  Row(22, 4, 35, "CAST MEMBER 20"),   Row(38, 6, 110, "CAST MEMBER 21"),
    Row(44, 3, 115, "CAST MEMBER 22"),   Row(49, 39, 105, "CAST MEMBER 23"), Row(68, 15, 100, "CAST MEMBER 24"),
    Row(70, 12, 125, "CAST MEMBER 25"),  Row(94, 1, 110, "CAST MEMBER 26"),  Row(1, -3, 20, "CAST MEMBER 27"),
};

constexpr ParadeEntry kFinalParade[] = {
    Row(147, 17, 105, "CAST MEMBER 1"),      Row(132, 0, 107, "CAST MEMBER 2"),
    Row(1, 41, 110, "CAST MEMBER 3", 6),     Row(1, 39, 118, "CAST MEMBER 4", 7),
    Row(1, 40, 75, "CAST MEMBER 5", 8),      Row(1, 42, 100, "CAST MEMBER 6"),
    Row(113, 13, 85, "CAST MEMBER 7"),       Row(12, 9, 113, "CAST MEMBER 8"),
    Row(2, 48, 105, "CAST MEMBER 9"),        Row(2, 46, 105, "CAST MEMBER 10"),
    Row(7, 36, 120, "CAST MEMBER 11"),       Row(7, 37, 105, "CAST MEMBER 12"),
    Row(7, 38, 67, "CAST MEMBER 13"),        Row(7, 39, 100, "CAST MEMBER 14"),
    Row(7, 40, 110, "CAST MEMBER 15"),       Row(7, 41, 95, "CAST MEMBER 16"),
    Row(7, 42, 105, "CAST MEMBER 17", 14),   Row(11, 26, 110, "CAST MEMBER 18"),
    Row(11, 27, 60, "CAST MEMBER 19", 1),    Row(11, 28, 70, "CAST MEMBER 20"),
    Row(34, 11, 93, "CAST MEMBER 21"),       Row(13, 36, 100, "CAST MEMBER 22"),
    Row(13, 37, 115, "CAST MEMBER 23"),      Row(13, 38, 90, "CAST MEMBER 24"),
    Row(17, 9, 45, "CAST MEMBER 25"),        Row(65, 5, 105, "CAST MEMBER 26"),
    Row(65, 6, 117, "CAST MEMBER 27"),       Row(65, 7, 110, "CAST MEMBER 28"),
    Row(39, 63, 65, "CAST MEMBER 29", 255),  Row(39, 64, 37, "CAST MEMBER 30", 254),
    Row(39, 65, 100, "CAST MEMBER 31"),      Row(39, 66, 107, "CAST MEMBER 32"),
    Row(18, 58, 120, "CAST MEMBER 33", 253), Row(18, 59, 40, "CAST MEMBER 34"),
    Row(18, 60, 110, "CAST MEMBER 35", 2),   Row(18, 61, 110, "CAST MEMBER 36"),
    Row(18, 62, 113, "CAST MEMBER 37", 3),   Row(19, 3, 90, "CAST MEMBER 38"),
    Row(22, 5, 115, "CAST MEMBER 39"),       Row(28, 5, 90, "CAST MEMBER 40"),
    Row(36, 2, 95, "CAST MEMBER 41"),        Row(40, 1, 32, "CAST MEMBER 42", 4),
    Row(29, 10, 110, "CAST MEMBER 43", 11),  Row(44, 4, 120, "CAST MEMBER 44"),
    Row(27, 40, 118, "CAST MEMBER 45", 12),  Row(27, 41, 117, "CAST MEMBER 46"),
    Row(56, 2, 83, "CAST MEMBER 47", 13),    Row(58, 4, 50, "CAST MEMBER 48"),
    Row(49, 40, 105, "CAST MEMBER 49", 9),   Row(49, 41, 105, "CAST MEMBER 50"),
    Row(60, 5, 50, "CAST MEMBER 51"),        Row(53, 6, 110, "CAST MEMBER 52"),
    Row(68, 16, 87, "CAST MEMBER 53", 10),   Row(69, 20, 85, "CAST MEMBER 54", 5),
    Row(91, 4, 78, "CAST MEMBER 55"),        Row(70, 14, 63, "CAST MEMBER 56"),
    Row(102, 6, 83, "CAST MEMBER 57"),       Row(114, 4, 110, "CAST MEMBER 58"),
};

struct ParadeState {
    uint8_t state;
    uint8_t index;
    uint8_t count;
    int8_t nameY;
    uint8_t bounce;
    uint8_t moving;
    uint8_t final;
    // Counted when the final parade is asked for, since parade_enter resets the game before
    // leave() needs the number.
    uint8_t piecesAtStart;
    const ParadeEntry* row;
    // -1 when no slot was in play; then there is no save to reload.
    int32_t savedSlot = -1;
};

ParadeState sParade;

void delayed_step(uint64_t n) {
    parade_step(static_cast<int32_t>(n));
}

void localize(int32_t kind, int32_t line) {
    // Hands out the addresses of row and count, so a handler can swap the table. It has to keep
    // both in step, as next_row stops by count alone, and it runs before visit() reads the row.
    LocalizeParadeArgs event = { false, kind, &sParade.row, &sParade.count };
    EventSystemCallEvent(PortEventIds::LocalizeParade, &event, PARADE_SOURCE, line,
                         kind == 0 ? PARADE_SOURCE ":205" : PARADE_SOURCE ":217");
}

void visit(bool first) {
    const ParadeEntry* row = sParade.row;
    const int32_t map = RowMap(row);
    const int32_t camera = RowCamera(row);
    music_map_suspend_location();
    // The first visit always counts as a level change and takes the reset variant. Later ones take
    // it only if the level differs, so the second row of the first parade, on map 142 like the
    // first, uses the plain call.
    const bool otherLevel = first || map_level_of(map) != map_level_of(map_current_id());
    if (camera < 0) {
        demo_start_parade(map, kSceneEntranceBase - camera);
    } else {
        gameloop_transition_request(1, kVisitPreset);
        if (otherLevel) {
            gameloop_map_target_set_reset(map, kVisitEntrance);
        } else {
            gameloop_map_target_set(map, kVisitEntrance);
        }
        gameloop_request_set(first ? MODE_REQUEST_PARADE_END : MODE_REQUEST_PLAY);
    }
    sParade.moving = 1;
}

void leave() {
    flags_global_set(kFlagRunning, 0);
    flags_global_set(kFlagFinalRunning, 0);
    gameloop_transition_request(1, kVisitPreset);
    int32_t map = kAfterFirstMap;
    if (sParade.final != 0) {
        // With 100 pieces or more the final parade goes to map 149, with 99 to map 32; the first
        // parade keeps 148.
        map = sParade.piecesAtStart >= kAllPieces ? kAfterFinalAllPiecesMap : kAfterFinalMap;
    }
    gameloop_map_target_set(map, 0);
    gameloop_request_set(MODE_REQUEST_PARADE_BACK);
    music_track_fade_to(kParadeTrack, 0, 1000);
    music_track_release(kParadeTrack);
}

void next_row() {
    sParade.index++;
    sParade.row++;
    // The index is already that of the next row: in a table of 27, leaving row 26 makes it 27 and
    // queues step 8 instead of 3.
    delay_call_1(0.25f, delayed_step, sParade.index >= sParade.count ? 8 : 3);
}

void print_name() {
    const ParadeEntry* row = sParade.row;
    font_print_add_scaled(RowNameX(row), sParade.nameY, -1.2f, row->name);
    ParadeNameDrawArgs event = { false, row->name, sParade.nameY };
    EventSystemCallEvent(PortEventIds::OnParadeNameDraw, &event, PARADE_SOURCE, 289, PARADE_SOURCE ":289");
}

void skip_special_off() {
    dialog_set_skip_in_special_modes(false);
}

void skip_special_on() {
    dialog_set_skip_in_special_modes(true);
}

void parade_dialog_closed(ActorMarker*, int32_t, int8_t) {
    if (sParade.row != nullptr && RowCamera(sParade.row) >= 0) {
        sParade.state = 6;
    }
}

void arrived() {
    const int32_t camera = RowCamera(sParade.row);
    if (sParade.final == 0) {
        // Row 0 uses text 4527, row 26 text 4553; a handler may change the id through the pointer
        // before the dialog is queued.
        int32_t textId = kFirstCreditText + sParade.index;
        ParadeCreditDialogIdArgs event = { false, sParade.index, &textId };
        EventSystemCallEvent(PortEventIds::ParadeCreditDialogId, &event, PARADE_SOURCE, 312, PARADE_SOURCE ":312");
        // Setting off, dialog and setting on share one delay and are queued in this order, so the
        // two setters must stay on either side of the dialog.
        delay_call(1.0f, skip_special_off);
        delay_dialog_start(1.0f, textId, camera < 0 ? 160 : 168, nullptr, nullptr, parade_dialog_closed, nullptr);
        delay_call(1.0f, skip_special_on);
    } else if (camera >= 0) {
        player_lock_push_or_pop(2);
    }
    delay_call_1(1.0f, delayed_step, 4);
    // The state is still 3 for the next second; without this the update would run arrived() again
    // on each call.
    sParade.moving = 1;
}

// Where the row's performer stands: the first placement of the performer actors whose
// parameter is the row's performer, else the static camera's position.
void place_player() {
    Vec3f at;
    // Reads the static camera, so the caller must have applied the row's setup first.
    camera_static_position_get(&at);
    const int32_t performer = sParade.row->flags;
    if (performer > 0) {
        NodeProp* found[kPerformerSearch] = {};
        const int32_t count = cubegrid_collect_nodeprops(kPerformers, found, kPerformerSearch);
        for (int32_t i = 0; i < count && i < kPerformerSearch; i++) {
            if (nodeprop_radius_get(found[i]) == performer) {
                nodeprop_position_to_vec3f(found[i], &at);
                break;
            }
        }
    }
    player_respawn_at(&at);
}

} // namespace

// Does the work of entering step n, then stores n as the state. Steps 1 and 2 start a parade and
// make the first visit themselves, so they store 3 rather than have step 3 visit again. Step 6 has
// no work here and only changes the state.
void parade_step(int32_t n) {
    switch (n) {
        case 1:
            sParade.row = kFirstParade;
            sParade.index = 0;
            sParade.count = static_cast<uint8_t>(std::size(kFirstParade));
            localize(0, 205);
            sParade.final = 0;
            music_track_play_default(kParadeTrack);
            visit(true);
            n = 3;
            break;
        case 2:
            flags_global_set(kFlagFinalRunning, 1);
            sParade.row = kFinalParade;
            sParade.index = 0;
            sParade.count = static_cast<uint8_t>(std::size(kFinalParade));
            sParade.final = 1;
            localize(1, 217);
            music_main_fade_request(0, 5000, 11);
            music_main_release();
            music_track_play_default(kParadeTrack);
            visit(true);
            n = 3;
            break;
        case 3:
            visit(false);
            break;
        case 4:
            sParade.nameY = -16;
            // The update adds 1 before it reads kBounce, and 255 wraps to 0 in a uint8_t, so the
            // first entry is not skipped.
            sParade.bounce = 255;
            break;
        case 5:
            if (sParade.final != 0 && RowCamera(sParade.row) >= 0) {
                delay_call_1(2.0f, delayed_step, 6);
            }
            break;
        case 7:
            next_row();
            break;
        case 8:
            leave();
            break;
        default:
            break;
    }
    sParade.state = static_cast<uint8_t>(n);
}

void credits_parade_start(void) {
    if (!flags_global_get(kFlagRunning)) {
        flags_global_set(kFlagRequested, 1);
        credits_parade_check_start();
    }
}

void credits_parade_force_start(void) {
    if (!flags_global_get(kFlagRunning)) {
        flags_global_set(kFlagRequested, 1);
        flags_global_set(kFlagFinalRequested, 1);
        sParade.piecesAtStart = static_cast<uint8_t>(puzzlepiece_total());
        credits_parade_check_start();
    }
}

// Serves two cases: with a request pending it starts the parade, otherwise it completes a visit by
// clearing moving and setting camera and player. With no parade running it puts the state back to
// 0.
void credits_parade_check_start(void) {
    if (flags_global_get(kFlagRequested)) {
        // Cleared before the step, so the next call goes on to the visit instead of starting over.
        flags_global_set(kFlagRequested, 0);
        flags_global_set(kFlagRunning, 1);
        const bool final = flags_global_get(kFlagFinalRequested);
        flags_global_set(kFlagFinalRequested, 0);
        parade_step(final ? 2 : 1);
        return;
    }
    if (!flags_global_get(kFlagRunning)) {
        sParade.state = 0;
        return;
    }
    gamestate_lock_adjust(0);
    if (sParade.state != 3 || sParade.row == nullptr) {
        return;
    }
    sParade.moving = 0;
    const int32_t camera = RowCamera(sParade.row);
    // For a scripted scene neither the camera nor the player is touched here.
    if (camera >= 0) {
        camera_set_mode(1);
        camera_static_use_setup(camera);
        place_player();
    }
}

void parade_enter(void) {
    // Taken first, so no later reset can disturb the slot to return to.
    sParade.savedSlot = fileselect_state_get();
    level_leave_cleanup(1);
    if (PortEnhancements_VanillaBehavior(kHookFreePropStates, 1)) {
        map_prop_states_free_all();
    }
    map_reset_transient_state();
    gamestate_new_game_reset();
    // Set again after the resets, so the parade goes on whatever they do to the global flags.
    flags_global_set(kFlagRunning, 1);
    if (sParade.final != 0) {
        flags_global_set(kFlagFinalRunning, 1);
    }
}

void parade_return_to_save(void) {
    map_reset_transient_state();
    // The save is loaded over a new game, so nothing from the parade carries over; with no saved
    // slot the new game is what remains.
    gamestate_new_game_reset();
    if (sParade.savedSlot != -1) {
        fileselect_state_set(sParade.savedSlot);
        fileselect_slot_load(sParade.savedSlot);
        gamestate_restore();
    }
}

void parade_update(void) {
    if (map_current_id() == kStartMap && flags_map_get(kStartMapFlag)) {
        // Cleared at once, so the map flag starts the parade a single time.
        flags_map_set(kStartMapFlag, 0);
        if (!flags_global_get(kFlagRunning)) {
            flags_global_set(kFlagRequested, 1);
            flags_global_set(kFlagFinalRequested, 1);
            sParade.piecesAtStart = static_cast<uint8_t>(puzzlepiece_total());
            credits_parade_check_start();
        }
        return;
    }
    if (!flags_global_get(kFlagRunning) || sParade.row == nullptr) {
        return;
    }
    zone_presence_update();
    switch (sParade.state) {
        case 3:
            // Both tests are needed: moving tells that the visit was set up, the map id that this
            // is the row's map and not the one being left.
            if (sParade.moving == 0 && map_current_id() == RowMap(sParade.row)) {
                arrived();
            }
            break;
        case 4:
            // Printed before the move, so the name first shows at -16. Thirteen updates bring
            // bounce from 255 to 12.
            print_name();
            sParade.bounce++;
            sParade.nameY = static_cast<int8_t>(sParade.nameY + kBounce[sParade.bounce]);
            if (sParade.bounce == kBounceSteps) {
                // The final parade opens no dialog whose closing could end state 5, so a timer of
                // 2 seconds queues step 6.
                if (sParade.final != 0 && RowCamera(sParade.row) >= 0) {
                    delay_call_1(2.0f, delayed_step, 6);
                }
                sParade.state = 5;
            }
            break;
        case 5:
            print_name();
            break;
        case 6:
            print_name();
            sParade.bounce--;
            sParade.nameY = static_cast<int8_t>(sParade.nameY - kBounce[sParade.bounce]);
            if (sParade.bounce == 0) {
                parade_step(7);
            }
            break;
        default:
            break;
    }
}

// The way out of state 5 for a scripted scene, which sets no timer and whose closing dialog is
// ignored by parade_dialog_closed.
void parade_set_state6(void) {
    if (sParade.row != nullptr) {
        sParade.state = 6;
    }
}

bool parade_current_is_flagged(void) {
    return sParade.row != nullptr && RowCamera(sParade.row) < 0;
}

// 0 stands both for no row and for a row without a performer.
int32_t parade_current_value(void) {
    return sParade.row != nullptr ? sParade.row->flags : 0;
}

const ParadeEntry* parade_group_table(int32_t group, int32_t* count) {
    // Any group but 0 means the final table. The result is the built-in table, even if a localize
    // handler has swapped the row pointer.
    const bool final = group != 0;
    if (count != nullptr) {
        *count = static_cast<int32_t>(final ? std::size(kFinalParade) : std::size(kFirstParade));
    }
    return final ? kFinalParade : kFirstParade;
}
