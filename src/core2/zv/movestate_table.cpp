// The movement states' descriptors. Each state family's module puts its handlers in
// its states' entries as it is built; an entry without handlers leaves its slot empty,
// so the player stays in such a state doing nothing and ignoring interrupts. Ids 11,
// 25, 71, 90, 92, 93, 101, 102, 131, 132 and 144 have no entry.
#include "core2/actor_motioncurve.h"
#include "core2/zk/drone.h"
#include "core2/zk/dance.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/waterstates.h"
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

// The crouch, slide, hurt, death, turn, talk, time-out, roll and special-arrival states,
// and the transformation forms' states.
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

// The water states of "zkswim", "zksurf" and "zkbswim".
constexpr MoveStateDescriptor Surface(MoveStateId id, MoveStateHandler enter, MoveStateHandler update) {
    return { id, enter, update, swim_exit, motioncurve_player_interrupt };
}
constexpr MoveStateDescriptor Underwater(MoveStateId id, MoveStateHandler enter, MoveStateHandler update,
                                         MoveStateHandler exit = underwater_swim_exit,
                                         MoveStateHandler interrupt = motioncurve_player_interrupt) {
    return { id, enter, update, exit, interrupt };
}

// Climbing, carrying, throwing, resting and held.
constexpr MoveStateDescriptor Climb(MoveStateId id, MoveStateHandler enter, MoveStateHandler update) {
    return { id, enter, update, climb_exit, climb_interrupt };
}
constexpr MoveStateDescriptor Carry(MoveStateId id, MoveStateHandler enter, MoveStateHandler update) {
    return { id, enter, update, carry_exit, carry_interrupt };
}
constexpr MoveStateDescriptor Rest(MoveStateId id) {
    return { id, rest_enter, rest_update, rest_exit, motioncurve_player_interrupt };
}

} // namespace

