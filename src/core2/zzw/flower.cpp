// The flower that grows one stage a season: in spring the player strikes it, in summer
// and autumn its visitor waters it when the player strikes the visitor. Each growth
// sets its season's progress flag (227, 228, 229), so every season's map shows the
// stage reached so far; the autumn growth gives puzzle piece 77, after which the bloom
// shows. The autumn stage is undone on each load until its piece is known.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cstddef>

using namespace wood;

namespace {

constexpr int32_t kFlowerId = 669;
constexpr int32_t kSpringGrown = 227;
constexpr int32_t kSummerGrown = 228;
constexpr int32_t kAutumnGrown = 229;
constexpr int32_t kPiece = 77;
constexpr int32_t kHookSilentGrowth = 68;
constexpr int32_t kHookStrike = 14;
constexpr Vec3f kPiecePoint = { 200.0f, 2120.0f, -5570.0f };

// A row's grownAnim is the next row's idleAnim (385, 386, 387), so a flower rebuilt on a later
// load idles with the same animation the last growth ended in.
struct Stage {
    int32_t idleAnim;
    int32_t idleMode;
    bool activeWhileIdle;
    int32_t growingAnim; // 0: none
    int32_t grownAnim;
    int32_t flag;        // 0: none
    bool givesPiece;
};

// Row order is growth order, because PickStage walks the table by index. The last row stands for
// the finished flower, with no flag and no growing animation, and has to stay last.
const Stage kStages[] = {
    { 371, 4, false, 371, 385, kSpringGrown, false },
    { 385, 1, true, 372, 386, kSummerGrown, false },
    { 386, 1, true, 373, 387, kAutumnGrown, true },
    { 387, 1, true, 0, 0, 0, false },
};
constexpr int32_t kStageCount = 4;

enum FlowerState { kIdle = 1, kGrowing = 2, kGrown = 3 };

// Set only while the port's behaviour grows the flower.
bool sSilent = false;

const Stage& StageOf(const ActorRecord* flower) {
    // local[0] is written on the first frame and then left alone, so the row does not move on when
    // Enter sets its flag; kGrown still reads the grownAnim of the row that grew. An index of 4 or
    // more falls back to the last row.
    const uint32_t index = flower->local[0];
    return kStages[index < kStageCount ? index : kStageCount - 1];
}

uint32_t PickStage() {
    // The first unset flag decides: with 227 set and 228 clear the result is 1, whatever 229
    // holds. The last row is left out of the loop because it has no flag to test.
    for (uint32_t index = 0; index < kStageCount - 1; index++) {
        if (!flags_progress_get(kStages[index].flag)) {
            return index;
        }
    }
    return kStageCount - 1;
}

// The autumn stage has to be grown again until its piece is taken.
void UndoAutumnUntilPiece() {
    if (!puzzlepiece_is_known(kPiece)) {
        flags_progress_set(kAutumnGrown, 0);
    }
}

bool CollisionFilter(ActorMarker*, ActorMarker* other) {
    // False only for another marker whose prop has 1 in its low four flag bits; a null marker or
    // prop passes.
    return other == nullptr || other->prop == nullptr || (other->prop->flags & 0xFu) != 1;
}

void SpawnPiece(uint64_t) {
    fx_piece_spawn(kPiece, &kPiecePoint);
}

void StateLater(uint64_t marker, uint64_t state);

void Enter(ActorRecord* flower, int32_t state) {
    const Stage& stage = StageOf(flower);
    const bool spring = Map() == kSpring;
    switch (state) {
        case kIdle:
            PropActive(flower, stage.activeWhileIdle);
            Anim(flower, stage.idleAnim, 0.0f, 5.0f, stage.idleMode);
            break;
        case kGrowing:
            if (spring && !sSilent) {
                music_track_play(45, 28000);
            }
            // The flag goes up as the growth starts, not when it ends, so the growth counts even
            // if the delayed calls below never run.
            if (stage.flag != 0) {
                flags_progress_set(stage.flag, 1);
            }
            Anim(flower, stage.growingAnim, 0.0f, 6.0f, SKEL_ANIM_ONCE);
            if (!sSilent) {
                if (spring) {
                    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
                }
                delay_static_camera(0.0f, 0);
            }
            // Ten sounds spread over the growth, each a little higher and quieter: step 0 plays at
            // once with pitch 0.7 and volume 32000, step 5 after 2.85 s with pitch 0.85 and volume
            // about 29500.
            for (int32_t step = 0; step < 10; step++) {
                const float b = static_cast<float>(step) * 0.1f;
                delay_sfx_play(5.7f * b, 44, 0.7f + 0.3f * b, static_cast<int32_t>(32000.0f - 5000.0f * b));
            }
            if (stage.givesPiece) {
                if (!sSilent) {
                    delay_static_camera(6.0f, 1);
                    delay_call_1(6.1f, SpawnPiece, 0);
                }
                // One second later than the other growths, which leaves room for the camera change
                // at 6.0 and the piece at 6.1 before kGrown.
                delay_call_2(8.0f, StateLater, reinterpret_cast<uintptr_t>(flower->marker), kGrown);
            } else {
                // The same two conditions guard the control lock taken above. Change them
                // together, or the player could stay locked.
                if (spring && !sSilent) {
                    delay_camera_reset(7.0f);
                    delay_player_control(7.0f, PLAYER_CONTROL_POP_LOCK);
                }
                delay_call_2(7.0f, StateLater, reinterpret_cast<uintptr_t>(flower->marker), kGrown);
            }
            break;
        case kGrown:
            PropActive(flower, true);
            Anim(flower, stage.grownAnim, 0.1f, 5.0f, SKEL_ANIM_LOOP);
            break;
        default:
            return;
    }
    StateSet(flower, state);
}

void StateLater(uint64_t marker, uint64_t state) {
    // The delayed call carries the marker, and the actor is looked up again only when the call
    // runs; if none is found, nothing happens.
    if (ActorRecord* flower = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        Enter(flower, static_cast<int32_t>(state));
    }
}

} // namespace

