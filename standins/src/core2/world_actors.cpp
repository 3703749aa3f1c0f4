/*
 * World events have no effect: resets, timer stops and warp events return at once, without reading
 * the prop or marker. Both actor checks answer false for every position, without looking for an
 * actor.
 */
#include "core2/world_actors.h"

void overlay3_world_reset(void) {}
void overlay5_reset_state(void) {}
void overlay6_reset_state(void) {}
void overlay8_reset_state(void) {}
void overlay8_event_end(void) {}
void overlay8_event_update(void) {}
void overlay5_event_trigger(int32_t, NodeProp*, ActorMarker*, int32_t) {}
void challenge_timer_stop(void) {}
bool overlay7_check_actor232_state3(const Vec3f*) {
    return false;
}
bool overlay_check_actor279_state7(const Vec3f*) {
    return false;
}
void warpevent_world_a(int32_t, NodeProp*, ActorMarker*) {}
void warpevent_world_b(int32_t, NodeProp*, ActorMarker*) {}
void warpevent_final_battle(int32_t, NodeProp*, ActorMarker*) {}
