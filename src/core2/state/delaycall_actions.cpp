// The ready-made schedulers of the delayed-call queue and the callbacks they queue.
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/state/delaycall.h"
#include "core2/actor/spawnable.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/gc/pendingwarp.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cstring>

namespace {

// Behaviour ids of "VanillaBehavior" that may take a scheduled dialog or actor spawn
// over: two questions, so that an answer for an actor kind never meets a text id.
constexpr int32_t kHookDelayedSpawn = 46;
constexpr int32_t kHookDelayedDialog = 131;
// Pitch crosses the queue as whole thousandths, because the call words carry integers: 1.5 is
// queued as 1500 and divided back to 1.5 when the sound plays.
constexpr float kPitchScale = 1000.0f;

// The fields fill 4 + 4 + 4 + 12 + 4 + 4 = 32 bytes with no padding. The position is held by
// value, so the caller's vector may change or go away before the sound plays.
struct SfxAtPayload {
    int32_t id;
    float pitch;
    int32_t volume;
    Vec3f position;
    float nearDistance;
    float farDistance;
};
static_assert(sizeof(SfxAtPayload) == 32);

// Text id, flags and position take 20 bytes; 4 bytes of padding then align three 8-byte pointers,
// which gives 48. The size check therefore holds only where pointers have 64 bits.
struct DialogPayload {
    int32_t textId;
    int32_t flags;
    Vec3f position;
    ActorMarker* speaker;
    DialogCloseCallback onClose;
    DialogEventCallback onEvent;
};
static_assert(sizeof(DialogPayload) == 48);

struct PiecePayload {
    int32_t piece;
    Vec3f position;
};
static_assert(sizeof(PiecePayload) == 16);

// The position stays in floats here and becomes whole units only when ActorSpawn runs.
struct ActorSpawnPayload {
    int32_t actorId;
    int32_t argument;
    Vec3f position;
};
static_assert(sizeof(ActorSpawnPayload) == 20);

// Signed values travel in the call's words sign-extended.
uint64_t Word(int32_t value) {
    // Widening through int64_t keeps the sign: -1 fills all 64 bits, and Int takes the low 32 bits
    // back as -1.
    return static_cast<uint64_t>(static_cast<int64_t>(value));
}

int32_t Int(uint64_t word) {
    return static_cast<int32_t>(word);
}

template <typename Payload> DelayedCall* SchedulePayload(float delay, void (*callback)(void*), const Payload& data) {
    // Pointer and size come from the same object, so they always agree. The compiler cannot check
    // that the callback copies out the same Payload type, since it sees just a void pointer; keep
    // each scheduler and its callback paired.
    return delay_call_payload(delay, callback, &data, sizeof(data));
}

void CameraRelease() {
    camera_reset_to_player();
}

void CameraReset() {
    camera_set_mode_dynamic();
}

void StaticCamera(uint64_t setup) {
    camera_static_use_setup(Int(setup));
}

void MusicPlay(uint64_t track, uint64_t volume) {
    music_track_play(Int(track), Int(volume));
}

void MusicStop(uint64_t track) {
    music_track_stop(Int(track));
}

void SfxPlay(uint64_t id, uint64_t pitchThousandths, uint64_t volume) {
    sfx_play_id_pitch_volume_no_water(Int(id), static_cast<float>(Int(pitchThousandths)) / kPitchScale, Int(volume));
}

void SfxAt(void* payload) {
    SfxAtPayload sound;
    // Copying the bytes into a local means the payload address needs no particular alignment. The
    // payload structs must stay trivially copyable for this.
    std::memcpy(&sound, payload, sizeof(sound));
    sfx_play_at_no_water(sound.id, sound.pitch, sound.volume, &sound.position, sound.nearDistance, sound.farDistance);
}

void DialogStart(void* payload) {
    DialogPayload dialog;
    std::memcpy(&dialog, payload, sizeof(dialog));
    const Vec3f& p = dialog.position;
    // A position of exactly (0, 0, 0) stands for no position, because the payload has no separate
    // mark for it. delay_dialog_start stores zeros for a null position, and this test turns them
    // back into a null pointer.
    const bool none = p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
    dialog_start(dialog.textId, dialog.flags, none ? nullptr : &p.x, dialog.speaker, dialog.onClose, dialog.onEvent);
}

void PlayerControl(uint64_t word) {
    // The mode travels as a plain word, and a value without a case does nothing when the call
    // comes due.
    switch (Int(word)) {
        case PLAYER_CONTROL_POP_LOCK:
            player_lock_push_or_pop(0);
            break;
        case PLAYER_CONTROL_LOCK_1:
            player_lock_push_or_pop(1);
            break;
        case PLAYER_CONTROL_LOCK_3:
            player_lock_push_or_pop(3);
            break;
        case PLAYER_CONTROL_LOCK_2:
            player_lock_push_or_pop(2);
            break;
        case PLAYER_CONTROL_WARP:
            warp_execute();
            break;
        default:
            break;
    }
}

// Besides supplying the argument 1, this wrapper has an address of its own, by which
// delaycall_lifts_lock recognises the queued call.
void PauseUnblock() {
    pausemenu_block_adjust(1);
}

void MapFlagSet(uint64_t n) {
    flags_map_set(Int(n), 1);
}

void PieceSpawn(void* payload) {
    PiecePayload piece;
    std::memcpy(&piece, payload, sizeof(piece));
    fx_piece_spawn(piece.piece, &piece.position);
}

void ActorSpawn(void* payload) {
    ActorSpawnPayload spawn;
    std::memcpy(&spawn, payload, sizeof(spawn));
    // The casts cut toward zero, so 12.7 becomes 12 and -12.7 becomes -12.
    const Vec3i position = { static_cast<int32_t>(spawn.position.x), static_cast<int32_t>(spawn.position.y),
                             static_cast<int32_t>(spawn.position.z) };
    spawnable_spawn(spawn.actorId, &position, spawn.argument);
}

} // namespace

