// An actor's step along its spline path: advance by its speed (or wait), run the
// events passed, then turn toward the curve, the player or the window's angles.
#include "core1/math_trig.h"
#include "core1/music.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/splinepath_internal.h"
#include "core2/state/frametime.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "core2/zv/splineops.h"

#include <algorithm>
#include <cmath>

namespace {

using splinepath::kTurnedMarkerKind;
using splinepath::kWalkToLast;
using splinepath::Turned;

using splinepath::WordFloat;

// Markers of this kind advance through path_spline_advance_fixed; the rest go through
// path_spline_advance_ended.
constexpr int32_t kFixedStepMarkerKind = 176;
constexpr float kDefaultTurnStep = 25.0f;
constexpr uint32_t kFacingClassShift = 23;
constexpr uint32_t kFacePlayer = 1u << 27;
constexpr uint32_t kMusicWaitShift = 28;
constexpr uint32_t kMusicWaitMask = 0xFu;
constexpr int32_t kMusicMarkerBase = 105;
constexpr uint32_t kFlagNodeBit = 0x2u;
constexpr uint32_t kOptionWindowAngles = 1u << 7;
constexpr uint32_t kOptionWindowSpeed = 1u << 8;
// Jumps between event nodes can form a ring in map data: a step follows at most
// this many before it moves on.
constexpr int32_t kMaxJumpsPerStep = 16;

uint32_t FacingClass(const ActorRecord* actor) {
    return (actor->stateWord >> kFacingClassShift) & 0x3u;
}

// The wait number sits in the top four bits of the flag word. Zero means no wait, so the usable
// values 1 to 15 stand for music markers 106 to 120.
uint32_t MusicWait(const ActorRecord* actor) {
    return (actor->flagWord >> kMusicWaitShift) & kMusicWaitMask;
}

// The angle from start toward end by f, the short way round.
float Between(float start, float end, float f) {
    // With start 350, end 20 and f 0.5, the difference is 30, the sum 365 and the result 5.
    return math_angle_wrap_360(start + f * math_angle_diff(end, start));
}

// Polls the marker once per step. When it has been reached, both the marker and the wait bits are
// cleared, so the marker can be waited for again. The path does not advance in the step that
// clears them, but in the next one.
void WaitForMusic(ActorRecord* actor) {
    const int32_t marker = static_cast<int32_t>(MusicWait(actor)) + kMusicMarkerBase;
    int32_t reached = 0;
    music_player_marker_get(0, marker, &reached);
    if (reached != 0) {
        music_player_marker_set(0, marker, 0);
        actor->flagWord &= ~(kMusicWaitMask << kMusicWaitShift);
    }
}

// Runs the events passed between event indexes j and k; answers the result of the
// walk that decides whether the step repeats.
int32_t RunPassed(ActorRecord* actor, int32_t path, int32_t j, int32_t k, bool ended) {
    // Only the forward walk that stays inside the path can hand PATH_EVENT_JUMP back to the step.
    // The other walks run their events and answer PATH_EVENT_NONE, so the step is not repeated for
    // them. A speed of zero runs nothing.
    if (actor->pathSpeed > 0.0f) {
        if (!ended) {
            return splinepath_run_events(actor, path, j, k, 1);
        }
        // When the path ended during the advance, the passed events lie in two pieces: from j to
        // the last one, then from the loop point up to k. The second piece runs only if the first
        // answered PATH_EVENT_NONE, and the actor's path is read again because the first walk may
        // have changed it.
        if (splinepath_run_events(actor, path, j, kWalkToLast, 1) == PATH_EVENT_NONE) {
            const int32_t current = splinepath::ActorPath(actor);
            const SplinePath* spline = splinepath_get(current);
            const int32_t from = spline != nullptr ? splinepath_event_index_at(current, path_spline_loop_param(spline))
                                                   : 0;
            splinepath_run_events(actor, current, from, k, 1);
        }
        return PATH_EVENT_NONE;
    }
    // Moving backwards mirrors the forward case with both indexes one lower and a direction of -1.
    // After an end it walks down from j - 1, then from the last event down toward k - 1.
    if (actor->pathSpeed < 0.0f) {
        if (!ended) {
            splinepath_run_events(actor, path, j - 1, k - 1, -1);
        } else if (splinepath_run_events(actor, path, j - 1, -1, -1) == PATH_EVENT_NONE) {
            splinepath_run_events(actor, splinepath::ActorPath(actor), kWalkToLast, k - 1, -1);
        }
    }
    return PATH_EVENT_NONE;
}

void FacePlayer(ActorRecord* actor) {
    Vec3f player;
    player_pos_fetch(&player);
    float pitch;
    float yaw;
    vec3f_angles_between(player.x, player.y, player.z, actor->position.x, actor->position.y, actor->position.z,
                         &pitch, &yaw);
    // The turned marker kind takes the angles as they come. Other kinds get the yaw through Turned
    // and the pitch mirrored, so a pitch of 30 becomes 330.
    if (marker_kind_get(actor->marker) == kTurnedMarkerKind) {
        actor->targetYaw = yaw;
        actor->targetPitch = pitch;
    } else {
        actor->targetYaw = Turned(yaw);
        actor->targetPitch = 360.0f - pitch;
    }
}

void FollowWindow(ActorRecord* actor, uint32_t flags) {
    const float start = WordFloat(actor->kindWordB);
    const float end = WordFloat(actor->kindWordC);
    // The window is half open, start included and end excluded, so an empty window with start
    // equal to end lands here and the division below cannot be by zero. Progress before the start
    // closes the window just as passing the end does: both words are cleared and later steps no
    // longer see it.
    if (!(actor->pathProgress >= start && actor->pathProgress < end)) {
        if (actor->kindWordB != 0 || actor->kindWordC != 0) {
            actor->kindWordB = actor->kindWordC = 0;
        }
        return;
    }
    // For a window from 0.2 to 0.6 and progress 0.3, f is 0.25; it stays below 1 because the end
    // is excluded.
    const float f = (actor->pathProgress - start) / (end - start);
    // The angles are nine-bit whole numbers. Mind the order: the yaw's start is in the higher
    // field of animWord and its end in the lower, while the pitch's start is in the lowest field
    // of linkWord and its end above it.
    if (actor->optionWord & kOptionWindowAngles) {
        if (flags & PATH_STEP_WINDOW_YAW) {
            actor->targetYaw = Between(static_cast<float>((actor->animWord >> 19) & 0x1FFu),
                                       static_cast<float>((actor->animWord >> 10) & 0x1FFu), f);
        }
        if (flags & PATH_STEP_WINDOW_PITCH) {
            actor->targetPitch = Between(static_cast<float>(actor->linkWord & 0x1FFu),
                                         static_cast<float>((actor->linkWord >> 9) & 0x1FFu), f);
        }
    }
    // Going from 2 to 6 at f 0.25 gives a speed of 3. The advance of this step is already done, so
    // the new speed counts from the next one.
    if (actor->optionWord & kOptionWindowSpeed) {
        const float from = WordFloat(actor->kindWordD);
        actor->pathSpeed = from + f * (WordFloat(actor->kindWordE) - from);
    }
}

} // namespace

