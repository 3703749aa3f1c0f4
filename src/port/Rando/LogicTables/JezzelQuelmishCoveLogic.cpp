// The logic of Jezzel Quelmish Cove (level 2): regions 118 to 125, entered from the lair
// at region 118, which every other region is entered from except the top of the
// Quorvane (region 124), reached from its base. Eggs drain the sandcastle (event 2);
// the witch switch (event 68) is read by the lair's rules.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

// Each chain describes one region and ends in Store with the number that other regions' exits
// name. A location's rule holds only what is needed beyond standing in the region, so the same
// rigging can be split over lists: left notes 1 to 3 are open, 4 to 6 need the talon trot. The
// wimbit plinket asks CAN_COLLECT_WIMBITS for the level and not for the rules of the wimbit places
// listed here, because a seed may put the wimbits elsewhere. The exit to region 120 reads the
// sandcastle event that this same region grants, so eggs can stand in for diving.
void RandoLogic_BuildJezzelQuelmishCove(void) {
    RandoRegionBuilder("Jezzel Quelmish Cove", 7)
        .Exit(70, RANDO_RULE(true))
        .Exit(119, RANDO_RULE(CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP) || CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD)))
        .Exit(120, RANDO_RULE(CAN_ACCESS(RA_DRAIN_WATER_SANDCASTLE) || CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Exit(121, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Exit(122, RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)))
        .Exit(123, RANDO_RULE(CAN_USE_ABILITY(ABILITY_9_FLIGHT)))
        .Exit(125, RANDO_RULE(true))
        .Event(RA_DRAIN_WATER_SANDCASTLE, [] { return CAN_USE_ABILITY(ABILITY_6_EGGS); })
        .Locations(RANDO_RULE(true),
                   { RC_JQC_EMPTY_HONEYCOMB_FLOATING_BOX, RC_JQC_PLINKET_ALCOVE2, RC_JQC_WIMBIT_ORANGE,
                     RC_JQC_MOLEHILL_SHOCK_JUMP, RC_JQC_ZORBLE_TOKEN_BEHIND_PILLAR_UNDERWATER,
                     RC_JQC_ZORBLE_TOKEN_BEHIND_SKUTTEL, RC_JQC_ZORBLE_TOKEN_ON_FLOATING_BOX,
                     Through(RC_JQC_NOTE_SANDCASTLE_TOP_1, RC_JQC_NOTE_SANDCASTLE_TOP_5),
                     Through(RC_JQC_NOTE_SHIP_RIGGING_LEFT_1, RC_JQC_NOTE_SHIP_RIGGING_LEFT_3),
                     Through(RC_JQC_NOTE_SHIP_RIGGING_RIGHT_1, RC_JQC_NOTE_SHIP_RIGGING_RIGHT_3),
                     Through(RC_JQC_NOTE_STAIRSET_FIRST_1, RC_JQC_NOTE_UPPERLEVEL_POOL_3) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { RC_JQC_EMPTY_HONEYCOMB_UNDERWATER, RC_JQC_PLINKET_POOL, RC_JQC_WIMBIT_BLUE,
                     RC_JQC_ZORBLE_TOKEN_POND_BOTTOM })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_JQC_PLINKET_ALCOVE1, RC_JQC_ZORBLE_TOKEN_FLOATING_ABOVE_SHOCKJUMP_PAD,
                     Through(RC_JQC_NOTE_JUMP_PAD_1, RC_JQC_NOTE_JUMP_PAD_3),
                     Through(RC_JQC_NOTE_PLATEAU_PAST_JUMP_PADS_1, RC_JQC_NOTE_PLATEAU_PAST_JUMP_PADS_6) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) &&
                              CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { RC_JQC_PLINKET_DUMBOL })
        .Locations(RANDO_RULE(CAN_COLLECT_WIMBITS(LEVEL_2_JEZZEL_QUELMISH_COVE)), { RC_JQC_PLINKET_WIMBIT })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_JQC_PLINKET_CLAMPO })
        .Locations(
            RANDO_RULE(CAN_ATTACK && CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
            { RC_JQC_PLINKET_RED_X })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB)),
                   { RC_JQC_WIMBIT_GREEN, RC_JQC_ZORBLE_TOKEN_VRISK_POMMO_MAST })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE),
                   { RC_JQC_WIMBIT_PINK, Through(RC_JQC_NOTE_SPIRAL_PATH_1, RC_JQC_NOTE_SPIRAL_PATH_4) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)),
                   { RC_JQC_MOLEHILL_FLIGHT, Through(RC_JQC_NOTE_SHIP_RIGGING_LEFT_4, RC_JQC_NOTE_SHIP_RIGGING_LEFT_6),
                     RC_JQC_NOTE_SHIP_RIGGING_RIGHT_4, RC_JQC_NOTE_SHIP_RIGGING_RIGHT_5 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_JQC_ZORBLE_TOKEN_INSIDE_CLAMPO_1, RC_JQC_ZORBLE_TOKEN_INSIDE_CLAMPO_2,
                     Through(RC_JQC_NOTE_BEACH_CLAMPO_1, RC_JQC_NOTE_BEACH_CLAMPO_5) })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE || CAN_USE_ABILITY(ABILITY_5_CLIMB)),
                   { Through(RC_JQC_NOTE_SHIP_TREE_LEFT_1, RC_JQC_NOTE_SHIP_TREE_RIGHT_4) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_9_FLIGHT)), { RC_JQC_NOTE_STAIRS_TO_QUORVANE })
        .Store(118);

    // The need for the rap or the shimmerguard sits on the exit from region 118, so nothing in
    // here asks for it again. Another way in would have to carry that rule too, or the seven items
    // would open for free.
    RandoRegionBuilder("Inside Skuttel", 6)
        .Exit(118, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_JQC_PLINKET_SKUTTEL, Through(RC_JQC_NOTE_INSIDE_SKUTTEL_1, RC_JQC_NOTE_INSIDE_SKUTTEL_6) })
        .Store(119);

    // The notes repeat the rule of the way in, while the plinket asks for the beak buster alone
    // and leans on the entry rule for the rest. With eggs only, the four notes are in logic and
    // the plinket is not.
    RandoRegionBuilder("Inside the Sandcastle", 10)
        .Exit(118, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)), { RC_JQC_PLINKET_SANDCASTLE })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_DRAIN_WATER_SANDCASTLE) || CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { Through(RC_JQC_NOTE_SANDCASTLE_INTERIOR_1, RC_JQC_NOTE_SANDCASTLE_INTERIOR_4) })
        .Store(120);

    // Diving is already needed to get in, so the four notes carry no rule of their own. No exit
    // joins this half of the ship to region 122: each half is entered from region 118 under its
    // own rule.
    RandoRegionBuilder("Lower Entrance to the Ship Interior", 5)
        .Exit(118, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Locations(RANDO_RULE(true), { Through(RC_JQC_NOTE_INSIDE_SHIP_1, RC_JQC_NOTE_INSIDE_SHIP_4) })
        .Store(121);

    // Getting in takes the beak buster and the items take diving, so notes 5 to 8 need both, where
    // notes 1 to 4 in region 121 need diving alone. The flap flip is asked only for leaving; as
    // region 118 is the way in, it has been reached by then.
    RandoRegionBuilder("Upper Entrance to the Ship Interior", 5)
        .Exit(118, RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Locations(
            RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)),
            { RC_JQC_ZORBLE_TOKEN_INSIDE_VRISK_POMMO, Through(RC_JQC_NOTE_INSIDE_SHIP_5, RC_JQC_NOTE_INSIDE_SHIP_8) })
        .Store(122);

    // Flight is needed to get here, so the yellow wimbit takes flight and a longer jump together.
    // The rule for the wooden door stands twice, on the way up and on the token behind the door;
    // change both together.
    RandoRegionBuilder("Base of the Quorvane", 7)
        .Exit(118, RANDO_RULE(true))
        .Exit(124, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WOODEN_DOOR) && CAN_EXTEND_JUMP_DISTANCE))
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE),
                   { RC_JQC_WIMBIT_YELLOW, Through(RC_JQC_NOTE_QUORVANE_PATH_1, RC_JQC_NOTE_QUORVANE_PATH_3) })
        .Locations(RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WOODEN_DOOR) && CAN_EXTEND_JUMP_DISTANCE),
                   { RC_JQC_ZORBLE_TOKEN_BEHIND_QUORVANE_DOOR })
        .Store(123);

    // The switch event feeds the lair: region 70 there asks for it, together with the flap flip,
    // before its plinket counts. Counted from region 118, the switch takes flight, a way to break
    // the wooden door, a longer jump and the beak buster.
    RandoRegionBuilder("Top of the Quorvane", 7)
        .Exit(123, RANDO_RULE(true))
        .Event(RA_WITCH_SWITCH_JEZZEL_QUELMISH_COVE, [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER); })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)), { RC_JQC_PLINKET_QUORVANE })
        .Locations(RANDO_RULE(true), { Through(RC_JQC_NOTE_QUORVANE_TOP_1, RC_JQC_NOTE_QUORVANE_TOP_5) })
        .Store(124);

    // Reaching the island is free, so the egg's own rule carries its whole cost, and both the
    // longer jump and the shock jump are needed.
    RandoRegionBuilder("Brackwick Island", 143)
        .Exit(118, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_JQC_SNJ_PINK_EGG })
        .Store(125);
}
