// The skeletal animation player: time steps by mode, time cues, the blend from the
// previous pose, and the release after ten frames without a draw.
#include "core2/anim/skelanim.h"

#include "core1/heap.h"
#include "core2/model/assetfetch.h"
#include "core2/util/vararray.h"

#include <algorithm>

namespace {

// Plays one animation on its own poses, with time kept as a fraction of the pass from 0 to 1.
// skel_anim_switch picks the animation, skel_anim_update moves time and blend weight and runs the
// cues, and skel_anim_pose samples when something draws. The pose call also resets the idle count,
// so a player that is updated but not drawn loses its poses, while its id, time and cues stay and
// the next draw builds the poses again.
constexpr int32_t kCueRoom = 8;

enum : uint8_t { kCueTime = 0, kCueUser = 1 };

// The kind selects which of the two functions is called; user goes with kCueUser alone.
struct TimeCue {
    float time;
    uint8_t kind;
    SkelAnimTimeFn timeFn;
    SkelAnimUserFn userFn;
    void* user;
};

void add_cue(SkeletalAnimPlayer* player, const TimeCue& cue) {
    if (player->cues == nullptr) {
        player->cues = vararray_new(sizeof(TimeCue), kCueRoom);
        if (player->cues == nullptr) {
            return;
        }
    }
    if (auto* slot = static_cast<TimeCue*>(vararray_push(&player->cues))) {
        *slot = cue;
    }
}

void free_cues(SkeletalAnimPlayer* player) {
    heap_free(player->cues);
    player->cues = nullptr;
}

void run_cues(SkeletalAnimPlayer* player) {
    for (int32_t i = 0; player->cues != nullptr && i < vararray_count(player->cues); i++) {
        // Copied, and the list checked again on each turn, because a callback may add or clear
        // cues while the loop runs.
        const TimeCue cue = *static_cast<const TimeCue*>(vararray_at(player->cues, i));
        // Fires when the step crossed the cue: from 0.4 to 0.5 a cue at 0.45 runs, one at 0.4 does
        // not. After a wrap from 0.9 to 0.15 a cue at 0.1 runs too.
        const bool passed =
            player->time >= cue.time && (cue.time > player->previousTime || player->previousTime > player->time);
        if (!passed) {
            continue;
        }
        if (cue.kind == kCueTime && cue.timeFn != nullptr) {
            cue.timeFn(player->time, cue.time);
        } else if (cue.kind == kCueUser && cue.userFn != nullptr) {
            cue.userFn(cue.user, cue.time);
        }
    }
}

void step_time(SkeletalAnimPlayer* player, float step) {
    switch (player->mode) {
        case SKEL_ANIM_LOOP:
            player->time += step;
            // A step may span several passes: 0.5 + 1.75 = 2.25 ends at 0.25 with two loops
            // counted.
            while (player->time >= 1.0f) {
                player->time -= 1.0f;
                player->loopCount++;
            }
            break;
        case SKEL_ANIM_ONCE:
            // A loop count above 0 holds the time here, even one left over from loop mode;
            // skel_anim_switch clears it.
            if (player->loopCount == 0) {
                player->time += step;
                if (player->time >= 1.0f) {
                    player->time = SKEL_ANIM_END;
                    player->loopCount = 1;
                }
            }
            break;
        case SKEL_ANIM_REVERSE:
            // Moves only from above 0, and skel_anim_switch sets the time to 0, so a backward pass
            // needs its start time set after that call.
            if (player->time > 0.0f) {
                player->time = std::max(0.0f, player->time - step);
            }
            break;
        default:
            break;
    }
}

} // namespace

SkeletalAnimPlayer* skel_anim_new(void) {
    auto* player = static_cast<SkeletalAnimPlayer*>(heap_calloc(sizeof(SkeletalAnimPlayer)));
    if (player != nullptr) {
        player->mode = SKEL_ANIM_LOOP;
    }
    return player;
}

void skel_anim_release(SkeletalAnimPlayer* player) {
    bone_pose_free(player->pose);
    bone_pose_free(player->previousPose);
    bone_pose_free(player->scratchPose);
    player->pose = nullptr;
    player->previousPose = nullptr;
    player->scratchPose = nullptr;
    player->asset = nullptr;
    // The previous pose is gone, so a running blend cannot go on.
    player->blendTime = 0.0f;
}

void skel_anim_free(SkeletalAnimPlayer* player) {
    if (player == nullptr) {
        return;
    }
    skel_anim_release(player);
    free_cues(player);
    heap_free(player);
}

