// The movement states' descriptors. Each state family's module puts its handlers in
// its states' entries as it is built; an entry without handlers leaves its slot empty,
// so the player stays in such a state doing nothing and ignoring interrupts. Ids 11,
// 25, 71, 90, 92, 93, 101, 102, 131, 132 and 144 have no entry.
#include "core2/actor/actor_motioncurve.h"
#include "core2/zk/airmoves.h"
#include "core2/zk/attacks.h"
#include "core2/zk/buster.h"
#include "core2/zk/drone.h"
#include "core2/zk/dance.h"
#include "core2/zk/flight.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/longleg.h"
#include "core2/zk/movestates.h"
#include "core2/zk/shimmer.h"
#include "core2/zk/trot.h"
#include "core2/zk/waterstates.h"
#include "core2/zv/movestate.h"
#include "core2/zv/playerparts.h"

namespace {

// A state whose module is not in place yet.
constexpr MoveStateDescriptor Bare(MoveStateId id) {
    // Every handler slot is null, so a state built here has an id and nothing else. The table uses
    // this helper for its last entry alone, id 0. A state that gets even one handler needs another
    // helper, since this one has no parameter for it.
    return { id, nullptr, nullptr, nullptr, nullptr };
}

// State 6 lives in the machine's own module.
constexpr MoveStateDescriptor Landing() {
    // The values go in by position: id, enter, update, exit, interrupt. All four handlers have the
    // type MoveStateHandler, so two of them in swapped slots still compile, and the state then
    // runs the wrong one. Check the order by hand when adding or editing an entry.
    return { 6, landing_enter, landing_update, landing_exit, motioncurve_player_interrupt };
}

// The standing and walking states of "zkstand" and "zkwalk".
constexpr MoveStateDescriptor Stand() {
    // The id is fixed here and not passed in, as in the other helpers without parameters. Each of
    // these may appear only once in the table, because a second use would repeat the id.
    return { 1, stand_enter, stand_update, stand_exit, movestate_interrupt_ground };
}
// State 32 has a null exit, while state 1 names stand_exit. Whatever stand_after_anim_enter sets
// up therefore has no exit handler to undo it when the state is left.
constexpr MoveStateDescriptor StandAfterAnim() {
    return { 32, stand_after_anim_enter, stand_after_anim_update, nullptr, movestate_interrupt_ground };
}
// Builds states 2, 3, 4 and 31, which differ in their enter handler and share walk_update. Only
// state 4 passes an exit, walk_run_exit; the other three take the null default.
constexpr MoveStateDescriptor Walking(MoveStateId id, MoveStateHandler enter, MoveStateHandler exit = nullptr) {
    // With the update slot fixed, the difference between a slow walk and a run has to be set up by
    // the enter handler or worked out inside walk_update. A change to walk_update reaches these
    // four states and state 122.
    return { id, enter, walk_update, exit, movestate_interrupt_ground };
}
// State 122 runs walk_update too but can't come from Walking, which fixes the ground interrupt
// handler. Here interrupts go to motioncurve_player_interrupt, the handler the jumps and falls
// below use.
constexpr MoveStateDescriptor HazardWalk() {
    return { 122, walk_hazard_enter, walk_update, nullptr, motioncurve_player_interrupt };
}

// The airborne states of "zkjump".
constexpr MoveStateDescriptor Jump() {
    return { 5, jump_enter, jump_update, jump_exit, motioncurve_player_interrupt };
}
// The one state of this airborne group with a null exit. If fall_enter ever changes a setting that
// must be put back, the entry needs an exit handler as well.
constexpr MoveStateDescriptor Fall() {
    return { 47, fall_enter, fall_update, nullptr, motioncurve_player_interrupt };
}
constexpr MoveStateDescriptor LongFall() {
    return { 61, long_fall_enter, long_fall_update, long_fall_exit, motioncurve_player_interrupt };
}
// Differs from the other four airborne states in its interrupt slot: they name
// motioncurve_player_interrupt, this one player_interrupt_deferred, as Hurt and Die do.
constexpr MoveStateDescriptor CameraDrop() {
    return { 63, camera_drop_enter, camera_drop_update, camera_drop_exit, player_interrupt_deferred };
}
// The only handler state 81 has in common with state 5 is the interrupt one. Edits to the enter,
// update or exit handler of one jump don't reach the other through this table.
constexpr MoveStateDescriptor FixedJump() {
    return { 81, jump_fixed_enter, jump_fixed_update, jump_fixed_exit, motioncurve_player_interrupt };
}

// The normal form's drone state, dispatching to the pending drone command.
constexpr MoveStateDescriptor Drone() {
    // Only the enter handler belongs to walking; the other three are the general dispatch
    // handlers. The other drone states from 146 to 157 use the same interrupt handler, but each
    // names an exit of its own form or movement kind.
    return { 152, walk_drone_enter, drone_dispatch_update, drone_dispatch_exit, drone_dispatch_interrupt };
}

// The ant form's states of "zkant"; its scripted state dispatches as the drone state does.
constexpr MoveStateDescriptor Ant(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                  MoveStateHandler exit, MoveStateHandler interrupt = movestate_interrupt_ground) {
    // The default interrupt handler serves states 53, 54 and 55. State 56 passes
    // player_interrupt_deferred and state 146 drone_dispatch_interrupt. The ant's hurt, death and
    // look states are built with Full instead.
    return { id, enter, update, exit, interrupt };
}

// The crouch, slide, hurt, death, turn, talk, time-out, roll and special-arrival states,
// and the transformation forms' states.
constexpr MoveStateDescriptor Full(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                   MoveStateHandler exit, MoveStateHandler interrupt) {
    // Nothing has a default here, so a null exit must be written out, as for states 7, 60 and 82.
    // Several entries come in pairs that differ only in id and enter handler: 62 and 159, 77 and
    // 160, 99 and 161, 108 and 162. An edit to the update or exit handler of one such state
    // changes its twin too, so anything that sets the two apart belongs in the enter handlers.
    return { id, enter, update, exit, interrupt };
}
// The exit slot is null, so leaving the crouch runs no handler of its own; the next state's enter
// handler has to set what it needs.
constexpr MoveStateDescriptor Crouch() {
    return Full(7, crouch_enter, crouch_update, nullptr, movestate_interrupt_ground);
}
constexpr MoveStateDescriptor SkidTurn() {
    return Full(12, skid_turn_enter, skid_turn_update, skid_turn_exit, movestate_interrupt_ground);
}
// Time running out has separate handlers in water (13) and on the ground (83), and the walrus has
// a third set in state 128. All three name player_interrupt_deferred, but a change to one set has
// to be carried over to the others by hand.
constexpr MoveStateDescriptor WaterTimeout() {
    return Full(13, timeout_water_enter, timeout_water_update, timeout_water_exit, player_interrupt_deferred);
}
// Hurt and Knockback (86) name the same interrupt handler and nothing else in common. The
// transformation forms are built differently: their second hurt or knockback state reuses the
// first one's update and exit.
constexpr MoveStateDescriptor Hurt() {
    return Full(14, hurt_enter, hurt_update, hurt_exit, player_interrupt_deferred);
}
// Roll and Slide name the ground interrupt handler, as Stand and Walking do, so an interrupt in
// either goes down the same path as one taken while standing.
constexpr MoveStateDescriptor Roll() {
    return Full(49, roll_enter, roll_update, roll_exit, movestate_interrupt_ground);
}
constexpr MoveStateDescriptor Slide() {
    return Full(50, slide_enter, slide_update, slide_exit, movestate_interrupt_ground);
}
// Talking has its own interrupt handler, so talk_interrupt alone decides what may break into it. A
// new kind of interrupt added to the ground handler doesn't reach this state through its entry.
constexpr MoveStateDescriptor Talk() {
    return Full(60, talk_enter, talk_update, nullptr, talk_interrupt);
}
// This state also brings its own interrupt handler, and unlike Talk it has an exit. Keep the two
// together: an interrupt that changes the state should still leave through special_arrival_exit.
constexpr MoveStateDescriptor SpecialArrival() {
    return Full(51, special_arrival_enter, special_arrival_update, special_arrival_exit, special_arrival_interrupt);
}
// Has its own exit, while the ant, croc and walrus deaths (67, 100 and 109) share form_death_exit.
// The pumpkin and bee deaths (78 and 138) name their own as well, so cleanup common to every death
// has to go into several handlers.
constexpr MoveStateDescriptor Die() {
    return Full(65, die_enter, die_update, die_exit, player_interrupt_deferred);
}
constexpr MoveStateDescriptor GroundTimeout() {
    return Full(83, timeout_ground_enter, timeout_ground_update, timeout_ground_exit, player_interrupt_deferred);
}
constexpr MoveStateDescriptor Knockback() {
    return Full(86, knockback_enter, knockback_update, knockback_exit, player_interrupt_deferred);
}
// Separate from state 6 in all four slots: that one takes interrupts through
// motioncurve_player_interrupt, this one through player_interrupt_deferred.
constexpr MoveStateDescriptor HardLanding() {
    return Full(114, hard_landing_enter, hard_landing_update, hard_landing_exit, player_interrupt_deferred);
}

// The water states of "zkswim", "zksurf" and "zkbswim".
constexpr MoveStateDescriptor Surface(MoveStateId id, MoveStateHandler enter, MoveStateHandler update) {
    // States 45, 46 and 119 all leave through swim_exit, so it must work whichever of them was
    // active. The surface drone state 150 needs another exit and interrupt handler and is built
    // with Full.
    return { id, enter, update, swim_exit, motioncurve_player_interrupt };
}
// The defaults fit states 43, 48, 76 and 120. The strokes 44 and 57 pass swim_stroke_exit. States
// 84, 127 and 151 replace both the exit and the interrupt handler.
constexpr MoveStateDescriptor Underwater(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                         MoveStateHandler exit = underwater_swim_exit,
                                         MoveStateHandler interrupt = motioncurve_player_interrupt) {
    // Default arguments can be left out only from the right, so an entry that changes the
    // interrupt handler must also write its exit, even if it wants underwater_swim_exit.
    return { id, enter, update, exit, interrupt };
}

// Climbing, carrying, throwing, resting and held.
constexpr MoveStateDescriptor Climb(MoveStateId id, MoveStateHandler enter, MoveStateHandler update) {
    // States 79, 80 and 158 share climb_exit and climb_interrupt. A change to either has to hold
    // for clinging, for moving along the pole and for the locked climb.
    return { id, enter, update, climb_exit, climb_interrupt };
}
// Covers standing (58) and walking (59) with a carried object. Both leave through carry_exit, so
// that handler can't assume which of the two it is ending. Throwing, state 91, has four handlers
// of its own and uses Full.
constexpr MoveStateDescriptor Carry(MoveStateId id, MoveStateHandler enter, MoveStateHandler update) {
    return { id, enter, update, carry_exit, carry_interrupt };
}
// States 115 and 117 get identical handlers and differ only in id. Any difference in how they
// behave has to come from outside these entries, for instance from a handler that asks for the
// current state.
constexpr MoveStateDescriptor Rest(MoveStateId id) {
    return { id, rest_enter, rest_update, rest_exit, motioncurve_player_interrupt };
}

// The ground pound of "zkbbuster".
constexpr MoveStateDescriptor Buster() {
    return { 15, buster_enter, buster_update, buster_exit, motioncurve_player_interrupt };
}

// The Shimmerguard states of "zkbwhirl"; every one takes hits through the shared handler.
constexpr MoveStateDescriptor Shimmer(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                     MoveStateHandler exit = shimmer_leave_settings) {
    // The default exit serves states 27, 28 and 30; states 26, 29, 164 and 165 pass their own.
    // State 30 borrows trot_end_update from state 23, so an edit to that handler changes the end
    // of both moves. There is no interrupt parameter, so the drone state 164 also gets
    // motioncurve_player_interrupt, where drone states 146 to 157 name drone_dispatch_interrupt.
    return { id, enter, update, exit, motioncurve_player_interrupt };
}

// The flight states of "zkbfly".
constexpr MoveStateDescriptor Fly(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                 MoveStateHandler exit, MoveStateHandler interrupt = movestate_interrupt_flying) {
    // The default interrupt handler serves states 35, 36, 42, 87, 89 and 145. States 24 and 118
    // pass motioncurve_player_interrupt, 66 and 88 player_interrupt_deferred, and 153 the drone
    // one. The exit has no default, so state 66 writes nullptr. States 89 and 145 differ only in
    // their enter handler, and 36 and 118 share fly_exit.
    return { id, enter, update, exit, interrupt };
}

// The wading-boots states of "zkblongleg".
constexpr MoveStateDescriptor LongLeg(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                     MoveStateHandler exit, MoveStateHandler interrupt = movestate_interrupt_ground) {
    // States 38, 39 and 85 share longleg_exit; the others bring their own. The jump (40) and the
    // look (98) replace the ground interrupt handler with motioncurve_player_interrupt, and state
    // 155 uses the drone one.
    return { id, enter, update, exit, interrupt };
}

// The flutter, back flip, shock jump, rush and peck take hits through the shared air
// and water handler, the egg shots through the ground handler.
constexpr MoveStateDescriptor AirMove(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                     MoveStateHandler exit) {
    // The exit is a required argument, and all six states built here (16, 17, 18, 19, 33 and 34)
    // pass a different one. Each move therefore cleans up only after itself.
    return { id, enter, update, exit, motioncurve_player_interrupt };
}
constexpr MoveStateDescriptor EggShot(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                     MoveStateHandler exit) {
    // The interrupt slot is the only difference from AirMove, so choosing between the two helpers
    // is choosing how hits are taken. Swapping them compiles without a warning.
    return { id, enter, update, exit, movestate_interrupt_ground };
}

// The trot states of "zkbtrot".
constexpr MoveStateDescriptor Trot(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                  MoveStateHandler exit, MoveStateHandler interrupt = movestate_interrupt_ground) {
    // States 21, 22, 23, 69 and 113 share trot_exit, while 8, 20, 121, 123 and 154 pass their own.
    // The fall (113) and the look (121) take interrupts through motioncurve_player_interrupt, the
    // hurt state 123 through player_interrupt_deferred and state 154 through the drone handler;
    // the rest keep the ground default.
    return { id, enter, update, exit, interrupt };
}

} // namespace

