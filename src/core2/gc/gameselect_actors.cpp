// The game select screen's three slot actors: the screen's set-up, each slot's states
// (idle, selected, chosen, erase question, started), the boxes, the camera and the
// room's sounds; and the room prop that wakes when the player comes near.
#include "core2/gc/fileselect.h"
#include "core2/gc/gameselect.h"
#include "core2/gc/gameselect_internal.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_blink.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/dorrelsbonus.h"
#include "core2/ch/sharedkinds.h"
#include "core2/dialog/binload.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamefile.h"
#include "core2/state/gamestate.h"
#include "core2/state/gameloop.h"
#include "core2/gc/zoombox.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/warp.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/util/rand.h"
#include "core2/state/savedata.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/SaveEnhancements.h"
#include "port/OS/OSVI.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/Shared/Storybook.h"

#include <string>

namespace {

// Three actors, one per slot, share the state in gGameSelect, and the actor whose slot equals
// currentSlot does nearly all the work of a frame. Slot 0's actor also owns the screen: its update
// sets everything up on the first run and advances both boxes, its draw shows them, and freeing
// its marker tears them down. The current actor reads the pad, moves through its states, refreshes
// the prompt and steers the camera, while the others stay idle. A choice plays an animation to its
// end, and then StartGame loads the slot and asks for a warp or a map change.
constexpr const char* kSource = "src/core2/gameSelect";
constexpr int32_t kFirstSlotMarkerKind = 228;
constexpr int32_t kCompanionIdOffset = 180;
// Large enough to stand for a length that is not reached in play.
constexpr float kEndless = 9e9f;

constexpr int32_t kRoomTrack = 115;
constexpr int32_t kRefusalTrack = 44;
constexpr int32_t kErasedTrack = 43;
constexpr int32_t kLoopSound = 299;
constexpr int32_t kNewGameMap = 133;
constexpr int32_t kLairWarp = 3;
constexpr int32_t kStartWarp = 1;
constexpr int32_t kSpecialChoiceFlag = 53;
constexpr int32_t kLairVisitedFlag = 189;
constexpr float kPromptRefreshSeconds = 20.0f;
constexpr float kStartDelay = 0.25f;

constexpr int32_t kHookStartGame = 109;
constexpr int32_t kHookNewGame = 108;

// Notice of the prompt box: its page is typed and shown.
constexpr int32_t kPromptShown = ZOOMBOX_NOTICE_PAGE_SHOWN;

// Per state (1 idle to 5 erase question; 6, started, keeps what plays).
constexpr ActorStateAnim kSlotAnims[GAMESELECT_SLOTS][GAMESELECT_STARTED + 1] = {
    { { 0, 0.0f }, { 589, kEndless }, { 589, 2.0f }, { 590, 1.0f }, { 591, 0.6f }, { 589, 2.0f }, { 0, 0.0f } },
    { { 0, 0.0f }, { 592, kEndless }, { 592, 4.5f }, { 593, 1.0f }, { 594, 0.67f }, { 592, 4.5f }, { 0, 0.0f } },
    { { 0, 0.0f }, { 586, kEndless }, { 586, 1.0f }, { 587, 1.0f }, { 588, 1.0f }, { 586, 1.0f }, { 0, 0.0f } },
};

// Where the camera stands for each slot and the point it looks at.
constexpr Vec3f kCameraPositions[GAMESELECT_SLOTS] = {
    { -320.0f, 340.0f, 350.0f }, { 110.0f, 340.0f, 110.0f }, { -413.33f, 353.33f, -234.31f }
};
// Indexed by slot like the positions above; MoveCamera uses both tables with the same pair of
// slots.
constexpr Vec3f kCameraLookAts[GAMESELECT_SLOTS] = {
    { -435.0f, 278.0f, -159.0f }, { 444.64f, 216.0f, -356.59f }, { 55.0f, 191.82f, -905.97f }
};
// Nodes of the room's model that stand for the positions once the room was seen.
constexpr int32_t kCameraNodes[GAMESELECT_SLOTS] = { 5, 6, 7 };

// Handlers answer by writing into args, which callers read as soon as this returns. The location
// text is a local string and dies on return. The line is a fixed number chosen by the caller and
// need not match this file.
template <typename Args>
void Raise(EventID id, Args* args, int32_t line) {
    const std::string location = std::string(kSource) + ":" + std::to_string(line);
    EventSystemCallEvent(id, args, kSource, line, location.c_str());
}

// Marker kinds 228, 229 and 230 give slots 0, 1 and 2. Other kinds give numbers out of range,
// which gameselect_slot_step checks for.
int32_t SlotOf(ActorRecord* actor) {
    return marker_kind_get(actor->marker) - kFirstSlotMarkerKind;
}

bool Seen(const ActorRecord* actor) {
    return (actor->marker->kindWord & MARKER_SEEN) != 0;
}

void PlaySound(int32_t id, int32_t volume) {
    sfx_play_id_pitch_volume(id, 1.0f, volume);
}

// The prompt box anew with the instructions or the erase question, unless the port's
// localisation fills it.
void FillPrompt(int32_t kind, int32_t line) {
    // The box is reset before the event, so a handler that fills it starts from an empty one, and
    // the built-in text is added only when handled is still false.
    ZoomBox* box = gGameSelect.promptBox;
    zoombox_reset(box);
    FileSelectPromptArgs args = { false, kind, box };
    Raise(PortEventIds::LocalizeFileSelectPrompt, &args, line);
    if (args.handled) {
        return;
    }
    if (kind == GAMESELECT_PROMPT_ERASE) {
        zoombox_set_text(box, fileselect_erase_question());
    } else {
        const char* lines[2] = { gGameSelect.promptLines[0], gGameSelect.promptLines[1] };
        zoombox_set_lines(box, 2, lines);
    }
}

void StopLoopSound() {
    if (gGameSelect.loopSound != 0) {
        sfx_source_stop(gGameSelect.loopSound);
        gGameSelect.loopSound = 0;
    }
}

void StartLoopSound() {
    // Zero means that no source is held. Without this test a second call would lose the first
    // source, and StopLoopSound could no longer stop it.
    if (gGameSelect.loopSound != 0) {
        return;
    }
    const int32_t source = sfx_source_new(kLoopSound);
    sfx_source_set_envelope(source, 0.5f, kEndless, 0.5f);
    sfx_source_set_pitch_range(source, 0.9f, 0.9f, 0.0f);
    sfx_source_set_volumes(source, 15000, 15000, 0);
    gGameSelect.loopSound = source;
}

// The room's sounds while a slot waits for a choice.
void Ambience(ActorRecord* actor, int32_t slot) {
    switch (slot) {
        case 0:
            // Tied to the animation's progress, so these two sounds keep time with the movement;
            // the other slots draw a random number each frame, and their rate follows the frame
            // rate.
            if (actor_anim_crossed(actor, 0.1f)) {
                PlaySound(93, 8000);
            }
            if (actor_anim_crossed(actor, 0.7f)) {
                PlaySound(94, 8000);
            }
            break;
        case 1:
            if (rand_unit() < 0.1f) {
                // Picks one of sounds 311 to 313. A draw of 0.5 gives 1.5 and so 312; the cap at 2
                // keeps a draw of exactly 1 from reaching 314.
                const float pick = 3.0f * rand_unit();
                sfx_play_id_pitch_volume(311 + static_cast<int32_t>(pick < 2.0f ? pick : 2.0f), 1.0f, 12000);
            }
            break;
        default:
            if (rand_unit() < 0.03f) {
                sfx_play_id_pitch_volume(1005, 0.7f + 0.3f * rand_unit(), 15000);
            }
            break;
    }
}

// The slot became current: its music and sounds, then its summary.
void EnterSlot(ActorRecord* actor, int32_t slot) {
    // Slot 1 is heard with the room track and the others with the main music; each side fades the
    // other out, so the two do not stay up together.
    if (slot == 1) {
        PlaySound(310, 15000);
        // The function captures nothing; the track travels through the call's own arguments.
        delay_call_2(0.25f, [](uint64_t track, uint64_t) {
            music_track_fade_to(static_cast<int32_t>(track), music_track_default_volume(static_cast<int32_t>(track)),
                                2000);
        }, kRoomTrack, 0);
        music_main_fade(0, 2000);
    } else {
        music_track_fade_to(kRoomTrack, 0, 4000);
        music_main_fade(music_track_default_volume(music_slot_track_get(0)), 2000);
    }
    if (slot == 2) {
        StartLoopSound();
    } else {
        StopLoopSound();
    }
    fileselect_enter(slot);
    actor_state_play(actor, GAMESELECT_SELECTED);
}

// A used slot has one chance in ten of the special animation, which also sets level flag 53, 54 or
// 55 for its slot. An empty slot takes the plain one.
void Choose(ActorRecord* actor, int32_t slot) {
    if (fileselect_slot_used(slot)) {
        if (rand_unit() < 0.1f) {
            switch (slot) {
                case 0:
                    sfx_play_id_pitch_volume(49, 1.0f, 28000);
                    PlaySound(309, 22000);
                    delay_sfx_play(0.4f, 314, 1.0f, 32767);
                    delay_sfx_play(0.9f, 336, 1.0f, 32767);
                    delay_sfx_play(1.0f, 337, 1.0f, 32767);
                    break;
                case 1:
                    delay_sfx_play(0.4f, 49, 1.0f, 28000);
                    delay_sfx_play(0.2f, 14, 1.0f, 28000);
                    PlaySound(45, 22000);
                    break;
                default:
                    delay_sfx_play(0.15f, 50, 1.0f, 28000);
                    sfx_play_id_pitch_volume(1014, 1.0f, 28000);
                    PlaySound(143, 22000);
                    break;
            }
            actor_state_play(actor, GAMESELECT_CHOSEN_SPECIAL);
            flags_level_set(kSpecialChoiceFlag + slot, 1);
        } else {
            PlaySound(1002, 22000);
            actor_state_play(actor, GAMESELECT_CHOSEN);
        }
    } else {
        sfx_play_id_pitch_volume(79, 1.0f, 28000);
        actor_state_play(actor, GAMESELECT_CHOSEN);
    }
    if (slot == 0) {
        actor_blink_mode_set(actor, 2);
    } else if (slot == 1) {
        music_track_fade_to(kRoomTrack, 0, 4000);
    }
    music_main_fade(0, 500);
    // StartGame waits for the animation to stop, which a looping one would not do. Set after the
    // state's animation has been started.
    actor_anim_mode_once(actor);
}

// Must follow fileselect_slot_load, since the abilities and the flag tested here belong to the
// loaded game. A storybook callback replaces both warps; otherwise the lair warp needs every
// ability bit set as well as the lair flag.
void StartExistingGame() {
    if (const StorybookCallback storybook = Storybook_GetContinueCallback()) {
        storybook();
    } else if (ability_learned_mask_get() == ~0u && flags_progress_get(kLairVisitedFlag)) {
        map_warp_resolved(kLairWarp);
    } else {
        map_warp_resolved(kStartWarp);
    }
}

// A plain function without arguments, so that delay_call can take it.
void EnableWorld() {
    gsworld_update_enable(true);
}

// The chosen slot's game starts once its animation has ended.
void StartGame(ActorRecord* actor, int32_t slot) {
    bonus_state_reset();
    fileselect_slot_load(slot);
    // A handler may refuse the start. The slot is already loaded by then, but the actor returns to
    // idle while still current, so the next step enters the slot again and brings back its music
    // and summary.
    if (!PortEnhancements_VanillaBehavior(kHookStartGame, 1, slot)) {
        music_track_play(kRefusalTrack, 22000);
        // Undoes the blink mode that Choose gave slot 0.
        if (slot == 0) {
            actor_blink_mode_set(actor, 1);
        }
        actor_state_play(actor, GAMESELECT_IDLE);
        actor_anim_mode_loop(actor);
        return;
    }
    SaveEnhancements_ApplyDorrelsBonus();
    PortEventArgs starting = {};
    Raise(PortEventIds::OnGameStart, &starting, 471);
    // The default answer is a new game for an empty slot and an existing one for a used slot; a
    // handler can turn it round.
    if (PortEnhancements_VanillaBehavior(kHookNewGame, fileselect_slot_used(slot) ? 0 : 1, slot)) {
        int32_t skipIntro = 0;
        NewGameArgs args = { false, &skipIntro };
        Raise(PortEventIds::OnNewGame, &args, 474);
        // Skipping the intro warps straight to the lair and enables the world here. The other path
        // asks for a map change instead, and teaches all moves when the configuration says 1.
        if (skipIntro != 0) {
            map_warp_resolved(kLairWarp);
            EnableWorld();
        } else {
            // Zero or a negative number means that no map is configured, and map 133 is used.
            const int32_t map = GameConfig_GetNewGameMap();
            gameloop_map_change_request(map > 0 ? map : kNewGameMap, 0, 1);
            if (GameConfig_GetKnowAllMoves() == 1) {
                ability_learn_all();
            }
        }
    } else if (actor_state_get(actor) == GAMESELECT_CHOSEN_SPECIAL && slot <= 1) {
        delay_call(kStartDelay, StartExistingGame);
        delay_call(kStartDelay, EnableWorld);
    } else {
        StartExistingGame();
        EnableWorld();
    }
    // Sets the state without playing an animation. gameselect_slot_step has no case for it, so the
    // game is not started a second time while a delayed warp is pending.
    actor_state_set(actor, GAMESELECT_STARTED);
}

void ReturnToInstructions(ActorRecord* actor, int32_t line) {
    actor_state_play(actor, GAMESELECT_SELECTED);
    FillPrompt(GAMESELECT_PROMPT_INSTRUCTIONS, line);
    gGameSelect.promptTimer = 0.0f;
}

// The camera glides after the selection and looks at the current slot.
void MoveCamera(ActorRecord* actor) {
    GameSelectState& state = gGameSelect;
    // The fixed positions stay in use until the actor has been seen, and also when the room's
    // model has no node table.
    Vec3f positions[GAMESELECT_SLOTS] = { kCameraPositions[0], kCameraPositions[1], kCameraPositions[2] };
    if (Seen(actor)) {
        if (ModelNodeTable* nodes = mapmodel_node_table_get()) {
            for (int32_t slot = 0; slot < GAMESELECT_SLOTS; slot++) {
                model_node_position_get(nodes, kCameraNodes[slot], &positions[slot]);
            }
        }
    }
    // The timer runs on after the glide; past 0.75 s the curve has settled on the current slot.
    state.glideTimer += frametime_delta();
    const Vec3f look =
        gameselect_camera_glide(kCameraLookAts[state.previousSlot], kCameraLookAts[state.currentSlot], state.glideTimer);
    const Vec3f position =
        gameselect_camera_glide(positions[state.previousSlot], positions[state.currentSlot], state.glideTimer);
    camera_set_mode(CAMERA_MODE_STATIC);
    camera_static_look_at_from(&position, &look);
    // Lifted after the camera has been placed, so the first picture shown is already framed.
    if (Seen(actor)) {
        OSCall_SetBlackScreen(false);
    }
}

// Run later from the spawn queue with the marker rather than the actor, which is looked up afresh;
// if it is gone, nothing is spawned. Kinds 228 to 230 give ids 408 to 410.
void SpawnCompanion(uintptr_t markerWord) {
    ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(markerWord));
    if (actor == nullptr) {
        return;
    }
    const int32_t id = marker_kind_get(actor->marker) + kCompanionIdOffset;
    if (ActorRecord* companion = actor_spawn_at(id, &actor->position, static_cast<int32_t>(actor->yaw))) {
        companion->kindFloat = actor->kindFloat;
    }
}

