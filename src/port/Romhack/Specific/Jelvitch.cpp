// Jelvitch: a storybook opening, dialogs by the player's approach, a stealth level,
// the watcher and the answers to the game's questions.
#include "port/Romhack/Specific/Jelvitch.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core1/music.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_patch.h"
#include "core2/actor/actor_record.h"
#include "core2/gc/dialog.h"
#include "core2/gc/pausemenu.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/warp.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/map/world_reset.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/zv/playerpredicates.h"
#include "port/Enhancements/Cutscenes/CutsceneSkips.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/Backports/DusklePlinketDance.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/Shared/HackListen.h"
#include "port/Romhack/Shared/ProximityDialogs.h"
#include "port/Romhack/Shared/StealthNoise.h"
#include "port/Romhack/Shared/Storybook.h"
#include "port/Romhack/Shared/ZorbleReward.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadians = kPi / 180.0f;

// The watcher.
constexpr int32_t kWatcherActor = 246;
constexpr float kPitchRaise = 55.0f;
constexpr float kSightAngle = 80.0f;
constexpr int32_t kWatchedDialogs[] = { 2579, 2685 };
// Jelvitch_ApproachAngle halves the fraction once more, so a step covers a quarter of the angle
// left; for the pitch, about a third.
constexpr float kTurnFraction = 0.5f;
constexpr float kPitchFraction = 0.67f;
constexpr float kBobSpeed = 5.0f;
// Ten full turns in radians (20 pi), so taking it off the phase leaves the sine where it was and
// the bob does not jump.
constexpr float kBobPeriod = 62.831852f;
constexpr int16_t kWatcherMarker = 220;
// The halo drawn above the watcher.
constexpr int32_t kHaloModel = 959;
constexpr int32_t kHaloMode = 2;
constexpr int32_t kHaloAlpha = 241;
// An absolute height: the halo follows the watcher in x and z but does not bob with it.
constexpr float kHaloHeight = 733.0f;
constexpr Vec3f kHaloRotation = { 3.0f, 0.0f, 0.0f };
constexpr float kHaloScale = 0.4f;

// The heights of the pause menu's four totals rows.
constexpr int16_t kTotalsRowsY[] = { 46, 85, -100, 122 };
// The first steps of the totals title's drop: it comes to rest six lower, over the
// moved rows.
constexpr int8_t kTitleBounceSteps[] = { 2, 2, 3, 3 };

// Only the draw is replaced here. The movement comes from OnActorTick, which runs after the kind's
// own update.
const ActorPatch kWatcherPatch = { kWatcherActor, kWatcherMarker, ACTOR_PATCH_KEEP_MARKER, nullptr,
                                   Jelvitch_WatcherDraw };

// There is a single record, so the code reckons with one watcher at a time. WatcherUpdate fills
// the resting pose on its first run after a map load, and the map 27 dialogs read whether it sees
// the player.
struct Watcher {
    bool initialised = false;
    float baseYaw = 0.0f;
    float raisedPitch = 0.0f;
    Vec3f rest {};
    float bobPhase = 0.0f;
    bool sees = false;
};

Watcher sWatcher;

// The storybook.
constexpr ProximityDialogSpec BookPage(float x, int32_t text, uint16_t mask, int32_t token) {
    return { x, 0, 0, 300, text, 138, 0, mask, token, nullptr, 0, 0, 0 };
}
// The ten pages of the three books each have a bit of their own, from 0x8000 down to 0x40, all in
// group 0. A new page needs a free bit. OnSaveLoad clears the whole group.
const ProximityDialogSpec kBook55[] = { BookPage(-7500, 2589, 0x8000, 18), BookPage(-5000, 2590, 0x4000, -1),
                                        BookPage(-2500, 2601, 0x2000, -1) };
const ProximityDialogSpec kBook56[] = { BookPage(-7500, 2679, 0x40, -1) };
const ProximityDialogSpec kBook62[] = { BookPage(-7500, 2672, 0x1000, -1), BookPage(-5000, 2674, 0x800, -1),
                                        BookPage(-2500, 2675, 0x400, -1),  BookPage(0, 2676, 0x200, -1),
                                        BookPage(2500, 2677, 0x100, -1),   BookPage(5000, 2678, 0x80, -1) };