// The four facing classes 0 to 3 give 768, 2560, 4352 and 6144.
uint32_t actor_path_flags_default(const ActorRecord* actor) {
    return 768u + 1792u * FacingClass(actor);
}

// The order settles which target wins: the curve's heading is written first, then the player or
// the window may overwrite it, and only then do yaw and pitch move toward the result. Without a
// path the heading is skipped but the rest still runs.
void splinepath_apply_motion(ActorRecord* actor, uint32_t flags, float yawStep, float pitchStep) {
    const SplinePath* path = splinepath_get(splinepath::ActorPath(actor));
    if (path != nullptr && (flags & (PATH_STEP_HEADING_YAW | PATH_STEP_HEADING_PITCH))) {
        Vec3f direction;
        Vec3f angles;
        path_spline_heading(path, actor->pathProgress, &direction, &angles);
        const bool forward = (flags & PATH_STEP_FACE_FORWARD) != 0;
        if (flags & PATH_STEP_HEADING_YAW) {
            actor->targetYaw = forward ? angles.y : Turned(angles.y);
        }
        if (flags & PATH_STEP_HEADING_PITCH) {
            actor->targetPitch = forward ? angles.x : 360.0f - angles.x;
        }
    }
    if (actor->stateWord & kFacePlayer) {
        FacePlayer(actor);
    } else {
        FollowWindow(actor, flags);
    }
    // The class comes from the yaw still left to turn, so it must be worked out before
    // actor_yaw_approach reduces it. Below 1.8 degrees gives 3, below 3.2 gives 2, anything more
    // gives 1; 2.5 degrees left is class 2.
    if (marker_kind_get(actor->marker) == kTurnedMarkerKind && (actor->flagWord & kFlagNodeBit)) {
        const float left = std::fabs(math_angle_diff(actor->targetYaw, actor->yaw));
        const uint32_t turnClass = left < 1.8f ? 3u : left < 3.2f ? 2u : 1u;
        actor->stateWord = (actor->stateWord & ~(ACTOR_TURN_CLASS_MASK << ACTOR_TURN_CLASS_SHIFT)) |
                           (turnClass << ACTOR_TURN_CLASS_SHIFT);
    }
    actor_yaw_approach(actor, yawStep);
    actor_pitch_approach(actor, pitchStep);
}