DelayedCall* delay_camera_release(float delay) {
    return delay_call(delay, CameraRelease);
}

DelayedCall* delay_camera_reset(float delay) {
    return delay_call(delay, CameraReset);
}

DelayedCall* delay_static_camera(float delay, int32_t setup) {
    return delay_call_1(delay, StaticCamera, Word(setup));
}

DelayedCall* delay_music_play(float delay, int32_t track, int32_t volume) {
    return delay_call_2(delay, MusicPlay, Word(track), Word(volume));
}

DelayedCall* delay_music_stop(float delay, int32_t track) {
    return delay_call_1(delay, MusicStop, Word(track));
}

DelayedCall* delay_sfx_play(float delay, int32_t id, float pitch, int32_t volume) {
    // The cast drops what lies below a thousandth: a pitch of 1.2345 is queued as 1234 and plays
    // as 1.234.
    const auto thousandths = static_cast<int32_t>(pitch * kPitchScale);
    return delay_call_3(delay, SfxPlay, Word(id), Word(thousandths), Word(volume));
}

DelayedCall* delay_sfx_at(float delay, int32_t id, float pitch, int32_t volume, const Vec3f* position,
                          float nearDistance, float farDistance) {
    // The position is read at once and must not be null, unlike in delay_dialog_start and
    // delay_actor_spawn.
    return SchedulePayload(delay, SfxAt, SfxAtPayload { id, pitch, volume, *position, nearDistance, farDistance });
}

int32_t delay_dialog_start(float delay, int32_t textId, int32_t flags, const Vec3f* position, ActorMarker* speaker,
                           DialogCloseCallback onClose, DialogEventCallback onEvent) {
    // A true answer means that the dialog was taken over: nothing is queued and the caller gets 1,
    // against 0 for a queued dialog.
    if (PortEnhancements_VanillaBehavior(kHookDelayedDialog, 0, textId, position)) {
        return 1;
    }
    const Vec3f where = position != nullptr ? *position : Vec3f {};
    SchedulePayload(delay, DialogStart, DialogPayload { textId, flags, where, speaker, onClose, onEvent });
    return 0;
}

DelayedCall* delay_player_control(float delay, int32_t mode) {
    return delay_call_1(delay, PlayerControl, Word(mode));
}

DelayedCall* delay_pausemenu_unblock(float delay) {
    return delay_call(delay, PauseUnblock);
}

// Tells whether a queued call would unblock the pause menu or pop a player lock, by comparing its
// callback address. Another callback that lifts a lock must be added here to be recognised.
bool delaycall_lifts_lock(const DelayedCall* call) {
    if (call->callback == PauseUnblock) {
        return true;
    }
    // pausemenu_block_adjust may also be queued directly. It then counts only with a single word
    // argument that is not 0; the kind is tested first so that args[0] is read as a word.
    if (call->callback == reinterpret_cast<DelayedCallFn>(pausemenu_block_adjust)) {
        return call->kind == DELAYCALL_KIND_WORDS_1 && Int(call->args[0]) != 0;
    }
    // Of the PlayerControl modes just the pop counts; a queued PLAYER_CONTROL_LOCK_1, for example,
    // answers false.
    return call->callback == reinterpret_cast<DelayedCallFn>(PlayerControl) && call->kind == DELAYCALL_KIND_WORDS_1 &&
           Int(call->args[0]) == PLAYER_CONTROL_POP_LOCK;
}

DelayedCall* delay_map_flag_set(float delay, int32_t n) {
    return delay_call_1(delay, MapFlagSet, Word(n));
}

DelayedCall* delay_piece_spawn(float delay, int32_t piece, const Vec3f* position) {
    return SchedulePayload(delay, PieceSpawn, PiecePayload { piece, *position });
}

DelayedCall* delay_actor_spawn(float delay, int32_t actorId, int32_t argument, const Vec3f* position) {
    // A null result here means that the spawn was taken over and not queued, so callers must be
    // ready for it before they use the returned call.
    if (PortEnhancements_VanillaBehavior(kHookDelayedSpawn, 0, actorId, position)) {
        return nullptr;
    }
    // A null position spawns at the origin. ActorSpawn passes on the zeros as a real place, while
    // DialogStart treats them as none.
    const Vec3f where = position != nullptr ? *position : Vec3f {};
    return SchedulePayload(delay, ActorSpawn, ActorSpawnPayload { actorId, argument, where });
}
