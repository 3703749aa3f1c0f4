// The six music slots: slot n holds at most one track and drives music player n;
// slot 0 the main track, 1 to 4 other tracks, 5 the game mode's. Each slot fades toward
// the lowest of its volume requests. Game thread.
#include "core1/music.h"

#include "core1/musicplayer.h"
#include "core1/musicrequests.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kSlots = MUSIC_PLAYERS;
constexpr int32_t kMainSlot = 0;
constexpr int32_t kModeSlot = 5;
// Length of requestIds, so request numbers run from 0 to 13.
constexpr int32_t kRequestSlots = 14;
constexpr float kAgeLimit = 600.0f;
// Volume change per fade step; from 15000 down to 0 that is four steps: 11000, 7000, 3000, 0.
constexpr int32_t kDuckStep = 4000;
constexpr float kJingleDuckSeconds = 2.0f;
// The three request numbers index requestIds. Callers that use the same number on a slot share one
// request there, so a later call changes or withdraws what an earlier one asked for.
constexpr int32_t kRequestMain = 0;
constexpr int32_t kRequestDuck = 1;
constexpr int32_t kRequestJingle = 6;

// A fade moves volume by fadeStep, which is signed, until it reaches targetVolume; a fadeStep of 0
// means no fade is running. A slot is free when its track is -1, and its other fields may then
// keep old values, so code that takes a slot must set the ones it relies on.
struct MusicSlot {
    float delay;
    // Summed frame time, set back to 0 when a fade lifts the volume from 0; it holds off the idle
    // test in music_update.
    float age;
    int32_t volume;
    int32_t targetVolume;
    int16_t track;
    int16_t fadeStep;
    uint8_t persistent;
    // Asks StepFade to stop the slot when a fade to 0 gets there, instead of leaving a silent
    // track in it.
    uint8_t releaseWhenSilent;
    MusicRequestPool requests;
    // The pool id of this slot's request under each request number; 0 when there is none.
    std::array<int32_t, kRequestSlots> requestIds;
};

std::array<MusicSlot, kSlots> sSlots;
// Set by FadeSlot and kept up by music_update while a fade moves; when false the fade pass is
// skipped.
bool sFadePending = false;

bool Holds(const MusicSlot& slot) {
    return slot.track != -1;
}

// Slots 1 to 4: the one holding track, else the first free one; -1 when none.
int32_t FindSlot(int32_t track) {
    // All four slots are searched for the track before a free one is considered, so a track in
    // slot 3 is found even when slot 1 is free. The result can be a free slot, so a caller that
    // needs the track to be there must also test Holds.
    for (int32_t i = 1; i <= 4; i++) {
        if (sSlots[i].track == track) {
            return i;
        }
    }
    for (int32_t i = 1; i <= 4; i++) {
        if (!Holds(sSlots[i])) {
            return i;
        }
    }
    return -1;
}

// The ids are cleared together with the pool, because an old id could later name an entry that the
// pool has given to another request.
void ResetRequests(MusicSlot& slot, int32_t volume, int32_t step) {
    slot.requests.Reset(volume, step);
    slot.requestIds.fill(0);
}

void SlotStop(int32_t index) {
    MusicSlot& slot = sSlots[index];
    // Read before the track becomes -1, for which the default volume would be 0.
    const int32_t defaultVolume = music_track_default_volume(slot.track);
    ResetRequests(slot, defaultVolume, defaultVolume);
    slot.persistent = 0;
    slot.releaseWhenSilent = 0;
    slot.track = -1;
    music_player_assign_track(index, -1);
}

// Puts track in the slot, silent or at volume, with the base request {volume, volume}.
void SlotTake(int32_t index, int32_t track, int32_t volume) {
    // The slot's volume and persistent flag are not written here; both callers set the volume
    // right after.
    MusicSlot& slot = sSlots[index];
    slot.track = static_cast<int16_t>(track);
    slot.fadeStep = 0;
    slot.releaseWhenSilent = 0;
    slot.age = 0.0f;
    ResetRequests(slot, volume, volume);
    music_player_assign_track(index, track);
}

