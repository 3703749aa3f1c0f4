// Stage actors: figures shown before a fixed camera over a cleared or captured screen
// (the pause menu's quit figure, four cutscene figures, the bonus puzzle's tray) and
// the invisible actor that shows an arrival hint once. A spawn is queued, the queued
// callback makes the actor once and keeps its marker, the marker's free callback
// forgets it, and removal fades the actor out.
#include "core2/gc/stage.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/dorrelsbonus.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/frametime.h"
#include "core2/gc/dialog.h"
#include "core2/gc/section.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Patches/FramebufferPatches.h"
#include "yarro/Gfx.h"

namespace {

// Spawns, draws and removes staged actors around one shared sStage, which keeps a marker for each
// figure and the tray's highlight state. A request looks its marker up through actor_of and spawns
// at the origin when no live actor owns it. The actor's first update does the set-up and registers
// the callback that clears the marker when it is freed. Later updates animate or recolour it, and
// the draw functions borrow the viewport or use the caller's. The hint actor stands apart: it
// waits, opens one dialog and removes itself once its progress flag is set.
constexpr int32_t kFigureTrack = 49;
constexpr int32_t kTraySlots = 20;
// Slot n is coloured through vertex-effect object 400 + n and lit by cursor value 21 + n, so the
// 20 slots cover objects 400 to 419 and cursor values 21 to 40.
constexpr int32_t kTrayFirstObject = 400;
constexpr int32_t kTrayFirstCursor = 21;
constexpr int32_t kBright[4] = { 255, 255, 255, 255 };
constexpr int32_t kDim[4] = { 96, 96, 96, 255 };
constexpr uint32_t kTextFilterShift = 12;
constexpr uint32_t kTextFilterBilinear = 2u << kTextFilterShift;
constexpr uint32_t kHintShown = 0x1u;
constexpr float kHintDelay = 0.5f;
constexpr uint32_t kHintSound = 0x7FFD48EA;

struct StageState {
    ActorMarker* figureA;
    ActorMarker* figureB;
    ActorMarker* figureC;
    ActorMarker* figureD;
    ActorMarker* tray;
    // Stops only the drawing of figure d; its actor goes on updating. Both the spawn and the free
    // callback clear it, so a new figure d starts visible.
    bool figureDHidden;
    // The highlight last asked for in each slot, so that a tween starts on a change and is not
    // restarted by every update.
    bool trayLit[kTraySlots];
};

StageState sStage;

const Vec3f kOrigin = { 0.0f, 0.0f, 0.0f };

// A kept marker is used only while a live actor still owns it: a map unload frees
// the markers without their free callbacks, so the handle is compared, never read.
ActorRecord* actor_of(ActorMarker*& marker) {
    if (marker == nullptr) {
        return nullptr;
    }
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor != nullptr && actor->marker == marker) {
            return actor;
        }
    }
    // No live actor owns the handle, so the caller's own field is cleared through the reference. A
    // mere present() can therefore change sStage, and a stale handle is not left to match a later
    // marker at the same address.
    marker = nullptr;
    return nullptr;
}

bool present(ActorMarker*& marker) {
    return actor_of(marker) != nullptr;
}

// Only starts the fade. The marker stays kept while the actor lives, so present() remains true
// during the fade and a spawn request made meanwhile does nothing.
void fade_out(ActorMarker*& marker) {
    ActorRecord* actor = actor_of(marker);
    if (actor != nullptr) {
        actor_fade_out_start(actor);
    }
}

// A failed spawn gives null, which leaves the kept marker empty and lets the next request try
// again.
ActorMarker* spawn_at_origin(int32_t actorId) {
    ActorRecord* actor = actor_spawn_at(actorId, &kOrigin, 0);
    return actor != nullptr ? actor->marker : nullptr;
}

void clear_fade_mode(ActorRecord* actor) {
    actor->fadeWord &= ~(ACTOR_FADE_MODE_MASK << ACTOR_FADE_MODE_SHIFT);
}

