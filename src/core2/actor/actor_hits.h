#pragma once
/* Hits on actors: the hit bursts and the hit spots of the map. The default collision
 * handler every actor gets (actor_collision_default, core2/actor/actors.h) reads its
 * attributes as one 16-bit touch word: bits 0-1 the knock-off bundle (0 none), 2-4
 * the damage to the part, 5-6 the damage to the player, 7-9 the damage class (at most
 * 5 counts), 10-11 the part (0 to 2). Game thread. */
#include "core2/actor/actor_record.h"

/* A burst above the actor by its radius (half of it for low hit flashes), or at node
 * n of its node table; nothing without another marker. */
void actor_hit_effect(ActorRecord* actor, ActorMarker* other);
void actor_hit_effect_at_node(ActorRecord* actor, ActorMarker* other, int32_t node);
/* Whether a map node is a hit spot, where knocked-off bundles leave an actor. */
bool nodeprop_is_hit_spot(const NodeProp* node);

/* Area hits: every collidable actor within radius of point that the record filter
 * (when given) and its marker's own filter accept is hit by the attacker: through the
 * touch-interaction table when its kind has a row, else by its collision callback
 * numbered by the attack kind. Answers whether any actor was hit. The _by_player form
 * attacks with the player's marker, the _anon form with none. */
typedef bool (*ActorAreaFilterFn)(ActorRecord* actor, int32_t slot);
bool actor_area_hit(const Vec3f* point, float radius, int32_t attackKind, ActorAreaFilterFn filter,
                    ActorMarker* attacker);
bool actor_area_hit_by_player(const Vec3f* point, float radius, int32_t attackKind, ActorAreaFilterFn filter);
bool actor_area_hit_anon(const Vec3f* point, float radius, int32_t attackKind, ActorAreaFilterFn filter);
