#pragma once
/* Drone commands: game code drives the player for a while by making a command pending
 * (core1/moverequest.h) and switching to the drone state of the current form. Each
 * drone state hands its enter, update, exit and interrupt to the handlers of the
 * pending command: 1 go to a point, 2 first-person look, 4 transformation sequence,
 * 5 materialise, 6 vanish and leave the level; a command without handlers of its own
 * (3) runs those of command 1. Game thread. */
#ifdef __cplusplus
extern "C" {
#endif

/* The drone states' handlers, dispatching to the pending command's. */
void drone_dispatch_enter(void);
void drone_dispatch_update(void);
void drone_dispatch_exit(void);
void drone_dispatch_interrupt(void);

/* The commands' own handlers. */
void drone_goto_enter(void);
void drone_goto_update(void);
void drone_goto_exit(void);
void drone_look_enter(void);
void drone_look_update(void);
void drone_look_exit(void);
void drone_transform_enter(void);
void drone_transform_update(void);
void drone_transform_exit(void);
void drone_appear_enter(void);
void drone_appear_update(void);
void drone_appear_exit(void);
void drone_vanish_enter(void);
void drone_vanish_update(void);
void drone_vanish_exit(void);

#ifdef __cplusplus
}
#endif