// Fades a slot that holds a track toward its requests after the request through id
// changed. A track fade always restarts the fade; the main slot's only when the
// volume changes.
void FadeSlot(int32_t index, int32_t volume, int32_t step, int32_t* id, bool trackFade) {
    MusicSlot& slot = sSlots[index];
    // A request for an empty slot is dropped, not kept for the next track.
    if (!Holds(slot)) {
        return;
    }
    const MusicVolumeRequest result = slot.requests.Update(volume, step, id, music_track_default_volume(slot.track));
    if (!trackFade && result.volume == slot.volume) {
        return;
    }
    if (trackFade) {
        slot.delay = 0.0f;
    }
    // With equal volumes the step is negative, so the next StepFade passes the target and lands on
    // it at once.
    slot.fadeStep = static_cast<int16_t>(slot.volume < result.volume ? result.step : -result.step);
    slot.targetVolume = result.volume;
    sFadePending = true;
}

void MainFade(int32_t volume, int32_t step, int32_t* id) {
    FadeSlot(kMainSlot, volume, step, id, false);
}

void TrackFade(int32_t track, int32_t volume, int32_t step, int32_t request) {
    const int32_t index = FindSlot(track);
    if (index < 0) {
        return;
    }
    MusicSlot& slot = sSlots[index];
    // A fade on a track that is in no slot starts it from silence. Volume 0 has nothing to fade
    // and takes no slot; a negative volume fades the track in toward its default volume.
    if (!Holds(slot)) {
        if (volume == 0) {
            return;
        }
        music_player_assign_track(index, track);
        slot.track = static_cast<int16_t>(track);
        slot.age = 0.0f;
        slot.volume = 0;
        slot.releaseWhenSilent = 0;
        // Over a base of {0, 0} the first request is louder and becomes the new base: {20000, 500}
        // gives a fadeStep of 500 and a rise that takes 40 steps.
        ResetRequests(slot, 0, 0);
        music_player_set_volume(index, 0);
    }
    FadeSlot(index, volume, step, &slot.requestIds[static_cast<size_t>(request)], true);
}

void ReleaseJingleDuck() {
    music_all_fade_request(-1, kDuckStep, kRequestJingle);
}

// Delayed-call forms of the timed operations: the track, or the step of the request
// to withdraw.
void PlayDefaultLater(uint64_t track) {
    music_track_play_default(static_cast<int32_t>(track));
}

void StopLater(uint64_t track) {
    music_track_stop(static_cast<int32_t>(track));
}

void WithdrawMainFadeLater(uint64_t step) {
    music_main_fade(-1, static_cast<int32_t>(step));
}

void WithdrawTimedDuckLater(uint64_t step) {
    music_all_fade_request(-1, static_cast<int32_t>(step), kRequestJingle);
}

// Widened with its sign, so that a negative number survives the trip through the delayed call's
// unsigned argument and the cast back.
uint64_t Word(int32_t value) {
    return static_cast<uint64_t>(static_cast<int64_t>(value));
}

void SetPlayerVolume(int32_t index, int32_t volume) {
    music_player_set_volume(index, static_cast<int16_t>(volume));
}

// One fade step of a slot; true while it still moves.
bool StepFade(int32_t index, float dt) {
    MusicSlot& slot = sSlots[index];
    if (slot.delay > 0.0f) {
        slot.delay -= dt;
        return true;
    }
    // The step is not scaled by dt, so a fade's length depends on the number of updates, not on
    // elapsed time.
    if (slot.fadeStep < 0) {
        slot.volume += slot.fadeStep;
        // Tested before the landing code at the end, which would set the volume to 0 and leave the
        // track in its slot.
        if (slot.releaseWhenSilent && slot.targetVolume == 0 && slot.volume <= 0) {
            SlotStop(index);
            return false;
        }
        if (slot.volume > slot.targetVolume) {
            SetPlayerVolume(index, slot.volume);
            return true;
        }
    } else {
        if (slot.volume >= slot.targetVolume) {
            slot.fadeStep = 0;
            return false;
        }
        // A track rising from silence gets a fresh age, so the idle test in music_update leaves it
        // alone for its first moments.
        if (slot.volume == 0) {
            slot.age = 0.0f;
        }
        slot.volume += slot.fadeStep;
        if (slot.volume < slot.targetVolume) {
            SetPlayerVolume(index, slot.volume);
            return true;
        }
    }
    // A step that reaches or passes the target lands exactly on it: from 3000 with step -4000 the
    // sum is -1000, and the volume becomes the target 0.
    slot.volume = slot.targetVolume;
    slot.fadeStep = 0;
    SetPlayerVolume(index, slot.volume);
    return false;
}