// The figure drawn alone before a camera at (0, 0, distance), lifted by height.
void draw_staged(ActorMarker* marker, Gfx** gfx, Mtx** mtx, float distance, float height) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // The hooks take untyped pointers, so each lambda casts back to the type registered beside it:
    // the actor before the draw, the marker after it. Both must be set before model_draw for them
    // to apply to this model.
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, actor);
    model_draw_postdraw_hook_set([](void* m) { actor_visibility_hook(static_cast<ActorMarker*>(m)); }, marker);
    viewport_backup();
    viewport_position_set_xyz(0.0f, 0.0f, distance);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_update_frustum();
    viewport_setup(gfx, mtx);
    // The camera stays at height 0 and the model is moved instead: figure d passes 400 and is
    // lifted 400 units before a camera at z 1312.5.
    const Vec3f offset = { 0.0f, height, 0.0f };
    model_draw(gfx, mtx, &kOrigin, &kOrigin, 1.0f, &offset, nullptr);
    // The stage camera has already been set up in the display list, so restoring the saved values
    // is not enough: the frustum and the viewport set-up are redone for whatever is drawn next.
    viewport_restore();
    viewport_update_frustum();
    viewport_setup(gfx, mtx);
}

void figure_a_freed(ActorRecord*) {
    sStage.figureA = nullptr;
    // Stopping the track here also covers an actor freed without cutscene_actor_a_remove having
    // faded the music.
    music_track_stop(kFigureTrack);
}

void figure_b_freed(ActorRecord*) {
    sStage.figureB = nullptr;
}

void figure_c_freed(ActorRecord*) {
    sStage.figureC = nullptr;
}

void figure_d_freed(ActorRecord*) {
    sStage.figureD = nullptr;
    sStage.figureDHidden = false;
}

void tray_freed(ActorRecord*) {
    sStage.tray = nullptr;
}

// Reached from both the actor's own update and stage_figure_a_tick. The once flag lets whichever
// comes first do the set-up and turns later calls into no-ops, so the fade-in is not restarted.
void figure_a_first_update(ActorRecord* actor) {
    if (actor_once_flag_take(actor)) {
        return;
    }
    clear_fade_mode(actor);
    actor_fade_in_start(actor);
    marker_collidable_clear(actor);
    marker_free_callback_set(actor->marker, figure_a_freed);
}

void spawn_figure_a() {
    // Checked again although the request was checked too: two requests can be queued before either
    // callback runs, and the second must not spawn a twin or restart the music.
    if (present(sStage.figureA)) {
        return;
    }
    sStage.figureA = spawn_at_origin(475);
    music_main_fade(0, 5000);
    music_main_release();
    music_track_play_default(kFigureTrack);
}

void spawn_figure_b() {
    if (!present(sStage.figureB)) {
        sStage.figureB = spawn_at_origin(477);
    }
}

void spawn_figure_d() {
    if (!present(sStage.figureD)) {
        sStage.figureD = spawn_at_origin(478);
        sStage.figureDHidden = false;
    }
}

// Must choose by the same tests as hint_text, since hint_closed pairs them again: level 10 gives
// flag 21 and text 2780, map 105 gives 151 and 3942, any other map gives 152 and 3943.
int32_t hint_flag() {
    const int32_t map = map_current_id();
    if (map_level_of(map) == 10) {
        return 21;
    }
    return map == 105 ? 151 : 152;
}

int32_t hint_text() {
    const int32_t map = map_current_id();
    if (map_level_of(map) == 10) {
        return 2780;
    }
    return map == 105 ? 3942 : 3943;
}

void hint_closed(ActorMarker*, int32_t textId, int8_t) {
    // The flag is derived from the text that was shown and not from the current map, so the right
    // hint is marked even if the map has changed by the time the dialog closes.
    flags_progress_set(textId == 2780 ? 21 : textId == 3942 ? 151 : 152, 1);
    sfx_play_packed(kHintSound);
}

void tray_slot_tween(ActorRecord* actor, int32_t slot, const int32_t from[4], const int32_t to[4], float seconds) {
    EnvMover* colour = actorfx_find_kind3(static_cast<VarArray*>(actor->marker->vertexEffects), kTrayFirstObject + slot);
    if (colour != nullptr) {
        envobj_color_tween_start2(colour, from, to, seconds);
    }
}

} // namespace

void cutscene_actor_a_spawn(void) {
    if (!present(sStage.figureA)) {
        spawnqueue_add0(spawn_figure_a);
    }
}

void cutscene_actor_a_remove(void) {
    if (!present(sStage.figureA)) {
        return;
    }
    // The music fades together with the figure; figure_a_freed stops the track once the actor is
    // gone.
    music_track_fade_to(kFigureTrack, 0, 200);
    music_track_release(kFigureTrack);
    fade_out(sStage.figureA);
}

