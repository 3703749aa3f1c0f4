#pragma once
/* The level items the player picks up into a counter, takes out to carry and throws at
 * a target spot (marker kinds 54, 55, 509-511), and those that other players of a
 * co-op room hold or throw. Game thread. */
#include "core2/actor/actor_record.h"

#define LEVELCOLLECTIBLE_REMOTE_ITEMS 16

enum LevelItemState {
    LEVEL_ITEM_FALLING = 1,
    LEVEL_ITEM_RESTING = 2,
    LEVEL_ITEM_CARRIED = 3,
    LEVEL_ITEM_THROWN = 4,
    LEVEL_ITEM_FRESH = 5,
    LEVEL_ITEM_HELD_REMOTE = 6,
    LEVEL_ITEM_THROWN_REMOTE = 7,
    LEVEL_ITEM_LANDED_REMOTE = 8,
};

void levelcollectible_update(ActorRecord* actor);
void levelcollectible_collect(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* A remote player holds the item of the marker kind (0: releases it), at offset and
 * yaw offset from its puppet. */
void levelcollectible_remote_hold(uint32_t clientId, int32_t kind, const Vec3f* offset, float yawOffset);
/* A remote player threw the item of the marker kind from one point to another. */
void levelcollectible_remote_carry(uint32_t clientId, int32_t kind, const Vec3f* from, const Vec3f* to);
/* Keeps an actor standing for a remote item at its puppet; false when the actor stands
 * for none. */
bool levelcollectible_remote_follow(ActorRecord* actor);
/* Starts the fixed arc from a point to a target: the steps it takes land exactly on
 * the target's height, x and z. */
void levelcollectible_arc_start(ActorRecord* actor, const Vec3f* from, const Vec3f* target);