const MoveStateDescriptor kMoveStateDescriptors[] = {
    Stand(), Walking(2, walk_slow_enter), Walking(3, walk_enter), Walking(4, walk_run_enter, walk_run_exit),   Jump(),   Landing(), Crouch(),   Bare(8),   Bare(9),   Bare(10),
    SkidTurn(),  WaterTimeout(),  Hurt(),  Bare(15),  Bare(16),  Bare(17),  Bare(18),  Bare(19),  Bare(20),  Bare(21),
    Bare(22),  Bare(23),  Bare(24),  Bare(26),  Bare(27),  Bare(28),  Bare(29),  Bare(30),  Walking(31, walk_creep_enter), StandAfterAnim(),
    Bare(33),  Bare(34),  Bare(35),  Bare(36),  Bare(37),  Bare(38),  Bare(39),  Bare(40),  Bare(41),  Bare(42),
    Underwater(43, swim_idle_enter, swim_idle_update),  Underwater(44, swim_stroke_enter, swim_stroke_update, swim_stroke_exit),  Surface(45, swim_tread_enter, swim_tread_update),  Surface(46, swim_forward_enter, swim_forward_update),  Fall(),  Underwater(48, swim_dive_enter, swim_dive_update),  Roll(),  Slide(),  SpecialArrival(),  Full(52, level_complete_enter, level_complete_update, level_complete_exit, player_interrupt_deferred),
    Ant(53, ant_idle_enter, ant_idle_update, ant_idle_exit),  Ant(54, ant_walk_enter, ant_walk_update, ant_walk_exit),
    Ant(55, ant_jump_enter, ant_jump_update, ant_jump_exit),  Ant(56, ant_fall_enter, ant_fall_update, ant_exit, player_interrupt_deferred),  Underwater(57, swim_kick_enter, swim_kick_update, swim_stroke_exit),  Carry(58, carry_stand_enter, carry_stand_update),  Carry(59, carry_walk_enter, carry_walk_update),  Talk(),  LongFall(),  Full(62, ant_hurt_enter, ant_hurt_update, ant_hurt_exit, player_interrupt_deferred),
    CameraDrop(),  Full(64, pumpkin_drain_enter, pumpkin_drain_update, pumpkin_drain_exit, player_interrupt_deferred),  Die(),  Bare(66),  Full(67, ant_death_enter, ant_death_update, form_death_exit, player_interrupt_deferred),  Full(68, dance_enter, dance_update, dance_exit, plinket_dance_interrupt),  Bare(69),  Full(70, level_complete_bee_enter, level_complete_bee_update, level_complete_bee_exit, player_interrupt_deferred),
    Full(72, pumpkin_idle_enter, pumpkin_idle_update, pumpkin_ground_exit, movestate_interrupt_ground),  Full(73, pumpkin_walk_enter, pumpkin_walk_update, pumpkin_ground_exit, movestate_interrupt_ground),  Full(74, pumpkin_jump_enter, pumpkin_jump_update, pumpkin_jump_exit, movestate_interrupt_ground),  Full(75, pumpkin_fall_enter, pumpkin_fall_update, pumpkin_form_exit, movestate_interrupt_ground),  Underwater(76, swim_sink_enter, swim_sink_update),  Full(77, pumpkin_knockback_enter, pumpkin_knockback_update, pumpkin_knockback_exit, player_interrupt_deferred),  Full(78, pumpkin_dying_enter, pumpkin_dying_update, pumpkin_dying_exit, player_interrupt_deferred),  Climb(79, climb_cling_enter, climb_cling_update),
    Climb(80, climb_enter, climb_update),  FixedJump(),  Full(82, surf_enter, surf_update, nullptr, surf_interrupt),  GroundTimeout(),  Underwater(84, swim_drown_enter, swim_drown_update, swim_drown_exit, player_interrupt_deferred),  Bare(85),  Knockback(),  Bare(87),
    Bare(88),  Bare(89),  Full(91, throw_enter, throw_update, throw_exit, throw_interrupt),  Full(94, croc_idle_enter, croc_idle_update, croc_ground_exit, movestate_interrupt_ground),  Full(95, croc_walk_enter, croc_walk_update, croc_ground_exit, movestate_interrupt_ground),  Full(96, croc_jump_enter, croc_jump_update, croc_jump_exit, movestate_interrupt_ground),  Full(97, croc_fall_enter, croc_fall_update, croc_form_exit, movestate_interrupt_ground),  Bare(98),
    Full(99, croc_knockback_enter, croc_knockback_update, croc_form_exit_common, player_interrupt_deferred),  Full(100, croc_dying_enter, croc_dying_update, form_death_exit, player_interrupt_deferred),  Full(103, walrus_stand_enter, walrus_stand_update, walrus_ground_exit, movestate_interrupt_ground),  Full(104, walrus_walk_enter, walrus_walk_update, walrus_ground_exit, movestate_interrupt_ground),  Full(105, walrus_jump_enter, walrus_jump_update, walrus_jump_exit, movestate_interrupt_ground),  Full(106, walrus_fall_enter, walrus_fall_update, walrus_form_exit, movestate_interrupt_ground),  Full(107, bee_rest_enter, bee_rest_update, bee_rest_exit, motioncurve_player_interrupt),  Full(108, walrus_hurt_enter, walrus_hurt_update, walrus_hurt_exit, player_interrupt_deferred),
    Full(109, walrus_dying_enter, walrus_dying_update, form_death_exit, player_interrupt_deferred),  Full(110, croc_bite_enter, croc_bite_update, croc_bite_exit, movestate_interrupt_ground),  Full(111, croc_reaction_enter, croc_reaction_update, croc_form_exit, movestate_interrupt_ground),  Full(112, croc_eat_enter, croc_eat_update, croc_eat_exit, movestate_interrupt_ground),  Bare(113),  HardLanding(),  Rest(115),  Full(116, rest_locked_enter, rest_locked_update, rest_locked_exit, motioncurve_player_interrupt),
    Rest(117),  Bare(118),  Surface(119, swim_hold_enter, swim_hold_update),  Underwater(120, swim_held_enter, swim_held_update),  Bare(121),  HazardWalk(),  Bare(123),  Full(124, held_enter, held_update, held_exit, held_interrupt),
    Full(125, sled_ride_enter, sled_ride_update, sled_ride_exit, walrus_sled_interrupt),  Full(126, sled_jump_enter, sled_jump_update, sled_jump_exit, walrus_sled_interrupt),  Underwater(127, swim_hurt_enter, swim_hurt_update, swim_hurt_exit, player_interrupt_deferred),  Full(128, walrus_timeout_enter, walrus_timeout_update, walrus_timeout_exit, player_interrupt_deferred),  Full(129, sled_look_enter, sled_look_update, sled_look_exit, walrus_sled_interrupt),  Full(130, sled_fall_enter, sled_fall_update, walrus_form_exit, walrus_sled_interrupt),  Full(133, bee_idle_enter, bee_idle_update, bee_ground_exit, movestate_interrupt_ground),  Full(134, bee_walk_enter, bee_walk_update, bee_ground_exit, movestate_interrupt_ground),
    Full(135, bee_jump_enter, bee_jump_update, bee_jump_exit, movestate_interrupt_ground),  Full(136, bee_fall_enter, bee_fall_update, bee_form_exit, movestate_interrupt_ground),  Full(137, bee_knockback_enter, bee_knockback_update, bee_knockback_exit, movestate_interrupt_ground),  Full(138, bee_dying_enter, bee_dying_update, bee_dying_exit, player_interrupt_deferred),  Full(139, bee_takeoff_enter, bee_takeoff_update, bee_form_exit, movestate_interrupt_ground),  Full(140, bee_flight_enter, bee_flight_update, bee_flight_exit, movestate_interrupt_ground),  Full(141, croc_rest_enter, croc_rest_update, croc_rest_exit, movestate_interrupt_ground),  Full(142, ant_look_enter, ant_look_update, ant_look_exit, movestate_interrupt_ground),
    Full(143, pumpkin_rest_enter, pumpkin_rest_update, pumpkin_rest_exit, movestate_interrupt_ground),  Bare(145),  Ant(146, ant_drone_enter, drone_state_update, ant_drone_exit, drone_state_interrupt),  Full(147, drone_state_enter, drone_state_update, pumpkin_drone_exit, drone_state_interrupt),  Full(148, drone_state_enter, croc_drone_update, croc_drone_exit, drone_state_interrupt),  Full(149, walrus_drone_enter, drone_state_update, walrus_drone_exit, drone_state_interrupt),  Full(150, swim_drone_enter, drone_state_update, swim_drone_exit, drone_state_interrupt),  Underwater(151, underwater_swim_drone_enter, drone_state_update, underwater_swim_drone_exit, drone_state_interrupt),
    Drone(),  Bare(153),  Bare(154),  Bare(155),  Full(156, sled_drone_enter, drone_state_update, sled_drone_exit, drone_state_interrupt),  Full(157, bee_drone_enter, drone_state_update, bee_drone_exit, drone_state_interrupt),  Climb(158, climb_locked_enter, climb_locked_update),  Full(159, ant_hurt2_enter, ant_hurt_update, ant_hurt_exit, player_interrupt_deferred),
    Full(160, pumpkin_knockback2_enter, pumpkin_knockback_update, pumpkin_knockback_exit, player_interrupt_deferred),  Full(161, croc_knockback2_enter, croc_knockback_update, croc_form_exit_common, player_interrupt_deferred),  Full(162, walrus_knockback_enter, walrus_hurt_update, walrus_hurt_exit, player_interrupt_deferred),  Full(163, bee_knockback2_enter, bee_knockback_update, bee_knockback_exit, player_interrupt_deferred),  Bare(164),  Bare(165),  Bare(0),
};