void stage_figure_a_update(ActorRecord* actor) {
    figure_a_first_update(actor);
}

// Advances the figure through its kept marker, set-up included, so the fade can progress without
// the actor's own update callback being run.
void stage_figure_a_tick(void) {
    ActorRecord* actor = actor_of(sStage.figureA);
    if (actor != nullptr) {
        figure_a_first_update(actor);
        actor_fade_update(actor);
    }
}

void stage_figure_a_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    draw_staged(marker, gfx, mtx, 937.5f, 137.5f);
}

void stage_figure_a_draw_for_pause(Gfx** gfx, Mtx** mtx, Vtx**) {
    if (present(sStage.figureA)) {
        draw_staged(sStage.figureA, gfx, mtx, 937.5f, 137.5f);
    }
}

void cutscene_actor_b_spawn(void) {
    if (!present(sStage.figureB)) {
        spawnqueue_add0(spawn_figure_b);
    }
}

void cutscene_actor_b_remove(void) {
    fade_out(sStage.figureB);
}

void stage_figure_b_update(ActorRecord* actor) {
    if (actor_once_flag_take(actor)) {
        return;
    }
    marker_collidable_clear(actor);
    clear_fade_mode(actor);
    marker_free_callback_set(actor->marker, figure_b_freed);
}

void cutscene_actor_c_remove(void) {
    fade_out(sStage.figureC);
}

void cutscene_actor_d_spawn(void) {
    if (!present(sStage.figureD)) {
        spawnqueue_add0(spawn_figure_d);
    }
}

void cutscene_actor_d_remove(void) {
    fade_out(sStage.figureD);
}

void cutscene_stage_flag_set(void) {
    sStage.figureDHidden = true;
}

// Shared by figures c and d. The first call starts state 1 as a one-shot animation; once that has
// stopped, state 2 starts and loops. The state test keeps the loop from being restarted on later
// updates.
void stage_figure_cd_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        clear_fade_mode(actor);
        marker_collidable_clear(actor);
        actor_state_play_at(actor, 1, 0.0f, 1);
        actor_anim_mode_once(actor);
        // Figure d's marker is kept by spawn_figure_d, while figure c's is recorded here, told
        // apart by actor id 479. Until this first update cutscene_actor_c_remove finds nothing to
        // fade.
        const bool isC = actor_id_of(actor) == 479;
        if (isC) {
            sStage.figureC = actor->marker;
        }
        marker_free_callback_set(actor->marker, isC ? figure_c_freed : figure_d_freed);
        return;
    }
    if (actor_state_get(actor) == 1 && actor->animator != nullptr && anim_controller_stopped(actor->animator)) {
        actor_state_play_at(actor, 2, 0.0f, 1);
        actor_anim_mode_loop(actor);
    }
}

void stage_figure_c_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    draw_staged(marker, gfx, mtx, 1312.5f, 165.0f);
}

void stage_figure_d_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    if (!sStage.figureDHidden) {
        draw_staged(marker, gfx, mtx, 1312.5f, 400.0f);
    }
}

// Spawns directly and not through the queue, so the marker is kept by the time this returns.
void bonus_tray_spawn(void) {
    if (!present(sStage.tray)) {
        sStage.tray = spawn_at_origin(693);
    }
}

void bonus_tray_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        marker_collidable_clear(actor);
        for (int32_t slot = 0; slot < kTraySlots; slot++) {
            // trayLit outlives the actor, so a new tray dims each slot over zero seconds and
            // clears its entry. The loop below then runs in the same update and lights the slot
            // under the cursor.
            tray_slot_tween(actor, slot, kBright, kDim, 0.0f);
            sStage.trayLit[slot] = false;
        }
        marker_free_callback_set(actor->marker, tray_freed);
    }
    const int32_t cursor = bonus_cursor_value();
    for (int32_t slot = 0; slot < kTraySlots; slot++) {
        // Cursor value 25 lights slot 4, which is object 404. A value outside 21 to 40 matches no
        // slot, so a lit one dims.
        const bool lit = cursor == slot + kTrayFirstCursor;
        if (lit && !sStage.trayLit[slot]) {
            tray_slot_tween(actor, slot, kDim, kBright, 0.05f);
        } else if (!lit && sStage.trayLit[slot]) {
            tray_slot_tween(actor, slot, kBright, kDim, 0.2f);
        }
        sStage.trayLit[slot] = lit;
    }
}