void skel_anim_switch(SkeletalAnimPlayer* player, int32_t animId, float blendTime, float duration) {
    // Compares with the old id before it is replaced. Restarting the same animation keeps its
    // asset and cues.
    if (animId != player->animId) {
        player->asset = nullptr;
        free_cues(player);
    }
    player->duration = duration;
    player->time = 0.0f;
    player->loopCount = 0;
    player->previousTime = 0.0f;
    player->animId = static_cast<int16_t>(animId);
    player->blend = 0.0f;
    player->blendTime = blendTime;
    if (blendTime > 0.0f) {
        if (player->pose != nullptr) {
            // The last pose becomes the start of the blend, and the older one is reused for the
            // new animation.
            std::swap(player->pose, player->previousPose);
            if (player->scratchPose != nullptr) {
                bone_pose_reset(player->scratchPose);
            }
        } else {
            player->blendTime = 0.0f;
        }
    }
}

void skel_anim_switch_keep_time(SkeletalAnimPlayer* player, int32_t animId, float blendTime, float duration) {
    const float time = player->time;
    skel_anim_switch(player, animId, blendTime, duration);
    player->time = time;
}

void skel_anim_update(SkeletalAnimPlayer* player, float dt, int32_t keep) {
    if (keep == 0 && player->idleFrames < SKEL_ANIM_IDLE_FRAMES) {
        player->idleFrames++;
        // Reached once per idle stretch: the count then stays at 10 until a draw resets it.
        if (player->idleFrames == SKEL_ANIM_IDLE_FRAMES) {
            skel_anim_release(player);
        }
    }
    if (player->animId == 0) {
        return;
    }
    player->previousTime = player->time;
    if (player->duration > 0.0f) {
        step_time(player, dt / player->duration);
    }
    run_cues(player);
    if (player->blendTime > 0.0f) {
        // With dt 0.25 and blendTime 0.5 the weight goes to 0.5, then 1; the third update ends the
        // blend, so weight 1 can still be drawn.
        if (player->blend < 1.0f) {
            player->blend = std::min(1.0f, player->blend + dt / player->blendTime);
        } else {
            player->blendTime = 0.0f;
            if (player->pose != nullptr) {
                // Direct sampling leaves bones the asset does not name alone, so what the blend
                // put there is cleared first.
                bone_pose_reset(player->pose);
            }
        }
    }
}

BonePose* skel_anim_pose(SkeletalAnimPlayer* player) {
    player->idleFrames = 0;
    if (player->pose == nullptr) {
        player->pose = bone_pose_new();
        if (player->pose == nullptr) {
            return nullptr;
        }
    }
    // Gives one draw the pose as it stands, without sampling.
    if (player->freeze) {
        player->freeze = 0;
        return player->pose;
    }
    if (player->animId == 0) {
        return player->pose;
    }
    if (player->asset == nullptr) {
        player->asset = static_cast<const QZAnimation*>(asset_fetch(player->animId));
    }
    if (player->blendTime != 0.0f && player->previousPose != nullptr) {
        if (player->scratchPose == nullptr) {
            player->scratchPose = bone_pose_new();
        }
        if (player->scratchPose != nullptr) {
            anim_sample_pose(player->asset, player->time, player->scratchPose);
            bone_pose_blend(player->pose, player->previousPose, player->scratchPose, player->blend);
        }
    } else {
        anim_sample_pose(player->asset, player->time, player->pose);
    }
    return player->pose;
}

void skel_anim_freeze(SkeletalAnimPlayer* player) {
    player->freeze = 1;
}
void skel_anim_mode_set(SkeletalAnimPlayer* player, int32_t mode) {
    player->mode = static_cast<uint8_t>(mode);
}
// The next update with an animation set copies this into previousTime before stepping, so the jump
// itself runs no cues.
void skel_anim_time_set(SkeletalAnimPlayer* player, float time) {
    player->time = time;
}
int32_t skel_anim_id_get(const SkeletalAnimPlayer* player) {
    return player->animId;
}
// More than a flag: in loop mode it counts wraps, in once mode it becomes 1 at the end.
int32_t skel_anim_ended(const SkeletalAnimPlayer* player) {
    return player->loopCount;
}
float skel_anim_time_get(const SkeletalAnimPlayer* player) {
    return player->time;
}
void skel_anim_times_get(const SkeletalAnimPlayer* player, float* previous, float* time) {
    *previous = player->previousTime;
    *time = player->time;
}

// Unlike the cue test this ignores a wrap: from 0.9 to 0.15, a time of 0.1 answers false.
bool skel_anim_passed(const SkeletalAnimPlayer* player, float time) {
    return player->previousTime < time && time <= player->time;
}

void skel_anim_cue_add0(SkeletalAnimPlayer* player, float time, SkelAnimTimeFn fn) {
    add_cue(player, { time, kCueTime, fn, nullptr, nullptr });
}

void skel_anim_cue_add2(SkeletalAnimPlayer* player, float time, SkelAnimUserFn fn, void* user) {
    add_cue(player, { time, kCueUser, nullptr, fn, user });
}

void skel_anim_cues_clear(SkeletalAnimPlayer* player) {
    free_cues(player);
}
