// The combination lock: three floor buttons numbered 1 to 3 and an invisible lock
// that takes their digits. The code "221323" opens the lock in a short scene that
// gives piece 84; a wrong digit starts the code again and knocks the player back. A
// pressed button lights green or red by the lock's answer and holds its map flag,
// and each flag makes one of three horns blow.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/heap.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/particle.h"
#include "core2/fx/piecelist.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/world/vtxlist.h"
#include "core2/zv/playerquery.h"
#include "port/Game.h"

#include <cstring>

using namespace bay;
using creature::LocalVec;

namespace {

// Passes a stomp from button to lock and the answer back to the button, while map flags carry it
// on to the horns. A stomped button raises its flag, sinks and hands its digit to the lock, then
// rises by itself; its draw blends in the colour of the answer by how deep it still is. The lock
// keeps nothing but its progress and state, and schedules what follows a wrong digit or the last
// right one. Each horn polls its button's flag and blows steam from the point found when it was
// last drawn.
enum LockState {
    kLockNew = 0,
    kOpen = 1,
    kSolved = 2,
};

enum ButtonState {
    kRemoved = 0,
    kUp = 1,
    kPressed = 2,
};

constexpr const char kCode[] = "221323";
// The closing null is not a digit: 7 characters less 1 gives a length of 6.
constexpr int32_t kCodeLength = sizeof(kCode) - 1;
constexpr int32_t kLockKind = 45;
constexpr int32_t kPiece = 84;
constexpr Vec3f kPieceAt = { -3820.0f, 850.0f, 0.0f };
constexpr float kPieceAngle = 225.0f;
constexpr int32_t kTrackNote = 43;
constexpr int32_t kTrackWrong = 44;
constexpr int32_t kTrackSolved = 45;
constexpr int32_t kTrackVolume = 28000;
constexpr int32_t kKnockBack = 13;
constexpr int32_t kSolvedCamera = 10;
// Subtracted from a button's actor id to give its digit, so 447 to 449 stand for 1 to 3.
constexpr int32_t kFirstButtonId = 446;

// Lock local word: digits entered.
constexpr int32_t kProgress = 0;

struct LockButton {
    int16_t actorId;
    Vec3f position;
    int16_t mapFlag;
};
constexpr LockButton kButtons[] = {
    { 447, { -3950.0f, 690.0f, -350.0f }, 1 },
    { 448, { -3950.0f, 690.0f, 0.0f }, 2 },
    { 449, { -3950.0f, 690.0f, 350.0f }, 3 },
};

// Button local words: the lock's last answer, table row, pop-up timer, then the two
// vertex-list copies (two words each) and which of them is in front.
constexpr int32_t kResult = 0;
constexpr int32_t kRow = 1;
constexpr int32_t kTimer = 2;
// Copy 0 takes words 3 and 4, copy 1 words 5 and 6, which is why the front index sits at 7.
constexpr int32_t kCopies = 3;
constexpr int32_t kFront = 7;

constexpr int32_t kPressSound = 144;
constexpr float kPressDepth = 30.0f;
constexpr float kRiseSpeed = 60.0f;
constexpr float kFlagClearDepth = 15.0f;
constexpr float kPopUpTime = 1.0f;
constexpr int32_t kGreen[3] = { 0, 255, 0 };
constexpr int32_t kRed[3] = { 255, 0, 0 };

struct Horn {
    int16_t actorId;
    Vec3f position;
    int16_t mapFlag;
    int16_t animation;
    int16_t sound;
};
constexpr Horn kHorns[] = {
    { 450, { -3720.0f, 800.0f, -350.0f }, 1, 310, 1023 },
    { 451, { -3720.0f, 800.0f, 0.0f }, 2, 309, 1022 },
    { 452, { -3720.0f, 800.0f, 350.0f }, 3, 308, 1021 },
};

enum HornState {
    kHornNew = 0,
    kSilent = 1,
    kBlowing = 2,
};

// Horn local words: table row, steam point.
constexpr int32_t kHornRow = 0;
constexpr int32_t kSteam = 1;
constexpr float kHornScale = 0.25f;
constexpr float kFacing = -90.0f;
constexpr int32_t kSteamNode = 5;
constexpr float kSteamShift = -60.0f;

// An id that is not in the table gives row 0, the same as a match on the first row.
template <typename Row, size_t N>
int32_t RowIndexOf(const Row (&table)[N], int32_t actorId) {
    for (size_t k = 0; k < N; k++) {
        if (table[k].actorId == actorId) {
            return static_cast<int32_t>(k);
        }
    }
    return 0;
}

void* CopyAt(const ActorRecord* actor, int32_t which) {
    void* copy;
    std::memcpy(&copy, &actor->local[kCopies + 2 * which], sizeof(copy));
    return copy;
}

void CopySet(ActorRecord* actor, int32_t which, void* copy) {
    std::memcpy(&actor->local[kCopies + 2 * which], &copy, sizeof(copy));
}

const LockButton& ButtonOf(const ActorRecord* button) {
    return kButtons[LocalInt(button, kRow)];
}

void SolvedPiece() {
    bundle_set_angle(kPieceAngle);
    fx_piece_spawn(kPiece, &kPieceAt);
}

// The delays count from this call, itself 0.6 seconds after the last digit, so the piece appears
// 2.8 seconds after the stomp. It must fall between the camera change at 2 seconds and the reset
// at 5 to be seen.
void Solved() {
    music_track_play(kTrackSolved, kTrackVolume);
    delay_player_control(1.0f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(2.0f, kSolvedCamera);
    delay_call(2.2f, overlay8_lock_spawn_piece);
    delay_camera_reset(5.0f);
    delay_player_control(5.0f, PLAYER_CONTROL_POP_LOCK);
}

void Wrong(uint64_t marker) {
    overlay8_lock_wrong(reinterpret_cast<ActorMarker*>(marker));
}

void ButtonEnter(ActorRecord* button, int32_t state);

void ButtonBack(ActorRecord* button) {
    button->position = ButtonOf(button).position;
}

// The blend writes into vertices, so it needs copies that leave the model's own list untouched as
// its source. There are two, so that a frame can be filled while the renderer still reads the one
// before. They are kept from press to press.
void MakeCopies(ActorRecord* button) {
    if (CopyAt(button, 0) != nullptr) {
        return;
    }
    void* model = actor_model_cached(button);
    void* own = model != nullptr ? model_vertex_block_get(model) : nullptr;
    if (own == nullptr) {
        return;
    }
    void* first = vtxlist_clone(own);
    void* second = first != nullptr ? vtxlist_clone(own) : nullptr;
    // Both copies are stored or neither, so a test of copy 0 answers for both. Without them the
    // button still works but shows no colour, and the next press tries again.
    if (second == nullptr) {
        heap_free(first);
        return;
    }
    CopySet(button, 0, first);
    CopySet(button, 1, second);
}

void ButtonEnter(ActorRecord* button, int32_t state) {
    const LockButton& row = ButtonOf(button);
    // Leaving the pressed state puts the button back at its row's height, whatever height the rise
    // had reached.
    if (actor_state_get(button) == kPressed && state != kPressed) {
        ButtonBack(button);
    }
    LocalFloatSet(button, kTimer, 0.0f);
    actor_state_set(button, state);
    if (state != kPressed) {
        return;
    }
    sfx_play_id(kPressSound);
    MakeCopies(button);
    flags_map_set(row.mapFlag, 1);
    button->position.y -= kPressDepth;
    // The button is back up after 30 / 60 = 0.5 seconds but stays in kPressed for the full second,
    // and until then further stomps are ignored.
    LocalFloatSet(button, kTimer, kPopUpTime);
    const int32_t digit = button->descriptor->actorId - kFirstButtonId;
    ActorRecord* lock = FirstOfMarkerKind(kLockKind);
    // Without a lock the answer is 0, the same as from a lock that is not open: the button sinks
    // and its horn blows, but no colour is shown.
    LocalIntSet(button, kResult, lock != nullptr ? overlay8_lock_enter_digit(lock, digit, button) : 0);
}

void ButtonFree(ActorRecord* button) {
    LocalFloatSet(button, kTimer, 0.0f);
    if (actor_state_get(button) == kPressed) {
        ButtonBack(button);
    }
    // Back to the state in which an update would do the whole set-up again.
    actor_state_set(button, kRemoved);
    if (CopyAt(button, 0) != nullptr) {
        // The renderer may still read last frame's copy.
        Game_WaitGfxIdleIfGameThread(nullptr);
        heap_free(CopyAt(button, 0));
        heap_free(CopyAt(button, 1));
        // Cleared after the release, so that a second call finds nothing left to free.
        CopySet(button, 0, nullptr);
        CopySet(button, 1, nullptr);
    }
}

const Horn& HornOf(const ActorRecord* horn) {
    return kHorns[LocalInt(horn, kHornRow)];
}

// Shoots the steam along negative x, towards the side where the buttons stand, while the
// acceleration bends it upwards. The start is the point stored by the draw; it is the origin until
// the horn has been drawn once.
void Steam(const ActorRecord* horn) {
    ParticleEmitter* emitter = particle_emitter_new(10);
    if (emitter == nullptr) {
        return;
    }
    const Vec3f at = LocalVec(horn, kSteam);
    particle_emitter_set_model(emitter, 1806);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_acceleration_range(emitter, 0.0f, 100.0f, 0.0f, 0.0f, 250.0f, 0.0f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_spawn_offset_range(emitter, -5.0f, -5.0f, 0.0f, 5.0f, 5.0f, 0.0f);
    particle_emitter_set_velocity_range(emitter, -400.0f, 0.0f, -30.0f, -800.0f, 0.0f, 30.0f);
    particle_emitter_set_scale_range(emitter, 1.0f, 2.0f);
    particle_emitter_set_end_scale_range(emitter, 3.0f, 5.0f);
    particle_emitter_set_interval_range(emitter, 0.05f, 0.1f);
    particle_emitter_set_lifetime_range(emitter, 1.5f, 2.5f);
    particle_emitter_set_fade(emitter, 0.0f, 0.5f);
    particle_emitter_set_duration(emitter, 0.5f);
}

// Going to kSilent changes the state alone; sound, steam and animation belong to the start of a
// blow.
void HornEnter(ActorRecord* horn, int32_t state) {
    actor_state_set(horn, state);
    if (state != kBlowing) {
        return;
    }
    const Horn& row = HornOf(horn);
    creature::SkelSwitch(horn, row.animation, 0.0f, 0.5f);
    creature::SkelMode(horn, 2);
    delay_sfx_play(0.1f, row.sound, 1.0f, 32000);
    Steam(horn);
}

} // namespace

// Answers 0 when the lock is not open, 1 for a right digit, 2 for a wrong one and 3 for the digit
// that completes the code. The button must not be null, since a wrong digit reads its marker.
int32_t overlay8_lock_enter_digit(ActorRecord* lock, int32_t digit, ActorRecord* button) {
    if (actor_state_get(lock) != kOpen) {
        return 0;
    }
    const int32_t progress = LocalInt(lock, kProgress);
    if (progress >= 0 && progress < kCodeLength && kCode[progress] == '0' + digit) {
        LocalIntSet(lock, kProgress, progress + 1);
        if (progress + 1 < kCodeLength) {
            delay_music_play(0.6f, kTrackNote, kTrackVolume);
            return 1;
        }
        delay_call(0.6f, overlay8_lock_solved);
        // Set at once rather than with the delayed scene, so a stomp in the 0.6 seconds between
        // gets 0 and cannot start a second scene.
        actor_state_set(lock, kSolved);
        return 3;
    }
    delay_call_1(1.0f, Wrong, reinterpret_cast<uintptr_t>(button->marker));
    // The wrong digit is not tried as a new first digit. After 2, 2, 1 the lock expects 3; a 2
    // there resets the progress to 0, and the code must then be entered from its first 2.
    LocalIntSet(lock, kProgress, 0);
    return 2;
}

void overlay8_lock_solved(void) {
    Solved();
}

void overlay8_lock_spawn_piece(void) {
    SolvedPiece();
}

// Runs a second after the wrong digit. The marker handed through the delay is not read here, so it
// does not matter whether the button still exists.
void overlay8_lock_wrong(ActorMarker*) {
    music_track_play(kTrackWrong, kTrackVolume);
    player_interrupt49(kKnockBack);
}

void overlay8_lock_update(ActorRecord* lock) {
    if (actor_state_get(lock) == kLockNew) {
        LocalIntSet(lock, kProgress, 0);
        // With the piece already known the lock starts out solved and answers 0 to every digit.
        actor_state_set(lock, puzzlepiece_is_known(kPiece) ? kSolved : kOpen);
    }
}

void overlay8_lock_button_set_state(ActorRecord* button, int32_t state) {
    ButtonEnter(button, state);
}

void overlay8_lock_button_stomp(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* button = marker_get_actor(marker);
    if (button != nullptr && actor_state_get(button) == kUp) {
        ButtonEnter(button, kPressed);
    }
}

void overlay8_lock_button_free(ActorRecord* button) {
    ButtonFree(button);
}

void overlay8_lock_button_update(ActorRecord* button) {
    if (actor_state_get(button) == kRemoved) {
        // MakeCopies and ButtonFree take a non-null word for a copy the button owns, so both words
        // must be null before either can run.
        CopySet(button, 0, nullptr);
        CopySet(button, 1, nullptr);
        KeepDrawing(button);
        marker_free_callback_set(button->marker, overlay8_lock_button_free);
        marker_collision_callbacks_set(button->marker, nullptr, overlay8_lock_button_stomp, nullptr);
        LocalIntSet(button, kRow, RowIndexOf(kButtons, button->descriptor->actorId));
        // A flag left standing would make the horn blow without a stomp.
        flags_map_set(ButtonOf(button).mapFlag, 0);
        ButtonBack(button);
        LocalFloatSet(button, kTimer, 0.0f);
        button->yaw = kFacing;
        actor_state_set(button, kUp);
    }
    const LockButton& row = ButtonOf(button);
    const float dt = frametime_delta();
    const float timer = LocalFloat(button, kTimer);
    if (timer > 0.0f) {
        LocalFloatSet(button, kTimer, timer - dt);
        if (timer - dt <= 0.0f) {
            // Also restores the height and clears the timer, so nothing is left to do in this
            // update.
            ButtonEnter(button, kUp);
            return;
        }
    }
    if (actor_state_get(button) == kPressed && button->position.y < row.position.y) {
        const float before = button->position.y;
        // Rises at 60 units per second and stops at the row's height. With steps of 1/30 second a
        // button pressed down to 660 gains 2 units each and is back at 690 after 15.
        button->position.y = before + kRiseSpeed * dt < row.position.y ? before + kRiseSpeed * dt : row.position.y;
        const float flagLine = row.position.y - kFlagClearDepth;
        if (before < flagLine && button->position.y >= flagLine) {
            flags_map_set(row.mapFlag, 0);
        }
    }
}

void overlay8_lock_button_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* button = marker_get_actor(marker);
    if (button == nullptr || actor_state_get(button) == kRemoved) {
        return;
    }
    const int32_t result = LocalInt(button, kResult);
    // Colour needs an answer other than 0 and a pair of copies; otherwise the button is drawn with
    // its own vertices.
    if (actor_state_get(button) == kPressed && result != 0 && CopyAt(button, 0) != nullptr) {
        // Swaps to the copy that was not used for the last coloured draw before writing into it.
        const int32_t front = LocalInt(button, kFront) ^ 1;
        LocalIntSet(button, kFront, front);
        void* model = actor_model_cached(button);
        void* own = model != nullptr ? model_vertex_block_get(model) : nullptr;
        if (own != nullptr) {
            // Goes from 1 when fully pressed to 0 at the top, so the colour fades as the button
            // rises: at 675 it is 15 / 30 = 0.5. Answers 1 and 3 both show green.
            const float depth = (ButtonOf(button).position.y - button->position.y) / kPressDepth;
            vtxlist_blend(CopyAt(button, front), result == 2 ? kRed : kGreen, depth, own);
            // Has to be set before the draw call below for the model to be drawn from the copy.
            model_draw_vertices_set(CopyAt(button, front));
        }
    }
    actor_draw(marker, gfx, mtx, vtx);
}

void overlay8_horn_set_state(ActorRecord* horn, int32_t state) {
    HornEnter(horn, state);
}

void overlay8_horn_update(ActorRecord* horn) {
    if (actor_state_get(horn) == kHornNew) {
        KeepDrawing(horn);
        LocalIntSet(horn, kHornRow, RowIndexOf(kHorns, horn->descriptor->actorId));
        LocalVecSet(horn, kSteam, { 0.0f, 0.0f, 0.0f });
        horn->position = HornOf(horn).position;
        horn->yaw = kFacing;
        horn->scale = kHornScale;
        actor_state_set(horn, kSilent);
    }
    switch (actor_state_get(horn)) {
        case kSilent:
            // The flag is polled, not consumed: a horn that falls silent while it still stands
            // would blow again in the next update.
            if (flags_map_get(HornOf(horn).mapFlag)) {
                HornEnter(horn, kBlowing);
            }
            break;
        case kBlowing:
            if (creature::SkelEnded(horn)) {
                HornEnter(horn, kSilent);
            }
            break;
        default:
            break;
    }
}

void overlay8_horn_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* horn = marker_get_actor(marker);
    if (horn == nullptr || actor_state_get(horn) == kHornNew) {
        return;
    }
    // The animation's pose is used for a blowing horn alone; a silent one is drawn without it.
    if (actor_state_get(horn) == kBlowing) {
        if (SkeletalAnimPlayer* player = creature::Skeletal(horn)) {
            model_draw_pose_set(skel_anim_pose(player));
        }
    }
    const Vec3f rotation = { horn->pitch, horn->yaw, horn->roll };
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, horn);
    ModelNodeTable* nodes = actor_shared_node_table_get();
    model_draw_nodes_set(nodes);
    model_draw(gfx, mtx, &horn->position, &rotation, kHornScale, nullptr, actor_model_cached(horn));
    Vec3f steam;
    // Read after the draw, which fills the node table, and kept in the horn's own words because
    // the table is shared. If the node gives no position, the earlier point stays.
    if (model_node_position_get(nodes, kSteamNode, &steam)) {
        steam.x += kSteamShift;
        LocalVecSet(horn, kSteam, steam);
    }
}