void flower_struck_music(ActorMarker*, ActorMarker*, int32_t) {
    music_track_play(43, 28000);
}

void flower_struck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* flower = marker_get_actor(marker);
    if (flower == nullptr) {
        return;
    }
    // The default is yes only in spring, for an idle flower whose spring flag is still clear. The
    // hook's answer decides, and Enter does not repeat these tests.
    const bool byDefault = Map() == kSpring && State(flower) == kIdle && !flags_progress_get(kSpringGrown);
    if (PortEnhancements_VanillaBehavior(kHookStrike, byDefault, flower)) {
        Enter(flower, kGrowing);
    }
}

void flower_grow_now(void) {
    ActorRecord* flower = actor_find_by_id(kFlowerId);
    // Only an idle flower starts, so a call during a growth cannot schedule its sounds and delayed
    // calls a second time.
    if (flower != nullptr && State(flower) == kIdle) {
        Enter(flower, kGrowing);
    }
}

bool flower_is_growing(void) {
    const ActorRecord* flower = actor_find_by_id(kFlowerId);
    return flower != nullptr && State(flower) == kGrowing;
}

void flower_update(ActorRecord* flower) {
    if (FirstFrame(flower)) {
        MarkInitialised(flower);
        flower->marker->filter = CollisionFilter;
        flower->marker->collision1 = flower_struck_music;
        flower->marker->collision2 = flower_struck;
        Collidable(flower, true);
        // Has to come before PickStage: with 229 set but the piece unknown, the flag is cleared
        // first and stage 2 is picked instead of the finished flower.
        UndoAutumnUntilPiece();
        flower->local[0] = PickStage();
        if (flags_progress_get(kSpringGrown) || Map() == kSpring) {
            Enter(flower, kIdle);
        } else {
            actor_remove(flower->marker);
        }
        return;
    }
    if (State(flower) == kIdle &&
        PortEnhancements_VanillaBehavior(kHookSilentGrowth, false, StageOf(flower).flag, 0)) {
        // Enter reads sSilent before it returns, and the later step to kGrown does not read it, so
        // the flag can be dropped right after the call.
        sSilent = true;
        Enter(flower, kGrowing);
        sSilent = false;
    }
}

void flower_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* flower = marker_get_actor(marker);
    if (flower == nullptr) {
        return;
    }
    if (State(flower) == kIdle && !flags_progress_get(kSpringGrown)) {
        marker_model_draw_if_loaded(marker, gfx, mtx, vtx);
        return;
    }
    const int32_t anim = AnimId(flower);
    // Open once the autumn growth (373) is about halfway through, and throughout its grown pose
    // (387). Both selectors must be set before actor_draw to affect this model.
    const int32_t open = anim == 387 || (anim == 373 && AnimTime(flower) >= 0.49f) ? 1 : 0;
    model_draw_selector_set(3, open);
    model_draw_selector_set(4, open);
    actor_draw(marker, gfx, mtx, vtx);
}

void flower_bloom_update(ActorRecord* bloom) {
    if (!FirstFrame(bloom)) {
        return;
    }
    if (!flags_progress_get(kAutumnGrown)) {
        actor_remove(bloom->marker);
        return;
    }
    Anim(bloom, 537, 0.0f, 1.0f, 4);
    StateSet(bloom, 1);
}