void ScreenSetUp(ActorRecord* actor) {
    GameSelectState& state = gGameSelect;
    const int32_t language = dialog_language_get();
    for (int32_t line = 0; line < 2; line++) {
        const char* text = fileselect_prompt_line(line, language);
        // A line missing in the chosen language falls back to language 0.
        state.promptLines[line] = text != nullptr ? text : fileselect_prompt_line(line, 0);
    }
    fileselect_slots_init();
    // The boxes are made only when absent, so a repeated set-up does not leave an old one behind.
    if (state.infoBox == nullptr) {
        state.infoBox = zoombox_new(160, 12, ZOOMBOX_KIND_SILENT, false, nullptr);
        zoombox_request_slide_in(state.infoBox);
        zoombox_set_motion(state.infoBox, 30.0f, 5, 2, 0.4f, false, false);
    }
    if (state.promptBox == nullptr) {
        state.promptBox = zoombox_new(10, 13, ZOOMBOX_KIND_SILENT, true, gameselect_prompt_notice);
        // Needs the prompt lines stored above, because the box is filled from them.
        FillPrompt(GAMESELECT_PROMPT_INSTRUCTIONS, 655);
        zoombox_request_slide_in(state.promptBox);
        zoombox_request_show(state.promptBox);
    }
    marker_free_callback_set(actor->marker, gameselect_free);
    state.stickLatch = 0;
    gamestate_new_game_reset();
    gameselect_camera_reset(kCameraLookAts[0], kCameraPositions[0]);
    state.previousSlot = 0;
    state.currentSlot = 0;
    // Starting at the glide's full length, with both slots at 0, puts the camera at rest instead
    // of gliding in.
    state.glideTimer = 0.75f;
    state.promptTimer = 0.0f;
    state.erasePromptBusy = 0;
    marker_collidable_clear(actor);
    // Started silent, so that entering slot 1 only has to fade it up.
    music_track_play(kRoomTrack, 0);
}

} // namespace

