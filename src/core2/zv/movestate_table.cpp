// The movement states' descriptors. Each state family's module puts its handlers in
// its states' entries as it is built; an entry without handlers leaves its slot empty,
// so the player stays in such a state doing nothing and ignoring interrupts. Ids 11,
// 25, 71, 90, 92, 93, 101, 102, 131, 132 and 144 have no entry.
#include "core2/actor_motioncurve.h"
#include "core2/zk/airmoves.h"
#include "core2/zk/attacks.h"
#include "core2/zk/buster.h"
#include "core2/zk/drone.h"
#include "core2/zk/flight.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/longleg.h"
#include "core2/zk/movestates.h"
#include "core2/zk/shimmer.h"
#include "core2/zk/trot.h"
#include "core2/zv/movestate.h"
#include "core2/zv/playerparts.h"

namespace {

// A state whose module is not in place yet.
constexpr MoveStateDescriptor Bare(MoveStateId id) {
    return { id, nullptr, nullptr, nullptr, nullptr };
}

// State 6 lives in the machine's own module.
constexpr MoveStateDescriptor Landing() {
    return { 6, landing_enter, landing_update, landing_exit, motioncurve_player_interrupt };
}

// The standing and walking states of "zkstand" and "zkwalk".
constexpr MoveStateDescriptor Stand() {
    return { 1, stand_enter, stand_update, stand_exit, movestate_interrupt_ground };
}
constexpr MoveStateDescriptor StandAfterAnim() {
    return { 32, stand_after_anim_enter, stand_after_anim_update, nullptr, movestate_interrupt_ground };
}
constexpr MoveStateDescriptor Walking(MoveStateId id, MoveStateHandler enter, MoveStateHandler exit = nullptr) {
    return { id, enter, walk_update, exit, movestate_interrupt_ground };
}
constexpr MoveStateDescriptor HazardWalk() {
    return { 122, walk_hazard_enter, walk_update, nullptr, motioncurve_player_interrupt };
}

// The airborne states of "zkjump".
constexpr MoveStateDescriptor Jump() {
    return { 5, jump_enter, jump_update, jump_exit, motioncurve_player_interrupt };
}
constexpr MoveStateDescriptor Fall() {
    return { 47, fall_enter, fall_update, nullptr, motioncurve_player_interrupt };
}
constexpr MoveStateDescriptor LongFall() {
    return { 61, long_fall_enter, long_fall_update, long_fall_exit, motioncurve_player_interrupt };
}
constexpr MoveStateDescriptor CameraDrop() {
    return { 63, camera_drop_enter, camera_drop_update, camera_drop_exit, player_interrupt_deferred };
}
constexpr MoveStateDescriptor FixedJump() {
    return { 81, jump_fixed_enter, jump_fixed_update, jump_fixed_exit, motioncurve_player_interrupt };
}

// The normal form's drone state, dispatching to the pending drone command.
constexpr MoveStateDescriptor Drone() {
    return { 152, drone_state_enter, drone_state_update, drone_state_exit, drone_state_interrupt };
}

// The ant form's states of "zkant"; its scripted state dispatches as the drone state does.
constexpr MoveStateDescriptor Ant(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                  MoveStateHandler exit, MoveStateHandler interrupt = movestate_interrupt_ground) {
    return { id, enter, update, exit, interrupt };
}

// The crouch, slide, hurt, death, turn, talk, time-out, roll and special-arrival states.
constexpr MoveStateDescriptor Full(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                   MoveStateHandler exit, MoveStateHandler interrupt) {
    return { id, enter, update, exit, interrupt };
}
constexpr MoveStateDescriptor Crouch() {
    return Full(7, crouch_enter, crouch_update, nullptr, movestate_interrupt_ground);
}
constexpr MoveStateDescriptor SkidTurn() {
    return Full(12, skid_turn_enter, skid_turn_update, skid_turn_exit, movestate_interrupt_ground);
}
constexpr MoveStateDescriptor WaterTimeout() {
    return Full(13, timeout_water_enter, timeout_water_update, timeout_water_exit, player_interrupt_deferred);
}
constexpr MoveStateDescriptor Hurt() {
    return Full(14, hurt_enter, hurt_update, hurt_exit, player_interrupt_deferred);
}
constexpr MoveStateDescriptor Roll() {
    return Full(49, roll_enter, roll_update, roll_exit, movestate_interrupt_ground);
}
constexpr MoveStateDescriptor Slide() {
    return Full(50, slide_enter, slide_update, slide_exit, movestate_interrupt_ground);
}
constexpr MoveStateDescriptor Talk() {
    return Full(60, talk_enter, talk_update, nullptr, talk_interrupt);
}
constexpr MoveStateDescriptor SpecialArrival() {
    return Full(51, special_arrival_enter, special_arrival_update, special_arrival_exit, special_arrival_interrupt);
}
constexpr MoveStateDescriptor Die() {
    return Full(65, die_enter, die_update, die_exit, player_interrupt_deferred);
}
constexpr MoveStateDescriptor GroundTimeout() {
    return Full(83, timeout_ground_enter, timeout_ground_update, timeout_ground_exit, player_interrupt_deferred);
}
constexpr MoveStateDescriptor Knockback() {
    return Full(86, knockback_enter, knockback_update, knockback_exit, player_interrupt_deferred);
}
constexpr MoveStateDescriptor HardLanding() {
    return Full(114, hard_landing_enter, hard_landing_update, hard_landing_exit, player_interrupt_deferred);
}

// The ground pound of "zkbbuster".
constexpr MoveStateDescriptor Buster() {
    return { 15, buster_enter, buster_update, buster_exit, motioncurve_player_interrupt };
}

// The Shimmerguard states of "zkbwhirl"; every one takes hits through the shared handler.
constexpr MoveStateDescriptor Shimmer(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                     MoveStateHandler exit = shimmer_leave_settings) {
    return { id, enter, update, exit, motioncurve_player_interrupt };
}

// The flight states of "zkbfly".
constexpr MoveStateDescriptor Fly(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                 MoveStateHandler exit, MoveStateHandler interrupt = movestate_interrupt_flying) {
    return { id, enter, update, exit, interrupt };
}

// The wading-boots states of "zkblongleg".
constexpr MoveStateDescriptor LongLeg(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                     MoveStateHandler exit, MoveStateHandler interrupt = movestate_interrupt_ground) {
    return { id, enter, update, exit, interrupt };
}

// The flutter, back flip, shock jump, rush and peck take hits through the shared air
// and water handler, the egg shots through the ground handler.
constexpr MoveStateDescriptor AirMove(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                     MoveStateHandler exit) {
    return { id, enter, update, exit, motioncurve_player_interrupt };
}
constexpr MoveStateDescriptor EggShot(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                     MoveStateHandler exit) {
    return { id, enter, update, exit, movestate_interrupt_ground };
}

// The trot states of "zkbtrot".
constexpr MoveStateDescriptor Trot(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                  MoveStateHandler exit, MoveStateHandler interrupt = movestate_interrupt_ground) {
    return { id, enter, update, exit, interrupt };
}

} // namespace

