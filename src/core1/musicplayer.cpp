// The music players: pending track and volume changes applied once per game frame,
// pausing at zero volume, sequence markers, and the music instrument bank.
#include "core1/musicplayer.h"

#include "Audio/AudioLock.h"
#include "Audio/AudioSoundFont.h"
#include "core1/audio.h"
#include "core1/init.h"
#include "core1/music.h"
#include "core2/model/assetfetch.h"
#include "core2/zv/playerpredicates.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int32_t kVoices = 24;
constexpr int32_t kEvents = 85;
constexpr int32_t kChannels = 16;
constexpr uint16_t kAllChannels = 0xFFFF;
// Tracks that restart from their beginning instead of pausing at zero volume.
constexpr int32_t kRestartingTracks[] = { 45, 61 };
constexpr auto kWaitPoll = std::chrono::milliseconds(1);

// Borrowed memory, not freed here. A null data pointer means the track is not loaded.
struct LoadedSequence {
    const uint8_t* data;
    uint32_t size;
};

MusicPlayer sPlayers[MUSIC_PLAYERS];
LoadedSequence sSequences[MUSIC_SEQUENCE_TRACKS];
SoundBankFile* sInstrumentBankFile = nullptr;
// The sequence players exist (the audio heap held them).
bool sPlayersReady = false;

// Holds the audio lock while it lives.
class AudioLockScope {
  public:
    // The destructor passes back the value received here, so the scope restores what it found.
    // Copying is disabled because a copy would restore it twice.
    AudioLockScope() : mMask(AudioLock_Mask(1)) {}
    ~AudioLockScope() { AudioLock_Mask(mMask); }
    AudioLockScope(const AudioLockScope&) = delete;
    AudioLockScope& operator=(const AudioLockScope&) = delete;

  private:
    int32_t mMask;
};

// Takes the lock for the read alone, so the answer may be out of date by the time the caller uses
// it.
int32_t SequenceState(const MusicPlayer& player) {
    const AudioLockScope lock;
    return player.player.state;
}

bool IsPlaying(const MusicPlayer& player) {
    return SequenceState(player) == SEQP_PLAYING;
}

bool Restarts(int32_t track) {
    for (const int32_t restarting : kRestartingTracks) {
        if (track == restarting) {
            return true;
        }
    }
    return false;
}

// Waits (sleeping) until done answers true; a game reset, or an audio thread that has
// ended or stalls, ends the wait too.
template <typename Done> void WaitForAudioThread(Done done) {
    // Call this without holding the audio lock, since the audio thread has to run for the state to
    // change. It does not report whether done succeeded or the wait was cut short.
    while (!done()) {
        if (game_reset_in_progress_get() != 0 || !audio_thread_responsive()) {
            return;
        }
        std::this_thread::sleep_for(kWaitPoll);
    }
}

bool AllStopped() {
    for (const MusicPlayer& player : sPlayers) {
        if (SequenceState(player) != SEQP_STOPPED) {
            return false;
        }
    }
    return true;
}

void PostFloats(MusicPlayer& player) {
    // Under water fixed values are sent, but a and b keep the caller's settings, so a later post
    // out of water uses them again.
    if (player_is_underwater()) {
        seqplayer_post_float_params(&player.player, 0.0f, 1.0f);
    } else {
        seqplayer_post_float_params(&player.player, player.a, player.b);
    }
}

void StopSequence(MusicPlayer& player) {
    // Only requests the stop; the state changes later, so whoever needs silence must wait.
    // Clearing track also means the player no longer keeps its sequence data loaded.
    if (player.track != -1) {
        seqplayer_post_stop(&player.player);
    }
    player.track = -1;
}