// A count of 1 is the first frame of a press, so holding a button acts once: the A that answers
// the erase question cannot go on to choose the slot.
GameSelectInput gameselect_input_read(void) {
    int32_t face[6] = {};
    int32_t shoulder[3] = {};
    float stick[2] = {};
    pad_face_buttons_get(0, face);
    pad_shoulder_buttons_get(0, shoulder);
    pad_stick_get(0, stick);
    return { shoulder[0] == 1, face[0] == 1, face[1] == 1, stick[0] };
}

void gameselect_prompt_notice(int32_t, int32_t notice) {
    // The question's page is on screen, so its answer may now be taken.
    if (notice == kPromptShown) {
        gGameSelect.erasePromptBusy = 0;
    }
}

void gameselect_update(ActorRecord* actor) {
    // The flag is set later in the same frame by gameselect_slot_step, so the set-up has to be
    // tested first. That step leaves it clear while there is no info box, and the set-up is then
    // tried again.
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        ScreenSetUp(actor);
    }
    zoombox_update(gGameSelect.infoBox);
    zoombox_update(gGameSelect.promptBox);
    gameselect_slot_update(actor);
}

void gameselect_slot_update(ActorRecord* actor) {
    gameselect_slot_step(actor, gameselect_input_read());
}

void gameselect_slot_step(ActorRecord* actor, GameSelectInput input) {
    GameSelectState& state = gGameSelect;
    // Without the box the screen is not set up, or has been torn down, and the slot actors do
    // nothing.
    if (state.infoBox == nullptr) {
        return;
    }
    const int32_t slot = SlotOf(actor);
    if (slot < 0 || slot >= GAMESELECT_SLOTS) {
        return;
    }
    const bool current = slot == state.currentSlot;
    // Raised for all three slots, with the current one marked; the portrait event below goes out
    // for the current slot alone.
    FileSelectLanguageRefreshArgs refresh = { false, slot, current ? 1 : 0 };
    Raise(PortEventIds::OnFileSelectLanguageRefresh, &refresh, 359);
    if (current) {
        FileSelectPortraitArgs portrait = { false, slot, state.infoBox };
        Raise(PortEventIds::OnFileSelectPortrait, &portrait, 363);
    }
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        actor->miscWord |= ACTOR_MISC_ONCE;
        spawnqueue_add1(SpawnCompanion, reinterpret_cast<uintptr_t>(actor->marker));
        actor_blink_init(actor);
        if (slot == 0) {
            actor_blink_mode_set(actor, 1);
        }
    }
    actor_blink_update(actor);
    if (!current) {
        if (actor_state_get(actor) != GAMESELECT_IDLE) {
            actor_state_play(actor, GAMESELECT_IDLE);
        }
        return;
    }

    // Read once, so a state changed inside the switch is acted on in the next frame.
    const int32_t phase = actor_state_get(actor);
    if (phase == GAMESELECT_SELECTED || phase == GAMESELECT_ERASE_QUESTION) {
        Ambience(actor, slot);
    }
    switch (phase) {
        case GAMESELECT_IDLE:
            EnterSlot(actor, slot);
            break;
        case GAMESELECT_SELECTED:
            // Z comes before A and A before the stick. The stick is read in this state alone, so
            // the selection cannot move during the erase question or after a choice.
            if (input.z) {
                if (fileselect_slot_used(slot)) {
                    FillPrompt(GAMESELECT_PROMPT_ERASE, 513);
                    state.erasePromptBusy = 1;
                    actor_state_play(actor, GAMESELECT_ERASE_QUESTION);
                } else {
                    music_track_play(kRefusalTrack, 22000);
                }
            } else if (input.a) {
                Choose(actor, slot);
            } else {
                gameselect_stick(input.stickX);
            }
            break;
        case GAMESELECT_CHOSEN:
        case GAMESELECT_CHOSEN_SPECIAL:
            // A missing animator counts as finished, so the start does not wait for an animation
            // that cannot end.
            if (actor->animator == nullptr || anim_controller_stopped(actor->animator)) {
                StartGame(actor, slot);
            }
            break;
        case GAMESELECT_ERASE_QUESTION:
            // Answers are ignored until the question has been typed out. A erases and enters the
            // slot again to renew its summary, and both buttons lead back to the instructions.
            if (state.erasePromptBusy == 0 && (input.a || input.b)) {
                if (input.a) {
                    fileselect_slot_erase_file(slot);
                    fileselect_enter(slot);
                    music_track_play(kErasedTrack, 22000);
                }
                ReturnToInstructions(actor, 450);
            }
            break;
        default:
            break;
    }
    // The state is fetched again because the switch may have just started the game, which phase
    // would not show.
    if (state.erasePromptBusy == 0 && actor_state_get(actor) != GAMESELECT_STARTED) {
        state.promptTimer += frametime_delta();
        if (state.promptTimer > kPromptRefreshSeconds) {
            FillPrompt(GAMESELECT_PROMPT_INSTRUCTIONS, 611);
            state.promptTimer = 0.0f;
        }
    }
    MoveCamera(actor);
}

