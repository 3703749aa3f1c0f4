/*
 * Answers the game's calls for player, camera, map and sound voices from one shared record, so the
 * sound modules run without the rest of the game. Tests set fields of that record, run a module's
 * update, and read back what it did. A voice request appends a voice and fills the caller's
 * handle; later requests find the voice through that handle and write down the values they were
 * sent. Voices end when a test ends them, which clears the handle the slot watches. Some answers
 * also change the record, such as the player's lock and music mode, so one check's effects are
 * seen by the next.
 */
#include "SoundWorld.h"

#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/gc/dialog.h"
#include "core2/map/demo.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playersound.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/zv/playerpredicates.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"

#include <algorithm>

namespace soundtest {

namespace {

// A single instance, since the wrapped functions are free functions with no argument that could
// carry a world. Resetting it destroys its voices, so no handle or reference from an earlier test
// may be used afterwards.
SoundWorld sWorld;

// Valid only for a state that lies inside a FakeVoice, and only while that state is the struct's
// first member, so that both share one address.
FakeVoice& VoiceOf(SoundState* state) {
    return *reinterpret_cast<FakeVoice*>(state);
}

SoundState* Start(bool musicBank, int32_t id, SoundHandle* handle) {
    // The caller's handle keeps the address of this element's state, so the container must not
    // move elements as it grows. A deque appended to at its end keeps them in place; a vector
    // would not.
    FakeVoice& voice = sWorld.voices.emplace_back();
    voice.musicBank = musicBank;
    voice.id = id;
    voice.handle = handle;
    *handle = { &voice.state, 0 };
    // A voice is always given, so the limit on voices seen in the tests does not come from here.
    return &voice.state;
}

// The voice a request reaches: none once the voice has ended.
FakeVoice* Reached(SoundHandle handle) {
    // The ended flag is needed beside the null check: handles are passed by value, and a copy made
    // before the voice ended still points at it. A voice that was merely stopped is still reached.
    if (handle.state == nullptr || VoiceOf(handle.state).ended) {
        return nullptr;
    }
    return &VoiceOf(handle.state);
}

} // namespace

// A voice told to stop still counts here until it has been ended.
size_t SoundWorld::Sounding() const {
    return static_cast<size_t>(std::count_if(voices.begin(), voices.end(), [](const FakeVoice& v) { return !v.ended; }));
}

void SoundWorld::End(FakeVoice& voice) {
    // The handle may have been given to a later voice by now. It is cleared only if it still names
    // this one, or ending an old voice would cut off the new one. Ending a voice twice changes
    // nothing.
    if (!voice.ended && voice.handle != nullptr && voice.handle->state == &voice.state) {
        voice.handle->state = nullptr;
    }
    voice.ended = true;
}

void SoundWorld::EndStopped() {
    for (FakeVoice& voice : voices) {
        if (voice.stopped) {
            End(voice);
        }
    }
}

void SoundWorld::EndAll() {
    for (FakeVoice& voice : voices) {
        End(voice);
    }
}

SoundWorld& World() {
    return sWorld;
}

} // namespace soundtest

using soundtest::World;

// The game's own operations, answered by the world above for this test program: its
// link wraps each (the functions with C++ linkage by their mangled names).
extern "C" bool __wrap_player_present(void) {
    return World().playerPresent;
}

extern "C" void __wrap_player_pos_get(Vec3f* out) {
    *out = World().player;
}

extern "C" int32_t __wrap_player_water_mode(void) {
    return World().waterMode;
}

// The linker matches wraps by symbol. Here 21 is the length of the function's name and P5Vec3f its
// parameter, a pointer to Vec3f, so a changed name or signature needs a changed wrap name too.
extern "C" void __wrap__Z21viewport_position_getP5Vec3f(Vec3f* out) {
    *out = World().camera;
}

extern "C" void __wrap__Z21viewport_look_dir_getP5Vec3f(Vec3f* out) {
    *out = World().look;
}

extern "C" int32_t __wrap_gameloop_mode_get(void) {
    return World().gameMode;
}

extern "C" bool __wrap_audio_thread_responsive(void) {
    return World().audioThreadResponsive;
}

extern "C" bool __wrap_sfx_bank_sound_loops(int32_t id) {
    return World().loopingSounds.count(id) != 0;
}

extern "C" bool __wrap_sfx_music_bank_sound_loops(int32_t id) {
    // The music bank counts from 0 while the test's set holds full sound ids: bank number 1046 is
    // looked up as 2047.
    return World().loopingSounds.count(id + 1001) != 0;
}

extern "C" SoundState* __wrap_sfx_voice_alloc_sfx_bank(int32_t id, SoundHandle* handle) {
    return soundtest::Start(false, id, handle);
}