// The zero-volume rule of a volume change: a paused player resumes on a volume, a
// playing one pauses (or, for the restarting tracks, restarts) at zero.
void ApplyZeroVolumeRule(MusicPlayer& player, int32_t volume) {
    // Pausing track 10: volume 0 sets pending and paused, and music_players_update stops the
    // sequence but leaves track at 10. A later volume of 80 sets pending again, and the update
    // then resumes with a plain play, without reloading the sequence.
    if (player.paused) {
        if (volume != 0) {
            player.pendingTrack = player.track;
            player.pending = 1;
            player.paused = 1;
        }
    } else if (volume == 0 && IsPlaying(player)) {
        player.pending = 1;
        // For tracks 45 and 61 paused stays 0, so once stopped the update takes the start path and
        // sets the sequence up anew.
        if (Restarts(player.track)) {
            player.pendingTrack = player.track;
        } else {
            player.pendingTrack = -1;
            player.paused = 1;
        }
    }
}

bool LoadSequence(int32_t track) {
    if (track < 0 || track >= MUSIC_SEQUENCE_TRACKS) {
        return false;
    }
    LoadedSequence& loaded = sSequences[track];
    if (loaded.data == nullptr) {
        const void* data = asset_fetch(MUSIC_TRACK_ASSET_BASE + track);
        if (data != nullptr) {
            // The size is read right after the fetch because asset_size_get takes no argument
            // naming the asset. A failed fetch leaves data null, so the next call tries again.
            loaded = { static_cast<const uint8_t*>(data), static_cast<uint32_t>(asset_size_get()) };
        }
    }
    return loaded.data != nullptr;
}

void UnloadUnused(int32_t track) {
    if (track < 0 || track >= MUSIC_SEQUENCE_TRACKS) {
        return;
    }
    // A paused player still has its track set, so its data survives for the resume. A track that
    // is merely pending does not count as used.
    for (const MusicPlayer& player : sPlayers) {
        if (player.track == track) {
            return;
        }
    }
    sSequences[track] = {};
}

uint16_t StartMask(int32_t index) {
    // Location rules shape player 0 alone. For it the order counts: old fades are reset and the
    // location rules run before the mask is read, and -1 means no mask, so all channels sound.
    if (index != 0) {
        return kAllChannels;
    }
    music_channel_fades_reset();
    music_location_update();
    const int32_t mask = music_main_channel_mask_get();
    return mask == -1 ? kAllChannels : static_cast<uint16_t>(mask);
}

} // namespace

MusicPlayer* music_player_get(int32_t player) {
    return player >= 0 && player < MUSIC_PLAYERS ? &sPlayers[player] : nullptr;
}

void music_init_players(void) {
    for (LoadedSequence& sequence : sSequences) {
        sequence = {};
    }
    for (MusicPlayer& player : sPlayers) {
        player = {};
        player.track = -1;
        player.pendingTrack = 0;
        player.a = 0.0f;
        player.b = 1.0f;
    }
    // Stays false if the heap is missing or any player fails to initialise; starting, updating and
    // stopping then return early.
    sPlayersReady = false;
    sInstrumentBankFile = port_alBnkfLoad("assets/instrument_bank");
    SeqPlayerConfig config {};
    config.maxVoices = kVoices;
    config.maxEvents = kEvents;
    config.maxChannels = kChannels;
    config.heap = audio_heap_get();
    music_osc_pool_init(&config);
    if (config.heap == nullptr) {
        return;
    }
    for (MusicPlayer& player : sPlayers) {
        if (!seqplayer_init(&player.player, &config)) {
            return;
        }
    }
    sPlayersReady = true;
    // A missing bank does not undo readiness; the players just get no bank posted.
    if (SoundBank* bank = music_instrument_bank_get()) {
        for (MusicPlayer& player : sPlayers) {
            seqplayer_post_bank(&player.player, bank);
        }
    }
    music_players_stop_all_wait();
}

SoundBank* music_instrument_bank_get(void) {
    return sInstrumentBankFile != nullptr && sInstrumentBankFile->bankCount > 0 ? sInstrumentBankFile->banks[0]
                                                                                 : nullptr;
}

// Records the request, and music_players_update carries it out. Any pause is dropped, and the
// volume goes back to the track's built-in one, so a custom volume must be set after this call.
void music_player_assign_track(int32_t index, int32_t track) {
    MusicPlayer* player = music_player_get(index);
    if (player == nullptr) {
        return;
    }
    player->pendingTrack = static_cast<int16_t>(track);
    player->pending = 1;
    player->paused = 0;
    player->volume = static_cast<int16_t>(music_track_builtin_volume(track));
}

