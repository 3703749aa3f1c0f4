// The mini-game picture actor of game mode 10: a character drawn in front of a still of
// the game screen that talks once when it comes, is told to finish and leaves with the
// screen transition.
#include "core2/ch/pictureactor.h"
#include "core1/dlist.h"
#include "core1/music.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/model/assetfetch.h"
#include "core2/ch/dorrelsbonus.h"
#include "core2/ch/kinddescriptor.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/gameloop.h"
#include "core2/gc/dialog.h"
#include "core2/map/world_reset.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Patches/FramebufferPatches.h"
#include "port/ResourceHelpers.h"
#include "yarro/Gfx.h"

namespace {

constexpr int32_t kPictureActor = 0x19B;
constexpr int32_t kBackgroundModel = 1390;
constexpr uint32_t kFirstUpdateDone = 0x400u;
constexpr int32_t kDoneFlag = 195;
constexpr int32_t kTextFlags = 128;
constexpr float kTalkDelay = 0.75f;
constexpr float kModelScale = 4.5f;
constexpr Vec3f kBackgroundAt = { 0.0f, 0.0f, 50.0f };

enum State {
    kEntering = 1,
    kIdle = 2,
    kFinishing = 3,
    kFinished = 4,
    kLeaving = 5,
};

// Lines up with State: entry 0 is a filler because the states start at 1, so a new or reordered
// state needs both changed.
const ActorStateAnim kAnims[] = {
    { 0, 0.0f }, { 711, 0.6f }, { 710, 3.0f }, { 712, 0.6f }, { 712, 0.6f }, { 710, 8999999488.0f },
};

struct PictureState {
    ActorMarker* marker;
    void* background;
    int32_t lastLevel;
    // A spawn is queued and has not run yet.
    bool queued;
};

// lastLevel starts at -1 and outlives the actor, so the next appearance can be compared with it.
PictureState sPicture = { nullptr, nullptr, -1, false };

ActorRecord* Actor() {
    return sPicture.marker != nullptr ? marker_get_actor(sPicture.marker) : nullptr;
}

// Runs as the marker's free callback. Dropping background makes the next appearance fetch the
// model again; lastLevel is kept so that a return on the same level counts as a repeat.
void Forget(ActorRecord*) {
    sPicture.marker = nullptr;
    sPicture.background = nullptr;
}

// Clears queued first: from here the search by id in minigame_actor_spawn prevents a second actor
// until FirstUpdate stores the marker.
void Spawn() {
    sPicture.queued = false;
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    actor_spawn_at(kPictureActor, &origin, 0);
}

// Gives the first-time text; the id one above it is the repeat, so level 2 uses 3641 and then
// 3642. A new level needs two consecutive ids.
int32_t TextFor(int32_t level) {
    switch (level) {
        case 2:
            return 3641;
        case 5:
            return 3643;
        default:
            return 3645;
    }
}

void Talk(uint64_t text) {
    dialog_set_keep_camera(false);
    dialog_start(static_cast<int32_t>(text), kTextFlags, nullptr, nullptr, nullptr, nullptr);
    dialog_set_keep_camera(true);
}

// Binds the live actor to sPicture; until then Actor() gives null, and finish and remove do
// nothing.
void FirstUpdate(ActorRecord* actor) {
    actor->optionWord |= kFirstUpdateDone;
    sPicture.marker = marker_collidable_clear(actor);
    marker_free_callback_set(sPicture.marker, Forget);
    actor_anim_mode_once(actor);
    if (sPicture.background == nullptr) {
        sPicture.background = asset_fetch_model(kBackgroundModel);
    }
    const int32_t level = map_current_level();
    // Compared before lastLevel is overwritten below; otherwise every appearance would count as a
    // repeat and skip the entrance.
    const int32_t repeat = level == sPicture.lastLevel ? 1 : 0;
    if (repeat != 0) {
        actor_state_play_loop(actor, kIdle);
    }
    // repeat works both as a delay factor and as a text offset: on level 5 the first visit talks
    // after 0.75 with text 3643, the next after 1.5 with 3644.
    delay_call_1(static_cast<float>(repeat + 1) * kTalkDelay, Talk, static_cast<uint64_t>(TextFor(level) + repeat));
    sPicture.lastLevel = level;
}

// A missing animator counts as stopped, so a state that waits for its animation cannot hang.
bool AnimStopped(const ActorRecord* actor) {
    return actor->animator == nullptr || anim_controller_stopped(actor->animator);
}

} // namespace

