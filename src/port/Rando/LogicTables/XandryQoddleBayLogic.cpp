// The logic of Xandry Qoddle Bay (level 9): regions 101 to 116, entered from the lair at
// region 101, which every other region is entered from and leads back to. The engine
// room's two propeller switches (events 58 and 59) open the propeller's plinket; the
// witch switch (event 67) is read by the lair's rules. The anchor room's switch (event
// 57) is read by no rule.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

namespace {

// Builds the sixteen regions of the bay as a star around region 101. The exits of 101 hold the
// conditions for entering each room, and the rooms hold the conditions for what is inside them, so
// the full cost of a check is the sum of both. Events are the one link between rooms that does not
// run along an exit: a switch had in 107 opens checks in 108, and with a second one in 108 it
// opens a plinket back in 101. This constant is the event id that region 102 gives its switch.
constexpr int32_t XQB_ANCHOR_ROOM_SWITCH = 57;

} // namespace

// Each statement builds and stores one region on its own, so their order carries no meaning: 116
// is stored before 115. What must stay right is the id in Store, since the exits refer to regions
// by that number, and storing under an id replaces what the table held there.
void BayLogic_Build(void) {
    // A walk has reached this region before it enters any room, so a room's exit back here adds
    // nothing new to what can be reached. The propeller plinket's rule reads events had in 107 and
    // 108, which lie beyond this region, so it can fail on arrival and hold later. The three
    // container exits share one rule: Eggs with Talon Trot passes it, Climb without Eggs does not.
    // Four of the bay's wimbit checks are here, each under its own rule, and the blue one is in
    // 112.
    RandoRegionBuilder("Xandry Qoddle Bay", 49)
        .Exit(69, RANDO_RULE(true))
        .Exit(102, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Exit(103, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Exit(104, RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_0_BARGE) &&
                              CAN_USE_ABILITY(ABILITY_5_CLIMB)))
        .Exit(105, RANDO_RULE(CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP)))
        .Exit(106, RANDO_RULE(CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP)))
        .Exit(107, RANDO_RULE(true))
        .Exit(108, RANDO_RULE(CAN_ATTACK))
        .Exit(109, RANDO_RULE(true))
        .Exit(110, RANDO_RULE(CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP)))
        .Exit(111, RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS) &&
                              (CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_10_TALON_TROT))))
        .Exit(112, RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS) &&
                              (CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_10_TALON_TROT))))
        .Exit(113, RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS) &&
                              (CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_10_TALON_TROT))))
        .Exit(114, RANDO_RULE(true))
        .Exit(115, RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_10_TALON_TROT)))
        .Exit(116, RANDO_RULE(true))
        .Event(RA_WITCH_SWITCH_XANDRY_QODDLE_BAY,
               [] {
                   // The switch stands in the open region rather than in a room, so these three
                   // conditions are its whole cost once 101 is reached.
                   return CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) &&
                          CAN_USE_ABILITY(ABILITY_5_CLIMB);
               })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_0_BARGE) && CAN_USE_ABILITY(ABILITY_5_CLIMB) &&
                              CAN_USE_ABILITY(ABILITY_6_EGGS)),
                   { RC_XQB_PLINKET_CRANE_CAGE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB)),
                   { RC_XQB_PLINKET_FUNNEL, RC_XQB_ZORBLE_TOKEN_UNDER_BITTO_IN_WITCH_SWITCH_TOWER,
                     Through(RC_XQB_NOTE_BETWEEN_SMOKE_STACKS_BRIDGE_LOWER_1,
                             RC_XQB_NOTE_BETWEEN_SMOKE_STACKS_BRIDGE_UPPER_4) })
        .Locations(RANDO_RULE(CAN_COLLECT_WIMBITS(LEVEL_9_XANDRY_QODDLE_BAY)), { RC_XQB_PLINKET_WIMBIT })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_XQB_PROPELLOR_FIRST) &&
                              CAN_ACCESS(RA_TRIGGER_SWITCH_XQB_PROPELLOR_SECOND) && CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { RC_XQB_PLINKET_PROPELLOR })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { RC_XQB_PLINKET_DOBBETH })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) &&
                              (CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP))),
                   { RC_XQB_PLINKET_WHISTLE })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE),
                   { RC_XQB_WIMBIT_GREEN,
                     Through(RC_XQB_NOTE_TOXIC_WASTE_POND_BARREL_1, RC_XQB_NOTE_TOXIC_WASTE_POND_BARREL_3) })
        .Locations(
            RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_5_CLIMB) && CAN_USE_ABILITY(ABILITY_6_EGGS)),
            { RC_XQB_WIMBIT_ORANGE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)), { RC_XQB_WIMBIT_PINK })
        .Locations(RANDO_RULE(true),
                   { RC_XQB_WIMBIT_YELLOW, RC_XQB_ZORBLE_TOKEN_ON_LIFE_BOAT, RC_XQB_ZORBLE_TOKEN_SHIPS_PROW,
                     Through(RC_XQB_NOTE_BETWEEN_SMOKE_STACKS_RAMP_1, RC_XQB_NOTE_BETWEEN_SMOKE_STACKS_RAMP_4),
                     Through(RC_XQB_NOTE_RAMP_TO_SHIP_1, RC_XQB_NOTE_SHIP_BOW_6) })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE &&
                              (CAN_USE_ABILITY(ABILITY_5_CLIMB) ||
                               (CAN_USE_ABILITY(ABILITY_6_EGGS) && CAN_USE_ABILITY(ABILITY_10_TALON_TROT)))),
                   { RC_XQB_ZORBLE_TOKEN_TOXIC_WASTE_POND })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_XQB_ZORBLE_TOKEN_TOP_OF_SHIPS_CHIMNEY })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_XQB_ZORBLE_TOKEN_FRONT_OF_BITTO_LEFT_OF_SHIP })
        .Locations(RANDO_RULE((CAN_USE_ABILITY(ABILITY_6_EGGS) || CAN_USE_ABILITY(ABILITY_5_CLIMB)) &&
                              CAN_USE_ABILITY(ABILITY_10_TALON_TROT)),
                   { Through(RC_XQB_NOTE_FENCE_NEAR_YELLOW_WIMBIT_1, RC_XQB_NOTE_FENCE_NEAR_YELLOW_WIMBIT_5) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)),
                   { Through(RC_XQB_NOTE_GRATE_ABOVE_PINK_WIMBIT_1, RC_XQB_NOTE_GRATE_ABOVE_PINK_WIMBIT_4) })
        .Locations(RANDO_RULE((CAN_USE_ABILITY(ABILITY_6_EGGS) && CAN_USE_ABILITY(ABILITY_10_TALON_TROT)) ||
                              CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { Through(RC_XQB_NOTE_PLINKET_CRANE_BASE_1, RC_XQB_NOTE_PLINKET_CRANE_BASE_3) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_XQB_NOTE_SHIP_STERN_1, RC_XQB_NOTE_SHIP_STERN_2 })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_5_CLIMB)),
                   { Through(RC_XQB_NOTE_TNT_CRANE_BASE_1, RC_XQB_NOTE_TNT_CRANE_BASE_3) })
        .Store(101);

    // Dive is needed both to enter from 101 and to leave, so whoever gets in can get out. The
    // notes are free once inside, and Beak Buster serves only the switch.
    RandoRegionBuilder("Anchor Interior", 139)
        .Exit(101, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Event(XQB_ANCHOR_ROOM_SWITCH, [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER); })
        .Locations(RANDO_RULE(true), { Through(RC_XQB_NOTE_ANCHOR_ROOM_1, RC_XQB_NOTE_ANCHOR_ROOM_4) })
        .Store(102);

    // Dive is already asked by the exit from 101, which makes the honeycomb's full cost Dive, Beak
    // Buster and Flight.
    RandoRegionBuilder("Boat House", 54)
        .Exit(101, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_XQB_EMPTY_HONEYCOMB_BOAT_HOUSE })
        .Store(103);

    // The way in from 101 asks for Climb along with Barge and a longer jump, so the Climb on the
    // way out is already met. The plinket adds only CAN_ATTACK.
    RandoRegionBuilder("Thrabbet Room", 58)
        .Exit(101, RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB)))
        .Locations(RANDO_RULE(CAN_ATTACK), { RC_XQB_PLINKET_BOSS_KLATTBOX })
        .Store(104);

    // Ratatat Rap on the exit from 101 is all the notes cost; the token on the bunk adds Flap
    // Flip.
    RandoRegionBuilder("Bunk Cabin", 57)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)), { RC_XQB_ZORBLE_TOKEN_TOP_OF_BUNK_IN_CABIN })
        .Locations(RANDO_RULE(true), { Through(RC_XQB_NOTE_BUNK_CABIN_1, RC_XQB_NOTE_BUNK_CABIN_4) })
        .Store(105);

    // Entry from 101 asks for Ratatat Rap, which is also the first choice in the plinket's rule,
    // so the rule holds for a walk that came that way. Barge and Eggs would count only if the
    // entrance asked for something else.
    RandoRegionBuilder("Captains Cabin", 63)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP) || CAN_USE_ABILITY(ABILITY_0_BARGE) ||
                              CAN_USE_ABILITY(ABILITY_6_EGGS)),
                   { RC_XQB_PLINKET_CAPTAINS_CABIN })
        .Locations(RANDO_RULE(true),
                   { Through(RC_XQB_NOTE_CAPTAINS_CABIN_1, RC_XQB_NOTE_CAPTAINS_CABIN_3), RC_XQB_SNJ_RED_EGG })
        .Store(106);

    // Entry is free but the way out needs Climb. The event's rule does not ask for Climb, so Beak
    // Buster alone is enough for the first propeller switch, which both the propeller plinket in
    // 101 and the middle checks in 108 read.
    RandoRegionBuilder("Engine Room Behind Glass", 52)
        .Exit(101, RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB)))
        .Event(RA_TRIGGER_SWITCH_XQB_PROPELLOR_FIRST, [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER); })
        .Locations(RANDO_RULE(true),
                   { Through(RC_XQB_NOTE_ENGINE_ROOM_BEHIND_GLASS_1, RC_XQB_NOTE_ENGINE_ROOM_BEHIND_GLASS_4) })
        .Store(107);

    // Shares the number 52 with region 107 but has no exit to it, so a walk gets from one to the
    // other through 101. The middle plinket and notes hang on the first switch, had over in 107,
    // and not on the second one here. The second switch needs Beak Buster and Flap Flip, so the
    // propeller plinket in 101 comes to CAN_ATTACK to enter here, those two abilities, and Dive.
    RandoRegionBuilder("Engine Room Main", 52)
        .Exit(101, RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB)))
        .Event(RA_TRIGGER_SWITCH_XQB_PROPELLOR_SECOND,
               [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP); })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_XQB_EMPTY_HONEYCOMB_ENGINE_ROOM, RC_XQB_ZORBLE_TOKEN_ENGINE_ROOM_LEFT_PIPE,
                     RC_XQB_ZORBLE_TOKEN_ENGINE_ROOM_RIGHT_PIPE })
        .Locations(
            RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_XQB_PROPELLOR_FIRST)),
            { RC_XQB_PLINKET_ENGINE_ROOM, Through(RC_XQB_NOTE_ENGINE_ROOM_MIDDLE_1, RC_XQB_NOTE_ENGINE_ROOM_MIDDLE_4) })
        .Locations(RANDO_RULE(true), { RC_XQB_ZORBLE_TOKEN_ENGINE_ROOM_SPINNING_PLATFORM,
                                       Through(RC_XQB_NOTE_ENGINE_ROOM_LEFT_1, RC_XQB_NOTE_ENGINE_ROOM_LEFT_4),
                                       Through(RC_XQB_NOTE_ENGINE_ROOM_RIGHT_1, RC_XQB_NOTE_ENGINE_ROOM_RIGHT_4) })
        .Store(108);

    // Neither the entrance from 101 nor the checks have a condition, so all of this opens as soon
    // as 101 is reached.
    RandoRegionBuilder("Kitchen", 60)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_XQB_ZORBLE_TOKEN_INSIDE_KITCHEN, Through(RC_XQB_NOTE_KITCHEN_1, RC_XQB_NOTE_KITCHEN_5) })
        .Store(109);

    // The checks are free here because the exit from 101 already asks for Ratatat Rap; relaxing
    // that exit would open them all.
    RandoRegionBuilder("Navigation Room", 61)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_XQB_ZORBLE_TOKEN_INSIDE_NAVIGATION_ROOM,
                                       Through(RC_XQB_NOTE_NAVIGATION_ROOM_1, RC_XQB_NOTE_NAVIGATION_ROOM_4) })
        .Store(110);

    // Eggs, with either Climb or Talon Trot, is asked on the exit from 101 and is the only gate on
    // the token and the eight notes.
    RandoRegionBuilder("Shipping Container First", 55)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_XQB_ZORBLE_TOKEN_UNDER_BITTO_INSIDE_FIRST_BLUE_CONTAINER,
                                       Through(RC_XQB_NOTE_SHIPPING_CONTAINER_INTERIOR_FIRST_1,
                                               RC_XQB_NOTE_SHIPPING_CONTAINER_INTERIOR_FIRST_8) })
        .Store(111);

    // A walk can enter with Eggs and Talon Trot alone. It then has the blue wimbit, but the exit
    // fails, as it has neither Climb nor Flap Flip, and the token on the box stays shut too.
    // Gaining Flap Flip opens both; gaining Climb opens only the exit.
    RandoRegionBuilder("Shipping Container Second", 62)
        .Exit(101, RANDO_RULE((CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP))))
        .Locations(RANDO_RULE(true), { RC_XQB_WIMBIT_BLUE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_XQB_ZORBLE_TOKEN_TOP_OF_BOX_INSIDE_SECOND_BLUE_CONTAINER })
        .Store(112);

    // Nothing is asked inside, so the container rule on the exit from 101 decides these four
    // notes.
    RandoRegionBuilder("Shipping Container Third", 56)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { Through(RC_XQB_NOTE_SHIPPING_CONTAINER_INTERIOR_THIRD_1,
                                               RC_XQB_NOTE_SHIPPING_CONTAINER_INTERIOR_THIRD_4) })
        .Store(113);

    // Entry is free, which leaves the token open from the moment 101 is reached and Flap Flip as
    // the whole cost of the five notes.
    RandoRegionBuilder("TNT Room", 59)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_XQB_ZORBLE_TOKEN_TOP_OF_BOX_INSIDE_TNT_ROOM })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { Through(RC_XQB_NOTE_TNT_ROOM_1, RC_XQB_NOTE_TNT_ROOM_5) })
        .Store(114);

    // This half is entered freely from 101, and its notes carry the full condition themselves. It
    // has no exit to 115, the other region with the number 53, so reaching this one says nothing
    // about the upper half.
    RandoRegionBuilder("Warehouse Lower", 53)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { Through(RC_XQB_NOTE_WAREHOUSE_INTERIOR_1, RC_XQB_NOTE_WAREHOUSE_INTERIOR_4) })
        .Store(116);

    // The exit from 101 asks for Beak Buster and Talon Trot, so with Flap Flip the plinket takes
    // three abilities.
    RandoRegionBuilder("Warehouse Upper", 53)
        .Exit(101, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)), { RC_XQB_PLINKET_WAREHOUSE })
        .Store(115);
}