// Stops every slot holding a track, or only those whose track is not persistent.
void StopSlots(bool persistentToo) {
    for (int32_t i = 0; i < kSlots; i++) {
        if (Holds(sSlots[i]) && (persistentToo || !sSlots[i].persistent)) {
            SlotStop(i);
        }
    }
}

// Starts no fade itself: a slot that is still audible plays on until some fade takes it to 0, and
// a silent one stops now. The code that puts a new track in a slot clears the flag, or that track
// would inherit the release.
void Release(int32_t index) {
    if (index < 0) {
        return;
    }
    sSlots[index].releaseWhenSilent = 1;
    if (sSlots[index].volume == 0) {
        SlotStop(index);
    }
}

} // namespace

void music_init(void) {
    for (MusicSlot& slot : sSlots) {
        slot.delay = 0.0f;
        slot.age = 0.0f;
        slot.volume = 0;
        slot.targetVolume = 0;
        slot.track = -1;
        slot.fadeStep = 0;
        slot.persistent = 0;
        slot.releaseWhenSilent = 0;
        ResetRequests(slot, 0, 0);
    }
    sFadePending = false;
}

void music_free_all(void) {
    // The players must have stopped before the sequences are unloaded, since they read the
    // sequence bytes while they play. The slots are cleared last, to match the emptied players.
    music_players_stop_all_wait();
    music_tracks_unload_all();
    music_init();
}

void music_slots_relocate(void) {}

void music_track_start(int32_t track, int32_t volume, int32_t force) {
    const int32_t index = FindSlot(track);
    if (index < 0) {
        return;
    }
    if (volume == -1) {
        volume = music_track_default_volume(track);
    }
    // A track already in its slot is restarted only when force is set. Otherwise it plays on with
    // its requests and any running fade, and only its volume changes.
    if (!Holds(sSlots[index]) || force != 0) {
        // These tracks lower the main slot and slots 1 to 4 to silence for a while. The request
        // goes out before SlotTake, so the starting track is not lowered with the rest: a free
        // slot is passed over, and a slot that already held the track has its requests reset.
        if (track == 59 || track == 60 || (track == 21 && map_current_id() != 16)) {
            music_all_fade_request(0, kDuckStep, kRequestJingle);
            delay_call(kJingleDuckSeconds, ReleaseJingleDuck);
        }
        SlotTake(index, track, volume);
    }
    music_player_set_volume(index, volume);
    sSlots[index].volume = volume;
}

void music_track_play(int32_t track, int32_t volume) {
    music_track_start(track, volume, 1);
}

void music_track_play_continue(int32_t track, int32_t volume) {
    music_track_start(track, volume, 0);
}

void music_track_play_default(int32_t track) {
    const int32_t index = FindSlot(track);
    // Unlike music_track_start, this leaves a track that is already in a slot untouched, volume
    // included.
    if (index < 0 || Holds(sSlots[index])) {
        return;
    }
    const int32_t volume = music_track_default_volume(track);
    SlotTake(index, track, volume);
    sSlots[index].volume = volume;
}