void music_player_set_volume(int32_t index, int32_t volume) {
    MusicPlayer* player = music_player_get(index);
    if (player == nullptr) {
        return;
    }
    // Stored even before the players are ready; a track started later posts this value.
    player->volume = static_cast<int16_t>(volume);
    if (sPlayersReady) {
        seqplayer_post_volume(&player->player, player->volume);
    }
    ApplyZeroVolumeRule(*player, volume);
}

void music_player_set_tempo(int32_t index, int32_t tempo) {
    MusicPlayer* player = music_player_get(index);
    // A tempo is not stored: it is dropped when the player is idle or has a change pending, unlike
    // volume and the float parameters.
    if (player != nullptr && sPlayersReady && (IsPlaying(*player) || player->paused) && !player->pending) {
        seqplayer_post_tempo(&player->player, tempo);
    }
}

void music_player_set_float_params(int32_t index, float a, float b) {
    MusicPlayer* player = music_player_get(index);
    if (player == nullptr) {
        return;
    }
    player->a = a;
    player->b = b;
    // When nothing plays, the values just wait in the player, and music_player_start_track posts
    // them.
    if (sPlayersReady && (IsPlaying(*player) || player->paused)) {
        PostFloats(*player);
    }
}

void music_player_start_track(int32_t index, int32_t track) {
    MusicPlayer* player = music_player_get(index);
    if (player == nullptr || !sPlayersReady) {
        return;
    }
    // Held to the end, so the audio thread cannot see a half-replaced track, sequence and mask.
    // Markers are cleared so that none from the previous track carry over.
    const AudioLockScope lock;
    StopSequence(*player);
    if (track == -1) {
        return;
    }
    player->track = static_cast<int16_t>(track);
    player->pending = 0;
    player->paused = 0;
    std::fill(std::begin(player->markerFlags), std::end(player->markerFlags), 0);
    std::fill(std::begin(player->markerValues), std::end(player->markerValues), 0);
    // The short circuit matters: a track outside the table fails in LoadSequence before sSequences
    // is indexed with it.
    const bool loaded = LoadSequence(track) &&
                        cseq_init(&player->sequence, sSequences[track].data, sSequences[track].size);
    // Set before play is posted, so the track starts with the mask for the player's place.
    player->player.channelMask = StartMask(index);
    if (loaded) {
        seqplayer_post_sequence(&player->player, &player->sequence);
    }
    seqplayer_post_play(&player->player);
    seqplayer_post_volume(&player->player, player->volume);
    PostFloats(*player);
}

void music_players_update(void) {
    if (!sPlayersReady) {
        return;
    }
    for (int32_t index = 0; index < MUSIC_PLAYERS; index++) {
        MusicPlayer& player = sPlayers[index];
        const int32_t state = SequenceState(player);
        if (!player.pending) {
            continue;
        }
        // A change takes several frames: this one requests the stop, and pending stays set until a
        // later frame finds the player stopped. A pause is complete at this point, so its pending
        // flag is cleared.
        if (state == SEQP_PLAYING) {
            seqplayer_post_stop(&player.player);
            if (player.paused) {
                player.pending = 0;
            }
            continue;
        }
        // Neither playing nor stopped yet; pending stays set, and the next frame looks again.
        if (state != SEQP_STOPPED) {
            continue;
        }
        if (player.paused) {
            seqplayer_post_play(&player.player);
        } else {
            if (player.pendingTrack != player.track && player.track != -1) {
                // Saved first because StopSequence resets track to -1. The inner block releases
                // the lock before the wait, and the wait comes before the unload so that the data
                // is not dropped while the sequence still runs.
                const int32_t old = player.track;
                {
                    const AudioLockScope lock;
                    StopSequence(player);
                }
                WaitForAudioThread([&player] { return SequenceState(player) == SEQP_STOPPED; });
                UnloadUnused(old);
            }
            music_player_start_track(index, player.pendingTrack);
        }
        player.pending = 0;
        player.paused = 0;
        seqplayer_post_volume(&player.player, player.volume);
        // Checks the volume again after the start or resume, as a volume of 0 may call for another
        // pause.
        ApplyZeroVolumeRule(player, player.volume);
    }
}