// The page counts are written by hand and must match the arrays above, as must the 3 in
// kStorybook.
const ProximityDialogMap kBookMaps[] = { { 55, kBook55, 3, nullptr },
                                         { 56, kBook56, 1, nullptr },
                                         { 62, kBook62, 6, nullptr } };
// 40 << 8 | 2 packs the numbers 40 and 2 into one value, 10242. They are the same pair that
// Respawn requests for level 1.
const StorybookConfig kStorybook = { kBookMaps, 3, 40 << 8 | 2, 18 };

// The dialogs by approach.
constexpr float kMap21DialogAt[3] = { -568, 128, -180 };
constexpr float kMap27DialogAt[3] = { -15, 798, -360 };
const ProximityDialogSpec kNear60[] = { { -140, 100, -30, 300, 2691, 138, 1, 0x80, -1, nullptr, 0, 0, 0 } };
const ProximityDialogSpec kNear40[] = { { 280, 0, -230, 300, 2578, 138, 0, 0, 17, nullptr, 0, 0, 0 } };
const ProximityDialogSpec kNear114[] = { { 315, 95, -2085, 200, 2684, 138, 1, 0x200, -1, nullptr, 0, 0, 0 } };
const ProximityDialogSpec kNear21[] = { { -200, 130, -100, 220, 2690, 138, 1, 0x100, -1, kMap21DialogAt, 0, 0, 0 } };
// Both dialogs sit at the same spot and belong to group 1. Their bits 0x8000 and 0x4000 make up
// the 0xC000 that Map27Condition tests and clears.
const ProximityDialogSpec kNear27[] = {
    { 0, 720, -360, 270, 2579, 10, 1, 0x8000, -1, kMap27DialogAt, -1, -1, 56 },
    { 0, 720, -360, 270, 2685, 10, 1, 0x4000, -1, kMap27DialogAt, -1, 56, -1 },
};
const ProximityDialogSpec kNear34[] = { { -2800, 590, 800, 300, 2585, 138, 1, 0x1000, -1, nullptr, 8, 0, 0 },
                                        { -180, 235, 370, 700, 2587, 130, 1, 0x800, -1, nullptr, 5, 0, 0 } };
const ProximityDialogSpec kNear41[] = { { 230, 660, 100, 200, 2588, 130, 1, 0x2000, -1, nullptr, 0, 0, 0 } };

// Declared ahead because the table below needs their addresses, while their bodies use state and
// helpers that come later.
bool Map21Condition();
bool Map27Condition();

const ProximityDialogMap kNearMaps[] = {
    { 60, kNear60, 1, nullptr },        { 40, kNear40, 1, nullptr },        { 114, kNear114, 1, nullptr },
    { 21, kNear21, 1, Map21Condition }, { 27, kNear27, 2, Map27Condition }, { 34, kNear34, 2, nullptr },
    { 41, kNear41, 1, nullptr },
};

// The stealth level.
void StealthFallback(int32_t, int32_t) {
    // Both arguments are ignored: the warp always goes to 49, 11.
    map_warp(49, 11);
}
const StealthNoiseConfig kStealth = { 60, -500, 3600, 0, 3100, 2683, 182, StealthFallback, 19 };

