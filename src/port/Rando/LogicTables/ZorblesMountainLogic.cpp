// The logic of Zorble's Mountain (level 1): regions 97 to 100, entered from the
// lair's lobby at region 97. Its witch switch (event 66) is read by the lair's rules.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

// Each chained statement describes one region and ends in Store, whose number is the one that
// other regions' exits use to name it. The links here run from 97 to 98 and 99, from 98 to 97 and
// 100, from 99 to 97, and from 100 to 97 and 98, so renumbering a region means changing its Store
// and the exits that lead to it together. Exit 62 is the one that leaves this level's regions.
void RandoLogic_BuildZorblesMountain(void) {
    // Checks are grouped by what they need once region 97 is reached, so moving one between groups
    // changes what the logic asks for it. By the numbers in their names, 79 notes stand in the
    // free group, 5 need the beak buster and 6 need the dive or the termite, which makes 90 here.
    // Four wimbits are free and the green one needs the beak buster; the wimbit plinket asks
    // CAN_COLLECT_WIMBITS for the level instead of repeating those needs. The witch switch takes
    // the beak buster and the flap flip together.
    RandoRegionBuilder("Zorble's Mountain", 2)
        .Exit(62, RANDO_RULE(true))
        .Exit(98, RANDO_RULE(true))
        .Exit(99, RANDO_RULE(true))
        .Event(RA_WITCH_SWITCH_ZORBLES_MOUNTAIN,
               [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP); })
        .Locations(RANDO_RULE(true),
                   { RC_ZM_EMPTY_HONEYCOMB_HILL,
                     RC_ZM_PLINKET_HILL,
                     RC_ZM_PLINKET_ORANGE_PADS,
                     RC_ZM_PLINKET_RUINS,
                     RC_ZM_WIMBIT_BLUE,
                     RC_ZM_WIMBIT_ORANGE,
                     RC_ZM_WIMBIT_PINK,
                     RC_ZM_WIMBIT_YELLOW,
                     RC_ZM_MOLEHILL_BEAK_BUSTER,
                     RC_ZM_MOLEHILL_TALON_TROT,
                     RC_ZM_ZORBLE_TOKEN_BEHIND_PINK_WIMBIT,
                     RC_ZM_ZORBLE_TOKEN_BEHIND_RUINS,
                     RC_ZM_ZORBLE_TOKEN_UNDER_RAMP_TO_ZORBLES_SKULL,
                     Through(RC_ZM_NOTE_SOUTH_SLOPE_FIRST_PLATFORM_1, RC_ZM_NOTE_SOUTH_SLOPE_FIRST_PLATFORM_3),
                     Through(RC_ZM_NOTE_SOUTH_SLOPE_SECOND_PLATFORM_1, RC_ZM_NOTE_SOUTH_SLOPE_SECOND_PLATFORM_3),
                     Through(RC_ZM_NOTE_SOUTH_SLOPE_THIRD_PLATFORM_1, RC_ZM_NOTE_SOUTH_SLOPE_THIRD_PLATFORM_3),
                     Through(RC_ZM_NOTE_SOUTH_SLOPE_FOURTH_PLATFORM_1, RC_ZM_NOTE_SOUTH_SLOPE_FOURTH_PLATFORM_3),
                     Through(RC_ZM_NOTE_SOUTH_SLOPE_FIFTH_PLATFORM_1, RC_ZM_NOTE_SOUTH_SLOPE_FIFTH_PLATFORM_3),
                     Through(RC_ZM_NOTE_SOUTH_SLOPE_SIXTH_PLATFORM_1, RC_ZM_NOTE_SOUTH_SLOPE_SIXTH_PLATFORM_3),
                     Through(RC_ZM_NOTE_BRIDGE_1, RC_ZM_NOTE_BRIDGE_7),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_FIRST_PLATFORM_1, RC_ZM_NOTE_NORTH_SLOPE_FIRST_PLATFORM_3),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_SECOND_PLATFORM_1, RC_ZM_NOTE_NORTH_SLOPE_SECOND_PLATFORM_3),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_THIRD_PLATFORM_1, RC_ZM_NOTE_NORTH_SLOPE_THIRD_PLATFORM_3),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_FOURTH_PLATFORM_1, RC_ZM_NOTE_NORTH_SLOPE_FOURTH_PLATFORM_3),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_FIFTH_PLATFORM_1, RC_ZM_NOTE_NORTH_SLOPE_FIFTH_PLATFORM_3),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_SIXTH_PLATFORM_1, RC_ZM_NOTE_NORTH_SLOPE_SIXTH_PLATFORM_3),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_SEVENTH_PLATFORM_1, RC_ZM_NOTE_NORTH_SLOPE_SEVENTH_PLATFORM_3),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_LOWER_TRAIL_1, RC_ZM_NOTE_NORTH_SLOPE_LOWER_TRAIL_9),
                     Through(RC_ZM_NOTE_NORTH_SLOPE_HIGHER_TRAIL_1, RC_ZM_NOTE_NORTH_SLOPE_HIGHER_TRAIL_4),
                     Through(RC_ZM_NOTE_RUINS_1, RC_ZM_NOTE_RUINS_14),
                     Through(RC_ZM_NOTE_HUT_ROOF_1, RC_ZM_NOTE_HUT_ROOF_6) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZM_EMPTY_HONEYCOMB_WUBU, RC_ZM_PLINKET_TAMKOO })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZM_PLINKET_PIBBO })
        .Locations(
            RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)),
            { RC_ZM_PLINKET_HUTS, RC_ZM_WIMBIT_GREEN, Through(RC_ZM_NOTE_HUT_BUNDLE_1, RC_ZM_NOTE_HUT_BUNDLE_5) })
        .Locations(RANDO_RULE(CAN_COLLECT_WIMBITS(LEVEL_1_ZORBLES_MOUNTAIN)), { RC_ZM_PLINKET_WIMBIT })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS)), { RC_ZM_PLINKET_WUBU })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZM_PLINKET_ZORBLES_SKULL, RC_ZM_MOLEHILL_USE_EGGS, RC_ZM_ZORBLE_TOKEN_STUMP_NEAR_TAMKOO })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE) || CAN_USE_TRANSFORMATION(TRANSFORM_2_TERMITE)),
                   { Through(RC_ZM_NOTE_UNDERWATER_RIGHT_CAVE_1, RC_ZM_NOTE_UNDERWATER_RIGHT_CAVE_3),
                     Through(RC_ZM_NOTE_UNDERWATER_LEFT_CAVE_1, RC_ZM_NOTE_UNDERWATER_LEFT_CAVE_3) })
        .Store(97);

    // The termite alone opens everything in this region: the token, the six notes and the way up
    // to region 100. The flap flip or the talon trot gives only the token, so a player without the
    // transformation can enter from 97 but gets neither the notes nor the top.
    RandoRegionBuilder("Inside Zikkers Tower", 12)
        .Exit(97, RANDO_RULE(true))
        .Exit(100, RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_2_TERMITE)))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) || CAN_USE_ABILITY(ABILITY_10_TALON_TROT) ||
                              CAN_USE_TRANSFORMATION(TRANSFORM_2_TERMITE)),
                   { RC_ZM_ZORBLE_TOKEN_INSIDE_ZIKKERS_TOWER })
        .Locations(RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_2_TERMITE)),
                   { Through(RC_ZM_NOTE_INSIDE_ZIKKERS_TOWER_1, RC_ZM_NOTE_INSIDE_ZIKKERS_TOWER_6) })
        .Store(98);

    // Nothing is asked inside, and the exit from 97 is free as well, so these four notes count as
    // soon as region 97 is reached. The skull's plinket is listed under 97, where it needs the
    // flap flip.
    RandoRegionBuilder("Inside Zorble's Skull", 14)
        .Exit(97, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { Through(RC_ZM_NOTE_INSIDE_ZORBLES_SKULL_1, RC_ZM_NOTE_INSIDE_ZORBLES_SKULL_4) })
        .Store(99);

    // The plinket has no rule of its own because the one exit to 100 in this table, from region
    // 98, already needs the termite. Another way in without that rule would open the plinket to
    // whoever can use it.
    RandoRegionBuilder("Top of Zikkers Tower", 2)
        .Exit(97, RANDO_RULE(true))
        .Exit(98, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZM_PLINKET_ZIKKERS_TOWER })
        .Store(100);
}