void music_players_stop_all_wait(void) {
    if (!sPlayersReady) {
        return;
    }
    // Each lock ends with its loop pass, leaving the audio thread free to run during the wait.
    // Pending changes are not cleared, so a later music_players_update still acts on them.
    for (MusicPlayer& player : sPlayers) {
        const AudioLockScope lock;
        StopSequence(player);
    }
    WaitForAudioThread(AllStopped);
}

void music_track_preload(int32_t track) {
    LoadSequence(track);
}

void music_track_unload(int32_t track) {
    const AudioLockScope lock;
    // Does nothing while a player has this track assigned.
    UnloadUnused(track);
}

void music_tracks_unload_all(void) {
    const AudioLockScope lock;
    for (int32_t track = 0; track < MUSIC_SEQUENCE_TRACKS; track++) {
        UnloadUnused(track);
    }
}

void music_track_sequence_set(int32_t track, const uint8_t* data, uint32_t size) {
    if (track >= 0 && track < MUSIC_SEQUENCE_TRACKS) {
        // Keeps the pointer, not a copy, so data must outlive its use. LoadSequence then finds it
        // and skips the asset fetch, while a null pointer makes it fetch again.
        sSequences[track] = { data, size };
    }
}

bool music_player_is_idle(int32_t index) {
    const MusicPlayer* player = music_player_get(index);
    // An index out of range counts as idle. A paused player is stopped but not idle, because it
    // still has a track to resume.
    return player == nullptr || (SequenceState(*player) == SEQP_STOPPED && !player->paused);
}

uint32_t music_player_position(int32_t index) {
    const MusicPlayer* player = music_player_get(index);
    return player != nullptr ? player->sequence.ticks : 0;
}

int32_t music_player_on_marker(const CompactSeq* sequence, int32_t controller, int32_t channel) {
    for (int32_t index = 0; index < MUSIC_PLAYERS; index++) {
        MusicPlayer& player = sPlayers[index];
        // The sequence is embedded in its player, so its address identifies which player raised
        // the marker.
        if (&player.sequence != sequence) {
            continue;
        }
        if (controller >= MUSIC_MARKER_FIRST && controller <= MUSIC_MARKER_LAST) {
            player.markerFlags[controller - MUSIC_MARKER_FIRST] = 1;
            player.markerValues[controller - MUSIC_MARKER_FIRST] = static_cast<uint8_t>(channel);
        }
        // Returned for controllers outside the marker range too, which record nothing.
        // MUSIC_PLAYERS, one past the last index, means no player owns the sequence.
        return index;
    }
    return MUSIC_PLAYERS;
}

void music_player_marker_set(int32_t index, int32_t marker, int32_t value) {
    MusicPlayer* player = music_player_get(index);
    if (player != nullptr && marker >= MUSIC_MARKER_FIRST && marker <= MUSIC_MARKER_LAST) {
        const AudioLockScope lock;
        // Changes the flag alone and leaves markerValues as recorded. The value is cut to 8 bits,
        // so 256 stores 0.
        player->markerFlags[marker - MUSIC_MARKER_FIRST] = static_cast<uint8_t>(value);
    }
}

void music_player_marker_get(int32_t index, int32_t marker, int32_t* flag) {
    const MusicPlayer* player = music_player_get(index);
    *flag = 0;
    // A bad index or marker leaves the 0 written above, the same answer as a flag not set. Reading
    // does not clear the flag; use music_player_marker_set with 0 for that.
    if (player != nullptr && marker >= MUSIC_MARKER_FIRST && marker <= MUSIC_MARKER_LAST) {
        const AudioLockScope lock;
        *flag = player->markerFlags[marker - MUSIC_MARKER_FIRST];
    }
}