// Behaviour ids and their answers.
constexpr int32_t kHookKnockBack = 106;
constexpr int32_t kHookWarpTrigger = 107;
constexpr int32_t kHookPiece44 = 118;
constexpr int32_t kHookStarUpdate = 117;
// On map 27 the star's prop and counter follow flag 56.
constexpr int32_t kStarMap = 27;
constexpr uint16_t kStarPropBit = 0x1000;
// The counter is the low ten bits of the word; HoldStar has to leave the others as they are.
constexpr uint32_t kStarCounterMask = 0x3FF;
constexpr int32_t kHookRespawn = 103;
constexpr int32_t kHookShotSound = 104;
constexpr int32_t kHookMusicMask = 123;
constexpr int32_t kHookItemChange = 124;
constexpr int32_t kHookItemReset = 122;
constexpr int32_t kHookRemoveActor = 125;
constexpr int32_t kHookActorSound = 126;
constexpr int32_t kHookDialogSound = 127;
constexpr int32_t kHookSpriteSize = 128;
constexpr int32_t kHookWarpSound = 129;
constexpr int32_t kHookStateSpeed = 130;
constexpr int32_t kHookHoneycombCounts = 99;

constexpr int32_t kLockedWarp = 170;
// This flag ties the level together: warp 170 stays shut until it is set, and the star of map 27
// follows it.
constexpr int32_t kWatcherFlag = 56;
constexpr int32_t kTimerItem = 20;
constexpr int32_t kTimerKeptMaps[] = { 7, 38 };
// The three maps of the storybook.
constexpr int32_t kNoTimerResetMaps[] = { 55, 56, 62 };
constexpr int32_t kStealthMap = 60;
constexpr int32_t kDialogSound = 322;
constexpr int32_t kShrunkSprite = 21;
constexpr float kSpriteShrink = 2.5f;
constexpr float kStateSpeed = 450.0f;
constexpr int32_t kNoKnockBackMarker = 263;
constexpr int32_t kLoudShotVolume = 28000;
// OnFrame and the music mask answer both use this list, so a map added here gets both.
constexpr int32_t kQuietMaps[] = { 7,  12, 21, 27, 34,  38,  40,  41,  42,  43,  44,  45,  46,  54, 60,
                                   61, 63, 65, 96, 106, 107, 108, 111, 113, 114, 116, 117, 121, 139 };

const HackActorFlagOverride kOverrides[] = {
    { 15, 0, 0x400, 32768 }, { 241, 0, 0x400, 32768 }, { 832, 0, 0x400, 32768 }, { 305, 2, 64, 0 }
};
const int32_t kHubMusic[] = { 106, 108, 111, 113, 107, 21 };
const int32_t kCaveMusic[] = { 27, 34, 12 };
const HackMapGroup kMusicGroups[] = { { kHubMusic, 6 }, { kCaveMusic, 3 } };
const HackTransitionRule kTransitions[] = { { 55, 0, 5, 14 }, { 62, 0, 5, 14 }, { 56, 0, 5, 14 },
                                            { 0, 55, 13, 6 }, { 0, 62, 13, 6 }, { 0, 56, 13, 6 } };
const int32_t kLevel1Pieces[] = { 20, 32, 46, 74 };
// Twelve pieces are listed here, although the registration caps the count at 10. The lengths 4 and
// 12 in kGroups are written by hand.
const int32_t kLevel10Pieces[] = { 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 62, 86 };
const HackPuzzleGroup kGroups[] = { { 1, kLevel1Pieces, 4 }, { 10, kLevel10Pieces, 12 } };
const int32_t kVetoed[] = { 2671, 3211, 3279, 3491, 3960, 3484, 3485, 3486, 3487, 3488, 3489, 3957, 3958, 3959 };
const int32_t kHints[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };

ListenerID sSaveListener = LISTENER_ID_NONE;
ListenerID sBehaviourListener = LISTENER_ID_NONE;
ListenerID sTickListener = LISTENER_ID_NONE;
ListenerID sMapListener = LISTENER_ID_NONE;
ListenerID sFrameListener = LISTENER_ID_NONE;

bool Flag(int32_t flag) {
    return GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, flag) != 0;
}

Vec3f PlayerPosition() {
    Vec3f position;
    GameServices_Get()->playerPosition(&position);
    return position;
}

// This is more than a test: when it answers true it also sets flag 136. It needs flag 24 set and
// piece 52 not yet collected.
bool Map21Condition() {
    if (puzzlepiece_is_collected(52) || !Flag(24)) {
        return false;
    }
    GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, 136, 1);
    return true;
}