void music_main_track_set(int32_t track, int32_t volume) {
    MusicSlot& slot = sSlots[kMainSlot];
    // Setting the same track again does not restart it, but its volume, fade and requests are
    // still reset below.
    if (slot.track != track) {
        music_player_assign_track(kMainSlot, track);
    }
    music_player_set_volume(kMainSlot, volume);
    slot.track = static_cast<int16_t>(track);
    slot.volume = volume;
    slot.delay = 0.0f;
    slot.fadeStep = 0;
    slot.age = 0.0f;
    slot.releaseWhenSilent = 0;
    ResetRequests(slot, volume, volume);
}

void music_slot5_set_track(int32_t track) {
    MusicSlot& slot = sSlots[kModeSlot];
    // Setting the same track again changes nothing, not even the volume.
    if (slot.track == track) {
        return;
    }
    const int32_t volume = music_track_default_volume(track);
    music_player_assign_track(kModeSlot, track);
    slot.track = static_cast<int16_t>(track);
    slot.volume = volume;
    slot.fadeStep = 0;
    slot.releaseWhenSilent = 0;
    slot.delay = 0.0f;
    ResetRequests(slot, volume, volume);
}

void music_track_stop(int32_t track) {
    const int32_t index = FindSlot(track);
    if (index >= 0 && Holds(sSlots[index])) {
        SlotStop(index);
    }
}

void music_main_stop(void) {
    SlotStop(kMainSlot);
}

void music_slot5_stop(void) {
    SlotStop(kModeSlot);
}

void music_stop_all(void) {
    StopSlots(true);
}

void music_stop_nonpersistent(void) {
    StopSlots(false);
}

int32_t music_track_stop_if_silent(int32_t track) {
    const int32_t index = FindSlot(track);
    // Both values must be down: a slot at volume 0 with a higher target is fading in and stays.
    if (index < 0 || sSlots[index].targetVolume != 0 || sSlots[index].volume > 0) {
        return 0;
    }
    SlotStop(index);
    return 1;
}

void music_track_release(int32_t track) {
    Release(FindSlot(track));
}

void music_main_release(void) {
    Release(kMainSlot);
}

void music_main_fade(int32_t volume, int32_t step) {
    MainFade(volume, step, &sSlots[kMainSlot].requestIds[kRequestMain]);
}

void music_main_fade_request(int32_t volume, int32_t step, int32_t request) {
    if (request >= 0 && request < kRequestSlots) {
        MainFade(volume, step, &sSlots[kMainSlot].requestIds[static_cast<size_t>(request)]);
    }
}

// The caller keeps the request id in its own byte instead of using a request number; 0 there means
// it holds no request.
void music_main_fade_handle(int32_t volume, int32_t step, uint8_t* handle) {
    int32_t id = *handle;
    MainFade(volume, step, &id);
    *handle = static_cast<uint8_t>(id & 0xF);
}

void music_track_fade_to(int32_t track, int32_t volume, int32_t step) {
    TrackFade(track, volume, step, kRequestMain);
}

void music_track_fade_to_request(int32_t track, int32_t volume, int32_t step, int32_t request) {
    if (request >= 0 && request < kRequestSlots) {
        TrackFade(track, volume, step, request);
    }
}

// Slot 5 is left out, so the game mode's track keeps its volume while the others are lowered. A
// volume below 0 withdraws the request from the same slots.
void music_all_fade_request(int32_t volume, int32_t step, int32_t request) {
    if (request < 0 || request >= kRequestSlots) {
        return;
    }
    music_main_fade_request(volume, step, request);
    for (int32_t i = 1; i <= 4; i++) {
        if (Holds(sSlots[i])) {
            TrackFade(sSlots[i].track, volume, step, request);
        }
    }
}

void music_duck_all(int32_t volume, int32_t step) {
    music_all_fade_request(volume, step, kRequestDuck);
}

// Uses the same request number as music_duck_all, so withdrawing through that function also lifts
// what was asked for here.
void music_fade_nonpersistent(int32_t volume, int32_t step) {
    if (!sSlots[kMainSlot].persistent) {
        music_main_fade_request(volume, step, kRequestDuck);
    }
    for (int32_t i = 1; i <= 4; i++) {
        if (Holds(sSlots[i]) && !sSlots[i].persistent) {
            TrackFade(sSlots[i].track, volume, step, kRequestDuck);
        }
    }
}