const MoveStateDescriptor kMoveStateDescriptors[] = {
    Stand(), Walking(2, walk_slow_enter), Walking(3, walk_enter), Walking(4, walk_run_enter, walk_run_exit),   Jump(),   Landing(), Crouch(),   Trot(8, trot_jump_enter, trot_jump_update, trot_jump_exit),   EggShot(9, egg_front_enter, egg_front_update, egg_front_exit),   EggShot(10, egg_back_enter, egg_back_update, egg_back_exit),
    SkidTurn(),  WaterTimeout(),  Hurt(),  Buster(),  AirMove(16, flutter_enter, flutter_update, flutter_exit),  AirMove(17, peck_enter, peck_update, peck_exit),  AirMove(18, flip_enter, flip_update, flip_exit),  AirMove(19, rush_enter, rush_update, rush_exit),  Trot(20, trot_start_enter, trot_start_update, trot_start_exit),  Trot(21, trot_idle_enter, trot_idle_update, trot_exit),
    Trot(22, trot_move_enter, trot_move_update, trot_exit),  Trot(23, trot_end_enter, trot_end_update, trot_exit),  Fly(24, fly_bounce_enter, fly_bounce_update, fly_bounce_exit, motioncurve_player_interrupt),  Shimmer(26, shimmer_start_enter, shimmer_start_update, shimmer_start_exit),  Shimmer(27, shimmer_stand_enter, shimmer_stand_update),  Shimmer(28, shimmer_walk_enter, shimmer_walk_update),  Shimmer(29, shimmer_jump_enter, shimmer_jump_update, shimmer_jump_exit),  Shimmer(30, shimmer_end_enter, trot_end_update),  Walking(31, walk_creep_enter), StandAfterAnim(),
    AirMove(33, shock_spring_enter, shock_spring_update, shock_spring_exit),  AirMove(34, shock_launch_enter, shock_launch_update, shock_launch_exit),  Fly(35, fly_takeoff_enter, fly_takeoff_update, fly_takeoff_exit),  Fly(36, fly_enter, fly_update, fly_exit),  LongLeg(37, longleg_on_enter, longleg_on_update, longleg_on_exit),  LongLeg(38, longleg_idle_enter, longleg_idle_update, longleg_exit),  LongLeg(39, longleg_walk_enter, longleg_walk_update, longleg_exit),  LongLeg(40, longleg_jump_enter, longleg_jump_update, longleg_jump_exit, motioncurve_player_interrupt),  LongLeg(41, longleg_off_enter, longleg_off_update, longleg_off_exit),  Fly(42, fly_dive_enter, fly_dive_update, fly_dive_exit),
    Bare(43),  Bare(44),  Bare(45),  Bare(46),  Fall(),  Bare(48),  Roll(),  Slide(),  SpecialArrival(),  Bare(52),
    Ant(53, ant_idle_enter, ant_idle_update, ant_idle_exit),  Ant(54, ant_walk_enter, ant_walk_update, ant_walk_exit),
    Ant(55, ant_jump_enter, ant_jump_update, ant_jump_exit),  Ant(56, ant_fall_enter, ant_fall_update, ant_exit, player_interrupt_deferred),  Bare(57),  Bare(58),  Bare(59),  Talk(),  LongFall(),  Bare(62),
    CameraDrop(),  Bare(64),  Die(),  Fly(66, fly_launch_enter, fly_launch_update, nullptr, player_interrupt_deferred),  Bare(67),  Bare(68),  Trot(69, trot_slide_enter, trot_slide_update, trot_exit),  Bare(70),  Bare(72),  Bare(73),
    Bare(74),  Bare(75),  Bare(76),  Bare(77),  Bare(78),  Bare(79),  Bare(80),  FixedJump(),  Bare(82),  GroundTimeout(),
    Bare(84),  LongLeg(85, longleg_slide_enter, longleg_slide_update, longleg_exit),  Knockback(),  Fly(87, fly_dive_end_enter, fly_dive_end_update, fly_dive_end_exit),  Fly(88, fly_crash_enter, fly_crash_update, fly_crash_exit, player_interrupt_deferred),  Fly(89, fly_hurt_enter, fly_hurt_update, fly_hurt_exit),  Bare(91),  Bare(94),  Bare(95),  Bare(96),
    Bare(97),  LongLeg(98, longleg_look_enter, longleg_look_update, longleg_look_exit, motioncurve_player_interrupt),  Bare(99),  Bare(100), Bare(103), Bare(104), Bare(105), Bare(106), Bare(107), Bare(108),
    Bare(109), Bare(110), Bare(111), Bare(112), Trot(113, trot_fall_enter, trot_fall_update, trot_exit, motioncurve_player_interrupt), HardLanding(), Bare(115), Bare(116), Bare(117), Fly(118, fly_held_enter, fly_held_update, fly_exit, motioncurve_player_interrupt),
    Bare(119), Bare(120), Trot(121, trot_look_enter, trot_look_update, trot_look_exit, motioncurve_player_interrupt), HazardWalk(), Trot(123, trot_hurt_enter, trot_hurt_update, trot_hurt_exit, player_interrupt_deferred), Bare(124), Bare(125), Bare(126), Bare(127), Bare(128),
    Bare(129), Bare(130), Bare(133), Bare(134), Bare(135), Bare(136), Bare(137), Bare(138), Bare(139), Bare(140),
    Bare(141), Bare(142), Bare(143), Fly(145, fly_hurt_soft_enter, fly_hurt_update, fly_hurt_exit), Ant(146, ant_drone_enter, drone_state_update, ant_drone_exit, drone_state_interrupt), Bare(147), Bare(148), Bare(149), Bare(150), Bare(151),
    Drone(), Fly(153, fly_drone_enter, drone_state_update, fly_drone_exit, drone_state_interrupt), Trot(154, trot_drone_enter, trot_drone_update, trot_drone_exit, drone_state_interrupt), LongLeg(155, longleg_drone_enter, longleg_drone_update, longleg_drone_exit, drone_state_interrupt), Bare(156), Bare(157), Bare(158), Bare(159), Bare(160), Bare(161),
    Bare(162), Bare(163), Shimmer(164, drone_state_enter, shimmer_drone_update, shimmer_drone_exit), Shimmer(165, shimmer_rest_enter, shimmer_rest_update, shimmer_rest_exit), Bare(0),
};