// While the watcher sees the player its dialogs may open; sinking back into the pool
// close by and pressing A lets them open again.
bool Map27Condition() {
    // The value is from the watcher's latest update, so the dialogs depend on WatcherUpdate having
    // run.
    if (!sWatcher.sees) {
        return false;
    }
    const Vec3f player = PlayerPosition();
    const float dx = player.x;
    const float dy = player.y - 720.0f;
    const float dz = player.z + 360.0f;
    int32_t face[6] = {};
    pad_face_buttons_get(0, face);
    // The distance is compared squared, against 170 around (0, 720, -360), the spot of both
    // dialogs. The button value must be exactly 1; other non-zero values do not count. Whether or
    // not the marks are cleared, the condition still answers true.
    if (ProximityDialogs_IsShown(1, 0xC000) && player_in_water_sinking() &&
        dx * dx + dy * dy + dz * dz < 170.0f * 170.0f && face[0] == 1) {
        ProximityDialogs_ClearShown(1, 0xC000);
    }
    return true;
}

float Degrees(float radians) {
    return radians / kRadians;
}

// The watcher turns towards the player while it sees them and back to its resting yaw otherwise.
// Yaw and pitch are eased from their present values, whereas the height is worked out anew from
// the resting place.
void WatcherUpdate(ActorRecord* actor) {
    // The resting pose is taken once per map load. Without the flag the 55 degrees would be added
    // on each update, and the watcher's own turning would become its rest.
    if (!sWatcher.initialised) {
        actor->pitch += kPitchRaise;
        sWatcher.raisedPitch = actor->pitch;
        sWatcher.baseYaw = actor->yaw;
        sWatcher.rest = actor->position;
        sWatcher.initialised = true;
    }
    sWatcher.sees = false;
    const Vec3f player = PlayerPosition();
    const float dx = player.x - actor->position.x;
    const float dy = player.y - actor->position.y;
    const float dz = player.z - actor->position.z;
    const float c = std::cos(sWatcher.baseYaw * kRadians);
    const float s = std::sin(sWatcher.baseYaw * kRadians);
    // The offset is turned into the frame of the resting yaw, so 0 means straight ahead. With a
    // resting yaw of 90 and the player at dx 100, dz 0, the sine is 1 and the cosine 0, which
    // gives atan2(0, 100) = 0. Height plays no part.
    const float angle = Degrees(std::atan2(dx * c - dz * s, dx * s + dz * c));
    float pitchTarget = 0.0f;
    // The angle is measured from the resting yaw and not the present one, so the field of view, 80
    // degrees to each side, does not turn with the watcher. An open dialog of its own keeps it
    // looking even when the player is outside that field.
    if (std::fabs(angle) <= kSightAngle || HackListen_In(kWatchedDialogs, dialog_current_id())) {
        sWatcher.sees = true;
        actor->yaw = Jelvitch_ApproachAngle(actor->yaw, math_angle_wrap_360(sWatcher.baseYaw + angle), kTurnFraction);
        // This is the y offset to the point at height 0 straight above or below the player. The
        // angle between the lines to that point and to the player is what tilts the watcher.
        const float gy = -actor->position.y;
        const float lengths = std::sqrt(dx * dx + dy * dy + dz * dz) * std::sqrt(dx * dx + gy * gy + dz * dz);
        // Rounding can take the quotient slightly past 1, where acos gives NaN, hence the clamp. A
        // zero length would divide by zero, so it counts as no angle at all.
        const float cosine = lengths > 0.0f ? std::clamp((dx * dx + dy * gy + dz * dz) / lengths, -1.0f, 1.0f) : 1.0f;
        pitchTarget = math_angle_wrap_360(sWatcher.raisedPitch - Degrees(std::acos(cosine)));
        // The pitch may lie from 330 through 0 to 40. Targets outside go to the nearer end, split
        // at 185, the middle of the forbidden range: 100 becomes 40 and 300 becomes 330.
        if (pitchTarget >= 40.0f && pitchTarget <= 330.0f) {
            pitchTarget = pitchTarget >= 185.0f ? 330.0f : 40.0f;
        }
    } else {
        actor->yaw = Jelvitch_ApproachAngle(actor->yaw, sWatcher.baseYaw, kTurnFraction);
    }
    // When the player is not seen the target is still 0, so the pitch eases to 0 and not to the
    // raised pitch.
    actor->pitch = Jelvitch_ApproachAngle(actor->pitch, pitchTarget, kPitchFraction);
    sWatcher.bobPhase += kBobSpeed * frametime_delta();
    // A loop and not a single subtraction, so that a long frame also ends within the period.
    while (sWatcher.bobPhase >= kBobPeriod) {
        sWatcher.bobPhase -= kBobPeriod;
    }
    // Set from the resting height each time, so nothing drifts: the watcher moves between 1.5 and
    // 2.5 above it.
    actor->position.y = sWatcher.rest.y + 2.0f + 0.5f * std::sin(sWatcher.bobPhase);
}

