#pragma once
// The world the sound modules see, played by the test: the player (whether it exists,
// where it stands, its water state), the camera, the game mode, the map, and the sound player's
// voices, each a record of what the slots sent it. A voice ends when the test says so,
// as the audio thread would end it.
#include "core1/audiolib/sndplayer.h"
#include "core1/vec3.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace soundtest {

struct FakeVoice {
    // First, so that the state the slots hold leads back to its voice.
    SoundState state {};
    bool musicBank = false;
    int32_t id = 0;
    SoundHandle* handle = nullptr;
    float pitch = 0.0f;
    int32_t volume = -1;
    int32_t pan = -1;
    int32_t fxmix = -1;
    bool stopped = false;
    bool ended = false;
};

struct SoundWorld {
    bool playerPresent = true;
    Vec3f player {};
    int32_t waterMode = 0;
    Vec3f camera {};
    Vec3f look { 0.0f, 0.0f, 1.0f };
    int32_t gameMode = 3;
    bool audioThreadResponsive = true;
    std::set<int32_t> loopingSounds;
    std::deque<FakeVoice> voices;
    // For the zone presence: the current map, whether the player is in a special move,
    // the global flags set, whether the player's reference point is inside the map
    // model, and each zone state the idle-zone timer was told.
    int32_t map = 1;
    bool specialMove = false;
    std::set<int32_t> globalFlags;
    bool referenceHit = false;
    std::vector<int32_t> zoneTimer;
    // The hub's bonus room: the transition, the bonus-puzzle index, a fixed exit just
    // taken, the player's lock, music mode and room flag, piece 16, the first-person
    // view's rotation; and, in order, what the room's check did ("dialog 3616",
    // "lock 4", "unlock", "music 3", "bonus 2").
    bool transitionBusy = false;
    int32_t bonusIndex = 0;
    bool fixedExit = false;
    bool playerLocked = false;
    int32_t musicMode = 1;
    bool inBonusRoom = false;
    bool pieceSeen = false;
    Vec3f firstPersonRotation {};
    std::vector<std::string> hub;

    // The voices not ended yet.
    size_t Sounding() const;
    // The last voice started.
    FakeVoice& Last() { return voices.back(); }
    // Ends the voice as the sound player does: its handle is cleared.
    static void End(FakeVoice& voice);
    // Ends every voice that was told to stop.
    void EndStopped();
    void EndAll();
};

// Reset by each test's set-up (SoundTest).
SoundWorld& World();

} // namespace soundtest
