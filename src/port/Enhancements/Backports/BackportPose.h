#pragma once
/* What the backported moves do to the player's pose: they share the player's one
 * extra pose hook (core2/zv/playeranim.h), each installing and removing its own, and
 * lay bones of a pose they sampled over the player's. Game thread. */
#include "core2/zv/playeranim.h"

#include <stddef.h>
#include <stdint.h>

/* The hook becomes the player's extra pose hook. */
void BackportPose_Install(PlayerPoseHook hook);
/* Removes the hook when it is the one installed; another's stays. */
void BackportPose_Remove(PlayerPoseHook hook);
/* Copies the whole transforms of the listed bones from one pose into another; bones
 * either pose lacks are skipped. */
void BackportPose_CopyBones(BonePose* to, const BonePose* from, const int32_t* bones, size_t count);
/* The pose is created on first use and kept; *pose stays null without memory. The
 * asset of animation id (none: nothing sampled) is sampled at phase into it. */
void BackportPose_Sample(BonePose** pose, int32_t animation, float phase);
