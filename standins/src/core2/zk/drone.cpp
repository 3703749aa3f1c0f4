/*
 * Entering, updating and leaving the drone's appear and vanish states does nothing, so no order
 * between them is imposed.
 */
#include "core2/zk/drone.h"

void drone_appear_enter(void) {}
void drone_appear_update(void) {}
void drone_appear_exit(void) {}
void drone_vanish_enter(void) {}
void drone_vanish_update(void) {}
void drone_vanish_exit(void) {}