void gameselect_slot_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t slot = marker_kind_get(marker) - kFirstSlotMarkerKind;
    model_draw_selector_set(3, slot);
    for (int32_t on : { 1, 4, 9, 12, 15 }) {
        model_draw_selector_set(on, 1);
    }
    for (int32_t off : { 5, 6, 7, 8 }) {
        model_draw_selector_set(off, 0);
    }
    // Slots that are not selected are drawn darker, at 100 of 255.
    const int32_t shade = slot == gGameSelect.currentSlot ? 255 : 100;
    model_draw_colour_set(shade, shade, shade, 255);
    if (actor != nullptr) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

// Only slot 0's descriptor uses this draw, so the boxes are drawn once a frame, after that slot's
// model.
void gameselect_slot_draw_boxes(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    gameselect_slot_draw(marker, gfx, mtx, vtx);
    zoombox_draw(gGameSelect.infoBox, gfx, mtx);
    zoombox_draw(gGameSelect.promptBox, gfx, mtx);
}

void gameselect_free(ActorRecord*) {
    GameSelectState& state = gGameSelect;
    zoombox_free(state.infoBox);
    zoombox_free(state.promptBox);
    // The nulls tell any slot actor still alive to stop, through the check at the top of
    // gameselect_slot_step.
    state.infoBox = nullptr;
    state.promptBox = nullptr;
    StopLoopSound();
    music_track_fade_to(kRoomTrack, 0, 4000);
    music_main_release();
}

// The marker kinds must stay consecutive and in slot order, since SlotOf finds the slot by
// subtracting 228, and each descriptor must name the animation row of its own slot.
const ActorDescriptor gSharedKind405 = { 228, 405, 1330, 1, kSlotAnims[0], gameselect_update, nullptr,
                                         gameselect_slot_draw_boxes, 0, 0, 0.0f, 0 };
const ActorDescriptor gSharedKind406 = { 229, 406, 1330, 1, kSlotAnims[1], gameselect_slot_update, nullptr,
                                         gameselect_slot_draw, 0, 0, 0.0f, 0 };
const ActorDescriptor gSharedKind407 = { 230, 407, 1330, 1, kSlotAnims[2], gameselect_slot_update, nullptr,
                                         gameselect_slot_draw, 0, 0, 0.0f, 0 };