bool actor_path_step_ex(ActorRecord* actor, uint32_t flags, float yawStep, float pitchStep) {
    // A jump starts the pass again with path, spline and indexes read afresh. The last pass runs
    // no events, so it ends by turning the actor and returning.
    for (int32_t jumps = 0; jumps <= kMaxJumpsPerStep; jumps++) {
        const int32_t path = splinepath::ActorPath(actor);
        const SplinePath* spline = splinepath_get(path);
        if (spline == nullptr) {
            return false;
        }
        const int32_t j = splinepath_event_index_at(path, actor->pathProgress);
        int32_t ended = 0;
        // The wait is clamped at zero, and the step that brings it there does not move yet. With a
        // frame delta of 0.04, a wait of 0.1 goes to 0.06, 0.02 and 0, and the fourth step
        // advances.
        if (actor->pathWait != 0.0f) {
            actor->pathWait = std::max(0.0f, actor->pathWait - frametime_delta());
        } else if (MusicWait(actor) == 0) {
            actor->pathProgress = marker_kind_get(actor->marker) == kFixedStepMarkerKind
                                      ? path_spline_advance_fixed(spline, actor->pathProgress, actor->pathSpeed, &ended)
                                      : path_spline_advance_ended(spline, actor->pathProgress, actor->pathSpeed,
                                                                  &ended);
            path_spline_point_clamped(spline, actor->pathProgress, &actor->position);
        } else {
            WaitForMusic(actor);
        }
        const int32_t k = splinepath_event_index_at(path, actor->pathProgress);
        // The first step puts the actor straight at the targets it already holds, so it does not
        // swing round from its placed angles.
        if (!(actor->idWord & ACTOR_PATH_STARTED)) {
            actor->yaw = actor->targetYaw;
            actor->pitch = actor->targetPitch;
            actor->idWord |= ACTOR_PATH_STARTED;
        }
        // Taken before the events run, since they can change the facing class it is built from. If
        // the caller passed the defaults, they are refreshed below to follow such a change; other
        // flags are kept as given.
        const uint32_t defaultBefore = actor_path_flags_default(actor);
        // An end is tested as well as the indexes, because a wrapped advance can come back to the
        // same index with events passed on the way.
        if ((j != k || ended) && jumps < kMaxJumpsPerStep) {
            if (RunPassed(actor, path, j, k, ended != 0) == PATH_EVENT_JUMP) {
                continue;
            }
        }
        if (flags == defaultBefore) {
            flags = actor_path_flags_default(actor);
        }
        splinepath_apply_motion(actor, flags, yawStep, pitchStep);
        return true;
    }
    return true;
}

bool actor_path_step_checked(ActorRecord* actor) {
    return actor_path_step_ex(actor, actor_path_flags_default(actor), kDefaultTurnStep, kDefaultTurnStep);
}

void actor_path_step(ActorRecord* actor) {
    actor_path_step_checked(actor);
}