void bonus_tray_draw(Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* actor = actor_of(sStage.tray);
    if (actor == nullptr) {
        return;
    }
    model_draw_mode_set(1);
    GfxSetOtherModeH((*gfx)++, kTextFilterShift, 2, kTextFilterBilinear);
    // Points segment 4 at the grabbed frame; 4 << 2 is the byte offset of that entry in the
    // segment table. It has to precede the model's commands, which resolve segment addresses when
    // they are executed.
    GfxMoveWord((*gfx)++, G_MW_SEGMENT, 4u << 2, GfxPointerWord(framebuffer_grab_get()));
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, actor);
    model_draw_postdraw_hook_set([](void* m) { actor_visibility_hook(static_cast<ActorMarker*>(m)); }, actor->marker);
    void* model = actor_model_cached(actor);
    if (model != nullptr) {
        FramebufferPatches_SetCaptureRect(model, 262, 397, -273, -100, 1);
    }
    model_draw(gfx, mtx, &kOrigin, &kOrigin, 1.0f, nullptr, model);
    GfxSetOtherModeH((*gfx)++, kTextFilterShift, 2, kTextFilterBilinear);
}

void stage_hint_update(ActorRecord* actor) {
    const int32_t flag = hint_flag();
    // The progress flag is read on every update, so the update after hint_closed sets it is the
    // one that removes the actor.
    if (flags_global_get(1) || flags_global_get(31) || flags_progress_get(flag)) {
        actor_remove(actor->marker);
        return;
    }
    if (!actor_once_flag_take(actor)) {
        actor->kindFloat = kHintDelay;
        return;
    }
    if (actor->kindFloat > 0.0f) {
        // With a frame time of 0.2 seconds the delay falls from 0.5 to about 0.3, 0.1 and -0.1 in
        // three updates, and the fourth opens the dialog.
        actor->kindFloat -= frametime_delta();
        return;
    }
    // The actor lives on while the dialog is open, so this bit keeps later updates from queueing
    // the same text again.
    if ((actor->kindWordB & kHintShown) == 0) {
        dialog_start(hint_text(), DIALOG_QUEUE, nullptr, actor->marker, hint_closed, nullptr);
        actor->kindWordB |= kHintShown;
    }
}

// The arrival hint has no model: its draw only loads a collision model when it has one,
// and spawned on a path it follows it.
const ActorDescriptor gSharedKind849 = { 539, 849, 0, 0, nullptr, stage_hint_update, actor_path_follow_update,
                                          marker_model_draw_if_loaded, 0, 0, 0.0f, 0 };
const ActorDescriptor gSharedKind475 = { 372, 475, 1356, 1, nullptr, stage_figure_a_update, nullptr, stage_figure_a_draw,
                                          0, 0, 0.0f, 0 };
// Figure b is drawn by the shared actor_draw and not by draw_staged, so it gets no camera from
// this code.
const ActorDescriptor gSharedKind477 = { 374, 477, 1358, 1, nullptr, stage_figure_b_update, nullptr, actor_draw,
                                          0, 0, 0.0f, 0 };
// Rows are indexed by state: row 0 is empty, row 1 is the one-shot opening and row 2 the loop that
// stage_figure_cd_update moves on to.
constexpr ActorStateAnim kFigureCAnims[] = { { 0, 0.0f }, { 646, 1.1f }, { 647, 1.6f } };
constexpr ActorStateAnim kFigureDAnims[] = { { 0, 0.0f }, { 644, 1.6f }, { 645, 1.6f } };
const ActorDescriptor gSharedKind479 = { 376, 479, 1373, 0, kFigureCAnims, stage_figure_cd_update, nullptr,
                                          stage_figure_c_draw, 0, 0, 0.0f, 0 };
const ActorDescriptor gSharedKind478 = { 375, 478, 1372, 0, kFigureDAnims, stage_figure_cd_update, nullptr,
                                          stage_figure_d_draw, 0, 0, 0.0f, 0 };
// The draw entry is null: the tray appears only when bonus_tray_draw is called.
const ActorDescriptor gSharedKind693 = { 379, 693, 1138, 0, nullptr, bonus_tray_update, nullptr, nullptr, 0, 0, 0.0f, 0 };
