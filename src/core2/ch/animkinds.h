#pragma once
/* Small actor kinds updated beside the animation code: the spark burst (shared kind
 * 106), the lesson-reminder sign (883), the periodic burst prop (649 and 655) and the
 * small swimming creature (10). */
#include "core2/actor/actor.h"

void actor_spark_burst_update(ActorRecord* actor);
void actor_sign_post_update(ActorRecord* actor);
void actor_sign_post_free(ActorRecord* actor);
void actor_burst_prop_update(ActorRecord* actor);
void actor_swimmer_update(ActorRecord* actor);
void actor_swimmer_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void actor_swimmer_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