// After the watcher's own update.
void OnActorTick(void* event) {
    ActorRecord* actor = static_cast<ActorEventArgs*>(event)->actor;
    if (actor != nullptr && actor_id_of(actor) == kWatcherActor) {
        WatcherUpdate(actor);
    }
}

void OnMapLoad(void*) {
    // Makes the next watcher update take its resting pose from the newly loaded actor.
    sWatcher.initialised = false;
    sWatcher.bobPhase = 0.0f;
}

void OnSaveLoad(void*) {
    // Clears all sixteen bits of group 0, the storybook's pages. The marks of group 1 are not
    // touched here.
    ProximityDialogs_ClearShown(0, 0xFFFF);
}

void OnFrame(void*) {
    if (HackListen_In(kQuietMaps, GameServices_Get()->currentMap())) {
        // Repeated on every frame, so a mask set elsewhere does not last on these maps.
        music_channel_mask_set(0, 0xFFFFFFFFu, 3.0f);
    }
}

template <typename T> T* Pointer(VanillaBehaviorArgs* args, int32_t index) {
    return static_cast<T*>(PortEnhancements_ExtraPointer(args, index));
}

// Level 1 goes to 40, 2 and level 10 to 108, 5; any other level keeps the pair the game passed.
// The request is already made here in all three cases, so the answer is always false.
void Respawn(VanillaBehaviorArgs* args) {
    const int32_t level = map_current_level();
    if (level == 1) {
        gameloop_map_change_request(40, 2, 1);
    } else if (level == 10) {
        gameloop_map_change_request(108, 5, 1);
    } else {
        gameloop_map_change_request(PortEnhancements_ExtraInt(args, 0), PortEnhancements_ExtraInt(args, 1), 1);
    }
    *args->result = false;
}

// A view of just the first int32_t behind the pointer the game passes; nothing after it is
// touched.
struct ShotVolume {
    int32_t volume;
};

// The result is not changed. Kinds 0 to 2 add noise, kind 1 also sets the volume, and other kinds
// do nothing.
void ShotNoise(VanillaBehaviorArgs* args) {
    switch (PortEnhancements_ExtraInt(args, 0)) {
        case 0:
            StealthNoise_AddNoise(0.3f, 0.2f);
            break;
        case 1:
            StealthNoise_AddNoise(0.65f, 0.3f);
            if (auto* shot = Pointer<ShotVolume>(args, 1)) {
                shot->volume = kLoudShotVolume;
            }
            break;
        case 2:
            StealthNoise_AddNoise(0.65f, 0.4f);
            break;
        default:
            break;
    }
}

// The star of map 27: its prop's bit 12 set and its counter 0 once flag 56 is set;
// the bit clear and the counter 1 before.
bool HoldStar(ActorRecord* star) {
    // False means that nothing was changed. The caller then leaves the game's answer as it came,
    // so a star without a prop is not held.
    if (star == nullptr || star->marker == nullptr || star->marker->prop == nullptr) {
        return false;
    }
    const bool open = Flag(kWatcherFlag);
    Prop* prop = star->marker->prop;
    prop->flags = open ? (prop->flags | kStarPropBit) : (prop->flags & ~kStarPropBit);
    // Only the ten counter bits are replaced; the rest of the word is put back unchanged.
    star->animWord = (star->animWord & ~kStarCounterMask) | (open ? 0u : 1u);
    return true;
}