const ActorDescriptor gSharedKind411 =
    shared_kind_descriptor(0x294, kPictureActor, 0x56D, kEntering, kAnims, picture_actor_update, picture_actor_draw);

void picture_actor_reset(void) {
    sPicture = { nullptr, nullptr, -1, false };
}

// Finishing begins in minigame_actor_finish; finished and leaving have no exit here, and a
// transition is noticed only while idle.
void picture_actor_update(ActorRecord* actor) {
    if ((actor->optionWord & kFirstUpdateDone) == 0) {
        FirstUpdate(actor);
    }
    switch (actor_state_get(actor)) {
        case kEntering:
            if (AnimStopped(actor)) {
                actor_state_play_loop(actor, kIdle);
            }
            break;
        case kIdle:
            if (transition_is_busy()) {
                actor_state_play_loop(actor, kLeaving);
            }
            break;
        case kFinishing:
            if (AnimStopped(actor)) {
                // Set in the same step as the change of state, so the flag is raised once per
                // finish.
                flags_global_set(kDoneFlag, 1);
                actor_state_set(actor, kFinished);
            }
            break;
        default:
            break;
    }
    music_map_suspend_location();
}

void picture_actor_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    void* grab = framebuffer_grab_get();
    ActorRecord* actor = marker_get_actor(marker);
    if (gameloop_mode_get() != GAME_MODE_INTRO || grab == nullptr || actor == nullptr) {
        return;
    }
    // The view's rotation travels in the projection: the picture's camera is sent
    // before drawing, and the restored one after, for whatever is drawn next.
    dbonus_view_begin();
    viewport_setup(gfx, mtx);
    model_draw_mode_set(0);
    model_draw(gfx, mtx, &kBackgroundAt, nullptr, 1.0f, nullptr, sPicture.background);
    GfxSetOtherModeH((*gfx)++, 6, 2, 0xC0);
    // Forgets the background's depth, so the character comes out in front of it whatever their
    // distances are.
    dlist_clear_zbuffer(gfx);
    GfxSetOtherModeH((*gfx)++, 12, 2, 0x2000);
    // Segment 4 has to point at the grabbed frame before the character's model is drawn.
    port_gfxSegment((*gfx)++, 4, grab);
    actor_model_predraw(actor);
    actor_visibility_hook(marker);
    model_draw_mode_set(0);
    void* model = actor_model_cached(actor);
    if (model != nullptr) {
        FramebufferPatches_SetCaptureRect(model, -55, -5, -6, 34, 0);
    }
    model_draw(gfx, mtx, &actor->position, nullptr, kModelScale, nullptr, model);
    GfxSetOtherModeH((*gfx)++, 12, 2, 0x2000);
    // Puts back to 0 the field set to 0xC0 after the background, so later drawing does not inherit
    // it.
    GfxSetOtherModeH((*gfx)++, 6, 2, 0);
    dbonus_view_end();
    viewport_setup(gfx, mtx);
}

void minigame_actor_spawn(void) {
    // Covers the stages of an appearance: waiting in the queue, bound to its marker, and spawned
    // but not yet updated. Repeated calls therefore add nothing.
    if (!sPicture.queued && sPicture.marker == nullptr && actor_find_by_id(kPictureActor) == nullptr) {
        sPicture.queued = true;
        spawnqueue_add0(Spawn);
    }
}

void minigame_actor_finish(void) {
    ActorRecord* actor = Actor();
    // A call while already finishing is ignored; restarting the animation each time would keep it
    // from ending and hold back the done flag.
    if (actor != nullptr && actor_state_get(actor) != kFinishing) {
        actor_anim_mode_once(actor);
        actor_state_play_from_start(actor, kFinishing);
    }
}

void minigame_actor_remove(void) {
    // Starts the fade and leaves sPicture.marker set; until the free callback clears it,
    // minigame_actor_spawn does nothing.
    if (ActorRecord* actor = Actor()) {
        actor_fade_out_start(actor);
    }
}
