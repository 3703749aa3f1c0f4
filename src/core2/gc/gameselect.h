#pragma once
/* The game select screen: moving between the three slots and the camera's glide from
 * one slot to the next. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

/* One frame of the stick's x on the screen: a push past 0.7 moves the selection one
 * slot along the row 0 - 2 - 1 and waits for the stick to come back below 0.3.
 * Answers the selected slot. */
int32_t gameselect_stick(float x);
/* The camera's point t seconds after the selection moved from from to to: an
 * overshooting curve that settles at to after 0.75 s, smoothed over frames. */
Vec3f gameselect_camera_glide(Vec3f from, Vec3f to, float t);
/* Starts both smoothed camera points at slot's look-at point and position. */
void gameselect_camera_reset(Vec3f lookAt, Vec3f position);

struct ActorMarker;
struct ActorRecord;
/* The room's prop (actor 783): its update, and the burst its touch sets off. */
void fileselect_room_prop_update(ActorRecord* actor);
void fileselect_room_prop_burst(ActorMarker* marker, ActorMarker* other, int32_t flag);