// Looks at slots 1 to 4 only, and a track faded to silence still counts while it holds its slot.
bool music_track_is_playing(int32_t track) {
    const int32_t index = FindSlot(track);
    return index >= 0 && Holds(sSlots[index]);
}

void music_track_set_persistent(int32_t track, int32_t persistent) {
    const int32_t index = FindSlot(track);
    if (index >= 0) {
        sSlots[index].persistent = static_cast<uint8_t>(persistent != 0);
    }
}

// Both calls are timed from now: delay 2 and duration 3 start the track at 2 and stop it at 5. If
// the track is already in a slot the start does nothing, but the stop still ends it.
void music_track_play_timed(int32_t track, float delay, float duration) {
    delay_call_1(delay, PlayDefaultLater, Word(track));
    delay_call_1(delay + duration, StopLater, Word(track));
}

// Works through request 0, the one music_main_fade uses, so a music_main_fade call made in the
// meantime changes the same request and is withdrawn with it.
void music_main_fade_timed(int32_t step, float seconds) {
    music_main_fade(0, step);
    delay_call_1(seconds, WithdrawMainFadeLater, Word(step));
}

// Shares its request with the duck made by music_track_start; whichever withdrawal comes first
// ends both.
void music_all_duck_timed(int32_t step, float seconds) {
    music_all_fade_request(0, step, kRequestJingle);
    delay_call_1(seconds, WithdrawTimedDuckLater, Word(step));
}

int32_t music_active_count(void) {
    return static_cast<int32_t>(std::count_if(sSlots.begin(), sSlots.end(), Holds));
}

bool music_is_main_track(int32_t track) {
    return sSlots[kMainSlot].track == track;
}

int32_t music_slot_index_of(int32_t track) {
    return FindSlot(track);
}

void music_track_set_tempo(int32_t track, int32_t tempo) {
    const int32_t index = FindSlot(track);
    if (index >= 0) {
        music_player_set_tempo(index, tempo);
    }
}

// Reading the flag also clears it, so a marker that was passed is reported once.
int32_t music_main_marker106_take(void) {
    int32_t flag = 0;
    music_player_marker_get(kMainSlot, MUSIC_MARKER_FIRST, &flag);
    if (flag != 0) {
        music_player_marker_set(kMainSlot, MUSIC_MARKER_FIRST, 0);
    }
    return flag;
}

int32_t music_slot_volume_get(int32_t slot) {
    return slot >= 0 && slot < kSlots ? sSlots[slot].volume : 0;
}

int32_t music_slot_track_get(int32_t slot) {
    return slot >= 0 && slot < kSlots ? sSlots[slot].track : -1;
}

void music_update(void) {
    const float dt = frametime_delta();
    for (int32_t i = 0; i < kSlots; i++) {
        MusicSlot& slot = sSlots[i];
        if (!Holds(slot)) {
            continue;
        }
        slot.age = std::min(slot.age + dt, kAgeLimit);
        // A new track starts only when music_players_update applies the pending change, and until
        // then its player can look idle; the age test keeps the slot from being freed too early.
        if (slot.age > 1.0f && music_player_is_idle(i)) {
            // The lookup covers slots 1 to 4 only, so a finished track in slot 0 or 5 is not
            // removed from its slot here.
            const int32_t found = FindSlot(slot.track);
            if (found >= 0 && Holds(sSlots[found])) {
                SlotStop(found);
            }
        }
    }
    // Runs after the idle pass, so that the stops just requested are applied in the same frame.
    music_players_update();
    if (!sFadePending) {
        return;
    }
    // Cleared first and set again by each slot that still moves, so the pass switches itself off
    // after the last fade lands.
    sFadePending = false;
    for (int32_t i = 0; i < kSlots; i++) {
        if (Holds(sSlots[i]) && sSlots[i].fadeStep != 0 && StepFade(i, dt)) {
            sFadePending = true;
        }
    }
}