// The result arrives with the game's own answer in it, and a case writes it only to change that
// answer. Falling through a failed condition therefore means the usual behaviour.
void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    const int32_t map = GameServices_Get()->currentMap();
    switch (args->behaviourId) {
        case kHookWarpTrigger:
            if (PortEnhancements_ExtraInt(args, 0) == kLockedWarp && !Flag(kWatcherFlag)) {
                *args->result = false;
            }
            break;
        case kHookStarUpdate:
            if (map == kStarMap && HoldStar(Pointer<ActorRecord>(args, 0))) {
                *args->result = false;
            }
            break;
        // These three are answered true without looking at their arguments.
        case kHookPiece44:
        case kHookRemoveActor:
        case kHookWarpSound:
            *args->result = true;
            break;
        case kHookRespawn:
            Respawn(args);
            break;
        case kHookShotSound:
            ShotNoise(args);
            break;
        case kHookMusicMask:
            if (HackListen_In(kQuietMaps, map)) {
                if (auto* mask = Pointer<int32_t>(args, 0)) {
                    *mask = 0xFFFF;
                }
            }
            break;
        case kHookItemChange:
            // Only a negative change is refused, and only on maps 7 and 38, so the item can still
            // go up there.
            if (PortEnhancements_ExtraInt(args, 0) == kTimerItem && PortEnhancements_ExtraInt(args, 1) < 0 &&
                HackListen_In(kTimerKeptMaps, map)) {
                *args->result = false;
            }
            break;
        case kHookItemReset:
            if (HackListen_In(kNoTimerResetMaps, map)) {
                *args->result = false;
            }
            break;
        case kHookActorSound:
            if (map == kStealthMap && StealthNoise_WasCaught()) {
                *args->result = false;
            }
            break;
        case kHookDialogSound:
            if (auto* sound = Pointer<int32_t>(args, 0)) {
                *sound = kDialogSound;
            }
            break;
        case kHookSpriteSize:
            // All three components come from x, so an uneven size becomes even: (5, 4, 3) gives
            // (2, 2, 2).
            if (PortEnhancements_ExtraInt(args, 0) == kShrunkSprite) {
                if (auto* size = Pointer<Vec3f>(args, 1)) {
                    const float shrunk = size->x / kSpriteShrink;
                    *size = { shrunk, shrunk, shrunk };
                }
            }
            break;
        case kHookStateSpeed:
            if (auto* speed = Pointer<float>(args, 0)) {
                *speed = kStateSpeed;
            }
            break;
        case kHookKnockBack:
            // The null test comes first because the kind is read from the marker.
            if (auto* marker = Pointer<ActorMarker>(args, 0);
                marker != nullptr && marker_kind_get(marker) == kNoKnockBackMarker) {
                *args->result = false;
            }
            break;
        case kHookHoneycombCounts:
            // With 2 as first argument the answer is fully decided here: index 0 or 1 gives false,
            // 3 gives true. With any other first argument the result stays as it came.
            if (PortEnhancements_ExtraInt(args, 0) == 2) {
                const int32_t index = PortEnhancements_ExtraInt(args, 1);
                *args->result = index != 0 && index != 1;
            }
            break;
        default:
            break;
    }
}

} // namespace

