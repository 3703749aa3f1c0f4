#pragma once
// The fight's shared pieces: the boss's fields in her record's local area, the arena
// state the boss's first update resets, and the small helpers of her phases.
#include "core2/actor/actor_record.h"
#include "core2/fight/final_battle.h"
#include "core2/gc/dialog.h"

#include <cstdint>

namespace fight {

// The boss's own fields, kept in the local words of her record.
struct Boss {
    uint8_t phase;
    uint8_t hitCount;
    uint8_t subHitCount;
    uint8_t volleyCount;
    uint8_t swoopCount;
    uint8_t targetIndex;
    uint8_t taunt3Said;
    uint8_t sideFlag;
    uint8_t wimbitnatorLock;
    uint8_t riseAllowed;
    uint8_t toggle;
    uint8_t dropScheduled;
    uint8_t selector5;
    uint8_t selector3;
    uint8_t selector4;
    int32_t touchTaunts;
    float swoopLength;
    float swoopStartY;
    float swoopBaseY;
    float swoopPos;
    float swoopDecel;
    float climbSlope;
    // General fields: the goal point and a timer in seconds (the speed and the velocity
    // are the record's own).
    Vec3f goal;
    float timer;
};
static_assert(sizeof(Boss) <= sizeof(ActorRecord::local), "the boss's fields fit her local area");

inline Boss& BossOf(ActorRecord* actor) {
    return *reinterpret_cast<Boss*>(actor->local);
}

// A projectile's words in its local area: its timer, the countdown after a burst, and
// its goal fields (a lob's acceleration; a shot's maximum speed and acceleration).
enum ProjectileWord : int32_t { kShotTimer = 0, kBurstCountdown = 1, kGoal = 2 };

inline float& LocalFloat(ActorRecord* actor, int32_t word) {
    return *reinterpret_cast<float*>(&actor->local[word]);
}

inline Vec3f& GoalOf(ActorRecord* actor) {
    return *reinterpret_cast<Vec3f*>(&actor->local[kGoal]);
}

constexpr int32_t kArenaPoints = 19;
constexpr int32_t kFirstArenaNode = 908;
constexpr int32_t kArenaSlots = 5;
constexpr int32_t kArenaItemSlot = 4;

// What lives beside the boss for one fight.
struct Arena {
    Vec3f points[kArenaPoints];
    ActorMarker* slots[kArenaSlots];
    ActorMarker* shadow;
    Vec3f bossPosition;
    Vec3f playerPosition;
    uint8_t wimbitnatorHits;
    uint8_t pillarSequence;
    uint8_t statuesShown;
    uint8_t secondVolley;
    uint8_t first35;
    uint8_t shieldFollows;
    // The knock-down sound's pitch and the charge machine's last reported point.
    float knockPitch;
    Vec3f wimbitnatorPoint;
};
Arena& TheArena();

// Boss states by name where they cross files.
enum BossState : int32_t {
    kIntro = 1,
    kFlyOut = 2,
    kDiveA = 6,
    kDiveB = 7,
    kSwoopA = 8,
    kSwoopB = 9,
    kHitP1 = 13,
    kPerchFlight = 14,
    kFlinch = 19,
    kHitP2 = 20,
    kRoam = 21,
    kHitP3 = 25,
    kShieldScene = 26,
    kPhase4Start = 28,
    kPhase5Start = 36,
};

constexpr int32_t kBossActor = 907;
// The boss's option-word bit set by her first update (her arena set up).
constexpr uint32_t kFirstUpdateDone = 0x400u;
constexpr int32_t kStatueHitFlag = 209;
constexpr int32_t kPillarsSeenFlag = 210;
constexpr int32_t kMachineKind = 645;

constexpr float kAnimEnd = 0.9999f;
constexpr float kStartPhase = 0.0001f;
constexpr int32_t kVolume = 32000;
constexpr float kNear = 5000.0f;
constexpr float kFar = 12000.0f;

// Plays the state from its start, forward (the play mode is left as it is).
void PlayState(ActorRecord* actor, int32_t state);
// Plays the state forward from phase.
void PlayFrom(ActorRecord* actor, int32_t state, float phase);
// Turns the animator's blending from the last pose on or off.
void Blend(ActorRecord* actor, bool on);
// PlayState in loop mode.
void PlayLooped(ActorRecord* actor, int32_t state);
// A sound at the boss, pitch in [0.95, 1.05), full volume, heard from 5000 to 12000.
void SoundAtBoss(ActorRecord* actor, int32_t sound);
// A packed sound heard everywhere.
void Packed(int32_t sound, int32_t volume, float pitch);
// A sound with a pitch in [0.95, 1.05) at full volume, heard everywhere.
void SoundRandomPitch(int32_t sound);
// The slot number of a pillar, cap, statue or machine (bits 23 and up of its option
// word).
int32_t SlotNumber(const ActorRecord* actor);
void SlotNumberSet(ActorRecord* actor, int32_t n);
// Whether the player's timed marker mode runs (the boss waits before throwing).
bool PlayerMarkerModeRuns();
// Releases and clears a sound slot field.
void SlotFree(uint8_t& slot);
// A packed sound (pitch 1.0) at the actor with its hearing distances.
void PackedAt(ActorRecord* actor, int32_t sound, int32_t volume, float pitch, float nearDistance, float farDistance);
// Opens text base + a random of [0, choices).
bool DialogRandom(int32_t base, int32_t choices, int32_t flags, ActorMarker* speaker = nullptr,
                  DialogCloseCallback onClose = nullptr);
// Target pitch 0, approached at step.
void LevelPitch(ActorRecord* actor, float step);
// Whether the animation passed x this frame.
bool AnimPassed(const ActorRecord* actor, float x);
// The animation's phase (0 without an animator).
float AnimPhase(const ActorRecord* actor);
// Plays state at the animation's present phase.
void PlayKeepingPhase(ActorRecord* actor, int32_t state);
// Whether the marker was drawn last frame.
bool WasDrawn(const ActorRecord* actor);
// Model reference point n when the boss was drawn last frame, else her position.
Vec3f HandPoint(const ActorRecord* actor, int32_t n);
// The arena's light: environment mover 400 tweened between two colours.
void ArenaLight(const float from[4], const float to[4], float seconds);
// The bundle drop queued with the boss's marker.
void QueueBundleDrop(ActorRecord* actor);
// The boss's sound slot (0 none).
uint8_t SoundSlot(const ActorRecord* actor);
void SoundSlotSet(ActorRecord* actor, uint8_t slot);
// Stops the playing sound slot and plays the swoop's end sound.
void StopSwoopSound(ActorRecord* actor);
// The counters and one-shot flags a phase starts with.
void ClearPhaseCounters(ActorRecord* actor, int32_t phase);
// The fourth phase-1 hit's closing steps (also when a hit state ends beyond the count).
void Phase1EndSteps(ActorRecord* actor);
// One particle of model at point with the trail's motion (frames 1 to 6).
void TrailSpark(const Vec3f* point, int32_t model);
// One glow puff of model 1114 in colour.
void GlowPuff(const Vec3f* point, const int32_t colour[3], int32_t frame);

} // namespace fight