extern "C" SoundState* __wrap_sfx_voice_alloc_music_bank(int32_t id, SoundHandle* handle) {
    return soundtest::Start(true, id, handle);
}

extern "C" void __wrap_sfx_voice_set_pitch(SoundHandle handle, float pitch) {
    if (soundtest::FakeVoice* voice = soundtest::Reached(handle)) {
        voice->pitch = pitch;
    }
}

extern "C" void __wrap_sfx_voice_set_volume(SoundHandle handle, int32_t volume) {
    if (soundtest::FakeVoice* voice = soundtest::Reached(handle)) {
        voice->volume = volume;
    }
}

extern "C" void __wrap_sfx_voice_set_fxmix(SoundHandle handle, int32_t amount) {
    if (soundtest::FakeVoice* voice = soundtest::Reached(handle)) {
        voice->fxmix = amount;
    }
}

extern "C" void __wrap_sfx_voice_set_pan(SoundHandle handle, int32_t pan) {
    if (soundtest::FakeVoice* voice = soundtest::Reached(handle)) {
        voice->pan = pan;
    }
}

extern "C" void __wrap_sfx_voice_stop(SoundHandle handle) {
    if (soundtest::FakeVoice* voice = soundtest::Reached(handle)) {
        // Leaves the handle set, as a real voice takes time to fall silent. A test calls End or
        // EndStopped to finish it.
        voice->stopped = true;
    }
}

extern "C" int32_t __wrap_map_current_id(void) {
    return World().map;
}

extern "C" bool __wrap__Z28player_in_special_move_statev(void) {
    return World().specialMove;
}

extern "C" bool __wrap__Z16flags_global_geti(int32_t n) {
    return World().globalFlags.count(n) != 0;
}

extern "C" void __wrap_player_pos_fetch(Vec3f* out) {
    *out = World().player;
}

// The point and the flags are ignored; the test decides the answer.
extern "C" bool __wrap_mapmodel_point_hit(const Vec3f*, uint32_t) {
    return World().referenceHit;
}

extern "C" void __wrap_idle_zone_timer_update(int32_t zone) {
    World().zoneTimer.push_back(zone);
}

extern "C" bool __wrap_transition_is_busy(void) {
    return World().transitionBusy;
}

extern "C" int32_t __wrap_bonus_puzzle_index(void) {
    return World().bonusIndex;
}

extern "C" bool __wrap_map_fixed_exit_take(void) {
    // Reading the exit uses it up: a test sets it again for each return it wants to play.
    const bool taken = World().fixedExit;
    World().fixedExit = false;
    return taken;
}

extern "C" bool __wrap_player_locked(void) {
    return World().playerLocked;
}

extern "C" void __wrap_player_lock_push_at(int32_t kind, const Vec3f*) {
    World().playerLocked = true;
    World().hub.push_back("lock " + std::to_string(kind));
}

extern "C" void __wrap_player_lock_push_or_pop(int32_t kind) {
    // Kind 0 unlocks. The lock is a plain flag and not a stack, so one unlock clears it however
    // many locks came before.
    World().playerLocked = kind != 0;
    World().hub.push_back(kind == 0 ? "unlock" : "lock " + std::to_string(kind));
}

extern "C" int32_t __wrap_player_music_mode_get(void) {
    return World().musicMode;
}

extern "C" void __wrap_player_music_mode_apply(int32_t mode) {
    // Kept as well as logged, so the next check reads back the mode it applied.
    World().musicMode = mode;
    World().hub.push_back("music " + std::to_string(mode));
}

extern "C" bool __wrap_player_flag_test(int32_t n) {
    // Flag 23 follows the record; every other flag reads as unset.
    return n == 23 && World().inBonusRoom;
}

extern "C" bool __wrap__Z24puzzlepiece_is_collectedi(int32_t n) {
    return n == 16 && World().pieceSeen;
}

extern "C" void __wrap_firstperson_rotation_get(Vec3f* out) {
    *out = World().firstPersonRotation;
}

extern "C" void __wrap_demo_start_bonus(int32_t row) {
    World().hub.push_back("bonus " + std::to_string(row));
}

// The dialog closes at once, answering 0.
extern "C" bool __wrap_dialog_start(int32_t textId, int32_t, const float*, ActorMarker* speaker,
                                    DialogCloseCallback onClose, DialogEventCallback) {
    // Logged before the callback runs, so whatever closing the dialog sets off is listed after it,
    // as in "dialog 3616", "unlock". The callback runs inside this call, before the caller has its
    // result.
    World().hub.push_back("dialog " + std::to_string(textId));
    if (onClose != nullptr) {
        onClose(speaker, textId, 0);
    }
    return true;
}