// The entries rise by id, but the index is not the id: ids start at 1 and gaps are closed up, so
// state 10 sits at index 9 and state 12 at index 10. Readers must go by the id field. There are
// 155 entries: 154 states from 1 to 165, then id 0. Each id appears once, and a new entry must
// keep it so. The helpers are constexpr and the handlers are function addresses, so the table is
// filled before any start-up constructor runs.
const MoveStateDescriptor kMoveStateDescriptors[] = {
    Stand(),  Walking(2, walk_slow_enter),  Walking(3, walk_enter),  Walking(4, walk_run_enter, walk_run_exit),  Jump(),  Landing(),  Crouch(),  Trot(8, trot_jump_enter, trot_jump_update, trot_jump_exit),
    EggShot(9, egg_front_enter, egg_front_update, egg_front_exit),  EggShot(10, egg_back_enter, egg_back_update, egg_back_exit),  SkidTurn(),  WaterTimeout(),  Hurt(),  Buster(),  AirMove(16, flutter_enter, flutter_update, flutter_exit),  AirMove(17, peck_enter, peck_update, peck_exit),
    AirMove(18, flip_enter, flip_update, flip_exit),  AirMove(19, rush_enter, rush_update, rush_exit),  Trot(20, trot_start_enter, trot_start_update, trot_start_exit),  Trot(21, trot_idle_enter, trot_idle_update, trot_exit),  Trot(22, trot_move_enter, trot_move_update, trot_exit),  Trot(23, trot_end_enter, trot_end_update, trot_exit),  Fly(24, fly_bounce_enter, fly_bounce_update, fly_bounce_exit, motioncurve_player_interrupt),  Shimmer(26, shimmer_start_enter, shimmer_start_update, shimmer_start_exit),
    Shimmer(27, shimmer_stand_enter, shimmer_stand_update),  Shimmer(28, shimmer_walk_enter, shimmer_walk_update),  Shimmer(29, shimmer_jump_enter, shimmer_jump_update, shimmer_jump_exit),  Shimmer(30, shimmer_end_enter, trot_end_update),  Walking(31, walk_creep_enter),  StandAfterAnim(),  AirMove(33, shock_spring_enter, shock_spring_update, shock_spring_exit),  AirMove(34, shock_launch_enter, shock_launch_update, shock_launch_exit),
    Fly(35, fly_takeoff_enter, fly_takeoff_update, fly_takeoff_exit),  Fly(36, fly_enter, fly_update, fly_exit),  LongLeg(37, longleg_on_enter, longleg_on_update, longleg_on_exit),  LongLeg(38, longleg_idle_enter, longleg_idle_update, longleg_exit),  LongLeg(39, longleg_walk_enter, longleg_walk_update, longleg_exit),  LongLeg(40, longleg_jump_enter, longleg_jump_update, longleg_jump_exit, motioncurve_player_interrupt),  LongLeg(41, longleg_off_enter, longleg_off_update, longleg_off_exit),  Fly(42, fly_dive_enter, fly_dive_update, fly_dive_exit),
    Underwater(43, swim_idle_enter, swim_idle_update),  Underwater(44, swim_stroke_enter, swim_stroke_update, swim_stroke_exit),  Surface(45, swim_tread_enter, swim_tread_update),  Surface(46, swim_forward_enter, swim_forward_update),  Fall(),  Underwater(48, swim_dive_enter, swim_dive_update),  Roll(),  Slide(),
    SpecialArrival(),  Full(52, level_complete_enter, level_complete_update, level_complete_exit, player_interrupt_deferred),  Ant(53, ant_idle_enter, ant_idle_update, ant_idle_exit),  Ant(54, ant_walk_enter, ant_walk_update, ant_walk_exit),  Ant(55, ant_jump_enter, ant_jump_update, ant_jump_exit),  Ant(56, ant_fall_enter, ant_fall_update, ant_exit, player_interrupt_deferred),  Underwater(57, swim_kick_enter, swim_kick_update, swim_stroke_exit),  Carry(58, carry_stand_enter, carry_stand_update),
    Carry(59, carry_walk_enter, carry_walk_update),  Talk(),  LongFall(),  Full(62, ant_hurt_enter, ant_hurt_update, ant_hurt_exit, player_interrupt_deferred),  CameraDrop(),  Full(64, pumpkin_drain_enter, pumpkin_drain_update, pumpkin_drain_exit, player_interrupt_deferred),  Die(),  Fly(66, fly_launch_enter, fly_launch_update, nullptr, player_interrupt_deferred),
    Full(67, ant_death_enter, ant_death_update, form_death_exit, player_interrupt_deferred),  Full(68, dance_enter, dance_update, dance_exit, plinket_dance_interrupt),  Trot(69, trot_slide_enter, trot_slide_update, trot_exit),  Full(70, level_complete_bee_enter, level_complete_bee_update, level_complete_bee_exit, player_interrupt_deferred),  Full(72, pumpkin_idle_enter, pumpkin_idle_update, pumpkin_ground_exit, movestate_interrupt_ground),  Full(73, pumpkin_walk_enter, pumpkin_walk_update, pumpkin_ground_exit, movestate_interrupt_ground),  Full(74, pumpkin_jump_enter, pumpkin_jump_update, pumpkin_jump_exit, movestate_interrupt_ground),  Full(75, pumpkin_fall_enter, pumpkin_fall_update, pumpkin_form_exit, movestate_interrupt_ground),
    Underwater(76, swim_sink_enter, swim_sink_update),  Full(77, pumpkin_knockback_enter, pumpkin_knockback_update, pumpkin_knockback_exit, player_interrupt_deferred),  Full(78, pumpkin_dying_enter, pumpkin_dying_update, pumpkin_dying_exit, player_interrupt_deferred),  Climb(79, climb_cling_enter, climb_cling_update),  Climb(80, climb_enter, climb_update),  FixedJump(),  Full(82, surf_enter, surf_update, nullptr, surf_interrupt),  GroundTimeout(),
    Underwater(84, swim_drown_enter, swim_drown_update, swim_drown_exit, player_interrupt_deferred),  LongLeg(85, longleg_slide_enter, longleg_slide_update, longleg_exit),  Knockback(),  Fly(87, fly_dive_end_enter, fly_dive_end_update, fly_dive_end_exit),  Fly(88, fly_crash_enter, fly_crash_update, fly_crash_exit, player_interrupt_deferred),  Fly(89, fly_hurt_enter, fly_hurt_update, fly_hurt_exit),  Full(91, throw_enter, throw_update, throw_exit, throw_interrupt),  Full(94, croc_idle_enter, croc_idle_update, croc_ground_exit, movestate_interrupt_ground),
    Full(95, croc_walk_enter, croc_walk_update, croc_ground_exit, movestate_interrupt_ground),  Full(96, croc_jump_enter, croc_jump_update, croc_jump_exit, movestate_interrupt_ground),  Full(97, croc_fall_enter, croc_fall_update, croc_form_exit, movestate_interrupt_ground),  LongLeg(98, longleg_look_enter, longleg_look_update, longleg_look_exit, motioncurve_player_interrupt),  Full(99, croc_knockback_enter, croc_knockback_update, croc_form_exit_common, player_interrupt_deferred),  Full(100, croc_dying_enter, croc_dying_update, form_death_exit, player_interrupt_deferred),  Full(103, walrus_stand_enter, walrus_stand_update, walrus_ground_exit, movestate_interrupt_ground),  Full(104, walrus_walk_enter, walrus_walk_update, walrus_ground_exit, movestate_interrupt_ground),
    Full(105, walrus_jump_enter, walrus_jump_update, walrus_jump_exit, movestate_interrupt_ground),  Full(106, walrus_fall_enter, walrus_fall_update, walrus_form_exit, movestate_interrupt_ground),  Full(107, bee_rest_enter, bee_rest_update, bee_rest_exit, motioncurve_player_interrupt),  Full(108, walrus_hurt_enter, walrus_hurt_update, walrus_hurt_exit, player_interrupt_deferred),  Full(109, walrus_dying_enter, walrus_dying_update, form_death_exit, player_interrupt_deferred),  Full(110, croc_bite_enter, croc_bite_update, croc_bite_exit, movestate_interrupt_ground),  Full(111, croc_reaction_enter, croc_reaction_update, croc_form_exit, movestate_interrupt_ground),  Full(112, croc_eat_enter, croc_eat_update, croc_eat_exit, movestate_interrupt_ground),
    Trot(113, trot_fall_enter, trot_fall_update, trot_exit, motioncurve_player_interrupt),  HardLanding(),  Rest(115),  Full(116, rest_locked_enter, rest_locked_update, rest_locked_exit, motioncurve_player_interrupt),  Rest(117),  Fly(118, fly_held_enter, fly_held_update, fly_exit, motioncurve_player_interrupt),  Surface(119, swim_hold_enter, swim_hold_update),  Underwater(120, swim_held_enter, swim_held_update),
    Trot(121, trot_look_enter, trot_look_update, trot_look_exit, motioncurve_player_interrupt),  HazardWalk(),  Trot(123, trot_hurt_enter, trot_hurt_update, trot_hurt_exit, player_interrupt_deferred),  Full(124, held_enter, held_update, held_exit, held_interrupt),  Full(125, sled_ride_enter, sled_ride_update, sled_ride_exit, walrus_sled_interrupt),  Full(126, sled_jump_enter, sled_jump_update, sled_jump_exit, walrus_sled_interrupt),  Underwater(127, swim_hurt_enter, swim_hurt_update, swim_hurt_exit, player_interrupt_deferred),  Full(128, walrus_timeout_enter, walrus_timeout_update, walrus_timeout_exit, player_interrupt_deferred),
    Full(129, sled_look_enter, sled_look_update, sled_look_exit, walrus_sled_interrupt),  Full(130, sled_fall_enter, sled_fall_update, walrus_form_exit, walrus_sled_interrupt),  Full(133, bee_idle_enter, bee_idle_update, bee_ground_exit, movestate_interrupt_ground),  Full(134, bee_walk_enter, bee_walk_update, bee_ground_exit, movestate_interrupt_ground),  Full(135, bee_jump_enter, bee_jump_update, bee_jump_exit, movestate_interrupt_ground),  Full(136, bee_fall_enter, bee_fall_update, bee_form_exit, movestate_interrupt_ground),  Full(137, bee_knockback_enter, bee_knockback_update, bee_knockback_exit, movestate_interrupt_ground),  Full(138, bee_dying_enter, bee_dying_update, bee_dying_exit, player_interrupt_deferred),
    Full(139, bee_takeoff_enter, bee_takeoff_update, bee_form_exit, movestate_interrupt_ground),  Full(140, bee_flight_enter, bee_flight_update, bee_flight_exit, movestate_interrupt_ground),  Full(141, croc_rest_enter, croc_rest_update, croc_rest_exit, movestate_interrupt_ground),  Full(142, ant_look_enter, ant_look_update, ant_look_exit, movestate_interrupt_ground),  Full(143, pumpkin_rest_enter, pumpkin_rest_update, pumpkin_rest_exit, movestate_interrupt_ground),  Fly(145, fly_hurt_soft_enter, fly_hurt_update, fly_hurt_exit),  Ant(146, ant_drone_enter, drone_dispatch_update, ant_drone_exit, drone_dispatch_interrupt),  Full(147, drone_dispatch_enter, drone_dispatch_update, pumpkin_drone_exit, drone_dispatch_interrupt),
    Full(148, drone_dispatch_enter, croc_drone_update, croc_drone_exit, drone_dispatch_interrupt),  Full(149, walrus_drone_enter, drone_dispatch_update, walrus_drone_exit, drone_dispatch_interrupt),  Full(150, swim_drone_enter, drone_dispatch_update, swim_drone_exit, drone_dispatch_interrupt),  Underwater(151, underwater_swim_drone_enter, drone_dispatch_update, underwater_swim_drone_exit, drone_dispatch_interrupt),  Drone(),  Fly(153, fly_drone_enter, drone_dispatch_update, fly_drone_exit, drone_dispatch_interrupt),  Trot(154, trot_drone_enter, trot_drone_update, trot_drone_exit, drone_dispatch_interrupt),  LongLeg(155, longleg_drone_enter, longleg_drone_update, longleg_drone_exit, drone_dispatch_interrupt),
    Full(156, sled_drone_enter, drone_dispatch_update, sled_drone_exit, drone_dispatch_interrupt),  Full(157, bee_drone_enter, drone_dispatch_update, bee_drone_exit, drone_dispatch_interrupt),  Climb(158, climb_locked_enter, climb_locked_update),  Full(159, ant_hurt2_enter, ant_hurt_update, ant_hurt_exit, player_interrupt_deferred),  Full(160, pumpkin_knockback2_enter, pumpkin_knockback_update, pumpkin_knockback_exit, player_interrupt_deferred),  Full(161, croc_knockback2_enter, croc_knockback_update, croc_form_exit_common, player_interrupt_deferred),  Full(162, walrus_knockback_enter, walrus_hurt_update, walrus_hurt_exit, player_interrupt_deferred),  Full(163, bee_knockback2_enter, bee_knockback_update, bee_knockback_exit, player_interrupt_deferred),
    Shimmer(164, drone_dispatch_enter, shimmer_drone_update, shimmer_drone_exit),  Shimmer(165, shimmer_rest_enter, shimmer_rest_update, shimmer_rest_exit),  Bare(0),
};