// Moves a towards t the shorter way round, by half of f times the difference, and answers a
// wrapped angle. From 350 to 20 with f 0.5: a becomes -10, the difference is 30, the step 7.5, the
// result 357.5. The inputs must not be below -180, since only the upper side is reduced and the
// difference is wrapped just once. Within 1 degree a stays where it is.
float Jelvitch_ApproachAngle(float a, float t, float f) {
    while (a >= 180.0f) {
        a -= 360.0f;
    }
    while (t >= 180.0f) {
        t -= 360.0f;
    }
    float d = t - a;
    if (d >= 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return std::fabs(d) < 1.0f ? math_angle_wrap_360(a) : math_angle_wrap_360(a + d * f * 0.5f);
}

void Jelvitch_WatcherDraw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    // The kind's own draw has to come from the descriptor as it was before the patch, since the
    // patch puts this function in its place. The watcher itself is drawn first, then the halo.
    const ActorDescriptor* own = actor != nullptr ? actor_patch_original(actor->descriptor) : nullptr;
    if (own != nullptr && own->draw != nullptr) {
        own->draw(marker, gfx, mtx, vtx);
    }
    void* halo = actor != nullptr ? asset_fetch_model(kHaloModel) : nullptr;
    // Without an actor or the halo's model only the halo is left out; the watcher has been drawn
    // by then.
    if (halo == nullptr) {
        return;
    }
    const Vec3f at = { actor->position.x, kHaloHeight, actor->position.z };
    model_draw_mode_set(kHaloMode);
    model_draw_alpha_set(kHaloAlpha);
    model_draw(gfx, mtx, &at, &kHaloRotation, kHaloScale, nullptr, halo);
}

// Tells what the latest watcher update found; it works nothing out itself.
bool Jelvitch_WatcherSees(void) {
    return sWatcher.sees;
}

void Jelvitch_Forget(void) {
    sWatcher = Watcher {};
}

// The tables handed over here are constants with static storage, so pointers to them stay good for
// the whole process. Counts given as plain numbers, such as those of kMusicGroups and kGroups,
// must follow their tables.
void Jelvitch_Register(void) {
    PieceDance_RequestSkip();
    Storybook_Register(&kStorybook);
    HackListen_On(&sSaveListener, PortEventIds::OnSaveLoad, OnSaveLoad, HACK_LISTENER_PRIORITY);
    ProximityDialogs_Register(kNearMaps, static_cast<int32_t>(std::size(kNearMaps)));
    StealthNoise_Register(&kStealth);
    HackListen_On(&sBehaviourListener, PortEventIds::VanillaBehavior, OnBehaviour, HACK_LISTENER_PRIORITY);
    HackShared_SetActorFlagOverrides(kOverrides, static_cast<int32_t>(std::size(kOverrides)));
    HackListen_On(&sTickListener, PortEventIds::OnActorTick, OnActorTick, HACK_LISTENER_PRIORITY);
    HackShared_PatchActors(&kWatcherPatch, 1);
    HackListen_On(&sMapListener, PortEventIds::OnMapLoad, OnMapLoad, HACK_LISTENER_PRIORITY);
    ZorbleReward_Register();
    HackShared_SetMusicKeepGroups(kMusicGroups, 2);
    HackListen_On(&sFrameListener, PortEventIds::GameFrameUpdate, OnFrame, HACK_LISTENER_PRIORITY);
    HackShared_SetTransitionOverrides(kTransitions, static_cast<int32_t>(std::size(kTransitions)));
    for (int32_t step = 0; step < static_cast<int32_t>(std::size(kTitleBounceSteps)); step++) {
        pausemenu_title_bounce_set(step, kTitleBounceSteps[step]);
    }
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(kTotalsRowsY)); row++) {
        pausemenu_totals_row_y_set(row, kTotalsRowsY[row]);
    }
    HackShared_SetPuzzleCountRules(kGroups, 2, nullptr, 0);
    HackShared_SetPuzzleCountCap(10);
    GameConfig_SetPiecesPerWorld(10);
    HackShared_SetVetoedDialogs(kVetoed, static_cast<int32_t>(std::size(kVetoed)));
    ZorbleReward_DropHutDialogs();
    HackShared_SetHintsShownOnLoad(kHints, static_cast<int32_t>(std::size(kHints)));
    HackShared_EnableFileSelectExits();
    HackShared_EnablePictureClamp();
    CutsceneSkips_RequestRefresh();
}
