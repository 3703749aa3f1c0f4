// The logic of Zobbly Wemple Mansion (level 10): regions 77 to 96, entered from the lair
// at region 83. The grounds (region 83) lead into the rooms of the house and, through the
// iron gate, to the church (regions 77 to 82). The world grants no event, so the lair's
// plinket behind the mansion's witch switch (event 65) stays out of logic.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

// Builds a graph with two centres: the grounds, region 83, and the church exterior, region 78,
// joined by the iron gate. Each chain collects exits, checks and their rules, and Store files it
// under its id. The rooms of the house hang off 83 and lead back to it, except region 89, which
// lies behind the bathroom. The church is a chain from 78 through 79 and 80 to 81, with each step
// asking for more. What an exit demands is therefore already in hand for everything beyond it,
// provided no easier way in is added.
void RandoLogic_BuildZobblyWempleMansion(void) {
    // Talon Trot is spent on the way up from 78. The roof notes need nothing more, but the plinket
    // adds Climb and Shock Jump.
    RandoRegionBuilder("Church Clock Tower", 27)
        .Exit(78, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_ZWM_PLINKET_CLOCKTOWER_TOP })
        .Locations(RANDO_RULE(true), { Through(RC_ZWM_NOTE_CLOCKTOWER_ROOF_1, RC_ZWM_NOTE_CLOCKTOWER_ROOF_4) })
        .Store(77);

    // The gate rule stands on both sides, here and on region 83's exit to 78, so a change has to
    // be made in both places. The church door needs Beak Buster, Talon Trot and Turbo Talon
    // together, while the window in region 82 is open to anyone who has come through the gate.
    RandoRegionBuilder("Church Exterior", 27)
        .Exit(77, RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)))
        .Exit(79, RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_10_TALON_TROT) &&
                             CAN_USE_ABILITY(ABILITY_11_TURBO_TALON)))
        .Exit(82, RANDO_RULE(true))
        .Exit(83, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_IRON_GATE)))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS)), { RC_ZWM_PLINKET_CEMETARY_POTS })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)),
                   { RC_ZWM_ZORBLE_TOKEN_ALCOVE_CLOCK_TOWER, RC_ZWM_NOTE_CHURCH_ABOVE_THE_ENTRANCE,
                     Through(RC_ZWM_NOTE_CHURCH_ROOFTOP_1, RC_ZWM_NOTE_CHURCH_ROOFTOP_9) })
        .Locations(RANDO_RULE(true), { RC_ZWM_ZORBLE_TOKEN_BEHIND_CHURCH })
        .Store(78);

    // From the grounds, the organ in region 80 costs the iron gate, then Beak Buster, Talon Trot
    // and Turbo Talon for the door, then Flap Flip and Shock Jump here. The pew run is named by
    // compass points rather than numbers, so which notes lie between its ends shows only where the
    // names are declared.
    RandoRegionBuilder("Church Interior", 28)
        .Exit(78, RANDO_RULE(true))
        .Exit(80, RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_USE_ABILITY(ABILITY_10_TALON_TROT) &&
                             CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZWM_ZORBLE_TOKEN_TOP_OF_STOOL_INSIDE_CHURCH,
                     Through(RC_ZWM_NOTE_CHURCH_PEW_NORTHEAST, RC_ZWM_NOTE_CHURCH_PEW_SOUTHWEST) })
        .Locations(RANDO_RULE(true), { RC_ZWM_NOTE_ORGAN_PEDALS_1, RC_ZWM_NOTE_ORGAN_PEDALS_2 })
        .Store(79);

    // The exit from 78 into the church already demands Beak Buster, so the plinket's rule holds
    // for whoever arrives by these exits. It would begin to matter if another way in were added.
    RandoRegionBuilder("Church Organ", 28)
        .Exit(79, RANDO_RULE(true))
        .Exit(81, RANDO_RULE(CAN_USE_ABILITY(ABILITY_9_FLIGHT)))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)), { RC_ZWM_PLINKET_CROMBLE })
        .Locations(RANDO_RULE(true), { Through(RC_ZWM_NOTE_ORGAN_PIPES_1, RC_ZWM_NOTE_ORGAN_PIPES_4) })
        .Store(80);

    // Flight from the organ is the one way up, and both exits down are free. The honeycomb and the
    // token need nothing beyond that flight.
    RandoRegionBuilder("Church Rafters", 28)
        .Exit(79, RANDO_RULE(true))
        .Exit(80, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_ZWM_EMPTY_HONEYCOMB_CHURCH_RAFTERS, RC_ZWM_ZORBLE_TOKEN_TOP_OF_RAFTER_INSIDE_CHURCH })
        .Store(81);

    RandoRegionBuilder("Church Tolvar Ripsy Window", 43).Exit(78, RANDO_RULE(true)).Store(82);

    // The rooms differ by how their entrances are reached. The bottom windows (93, 94) need only
    // breakable windows; 85 and 95 add Climb or the pumpkin; 86 and 96 add Climb and Shock Jump,
    // with no pumpkin choice. The dining room, 88, opens by the wooden door or, without breaking
    // it, by Climb with Shock Jump. The exterior notes follow a similar split: the lower ones
    // accept Climb or the pumpkin, the upper ones Climb alone. The run from the grass behind the
    // mansion to the main entrance crosses name groups, so its ends do not show all it covers.
    RandoRegionBuilder("Zobbly Wemple Mansion", 27)
        .Exit(68, RANDO_RULE(true))
        .Exit(78, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_IRON_GATE)))
        .Exit(84, RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN)))
        .Exit(85, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS) &&
                             (CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN))))
        .Exit(86, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS) && CAN_USE_ABILITY(ABILITY_5_CLIMB) &&
                             CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)))
        .Exit(87, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WOODEN_DOOR)))
        .Exit(88, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WOODEN_DOOR) ||
                             (CAN_USE_ABILITY(ABILITY_5_CLIMB) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP))))
        .Exit(90, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_IRON_GATE) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Exit(91, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WOODEN_DOOR)))
        .Exit(92, RANDO_RULE(true))
        .Exit(93, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS)))
        .Exit(94, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS)))
        .Exit(95, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS) &&
                             (CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN))))
        .Exit(96, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS) && CAN_USE_ABILITY(ABILITY_5_CLIMB) &&
                             CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)))
        .Locations(RANDO_RULE(CAN_COLLECT_WIMBITS(LEVEL_A_ZOBBLY_WEMPLE_MANSION)), { RC_ZWM_PLINKET_WIMBIT })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)), { RC_ZWM_WIMBIT_BLUE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_ZWM_WIMBIT_GREEN })
        .Locations(RANDO_RULE(true), { RC_ZWM_WIMBIT_ORANGE, RC_ZWM_ZORBLE_TOKEN_HIDDEN_NEAR_FOUNTAIN,
                                       RC_ZWM_ZORBLE_TOKEN_IN_THE_MAZE, RC_ZWM_ZORBLE_TOKEN_NEAR_FRONT_ROLLIKS_SHED,
                                       Through(RC_ZWM_NOTE_GRASS_BEHIND_THE_MANSION_1, RC_ZWM_NOTE_MAIN_ENTRANCE_4),
                                       Through(RC_ZWM_NOTE_MAZE_1, RC_ZWM_NOTE_MAZE_6),
                                       Through(RC_ZWM_NOTE_STAGNANT_FOUNTAIN_1, RC_ZWM_NOTE_STAGNANT_FOUNTAIN_4) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS)), { RC_ZWM_ZORBLE_TOKEN_INSIDE_TENDRAK_IN_FOUNTAIN })
        .Locations(RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN)),
                   { RC_ZWM_ZORBLE_TOKEN_NEXT_TO_MAZE_HEDGE_RAMP })
        .Locations(
            RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
            { RC_ZWM_ZORBLE_TOKEN_TOP_OF_ROLLIKS_SHED, Through(RC_ZWM_NOTE_SHED_ROOF_1, RC_ZWM_NOTE_SHED_ROOF_4) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_7_FEATHERY_FLAP)),
                   { Through(RC_ZWM_NOTE_AROUND_THE_WELL_WEST_2, RC_ZWM_NOTE_AROUND_THE_WELL_EAST_1) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN)),
                   { Through(RC_ZWM_NOTE_MANSION_EXTERIOR_LOWER_NORTHEAST_CORNER,
                             RC_ZWM_NOTE_MANSION_EXTERIOR_LOWER_SOUTHWEST_CORNER) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB)),
                   { Through(RC_ZWM_NOTE_MANSION_EXTERIOR_UPPER_NORTHEAST_CORNER,
                             RC_ZWM_NOTE_MANSION_EXTERIOR_UPPER_SOUTHWEST_CORNER) })
        .Store(83);

    // The pumpkin is asked by region 83's exit, the one way in, so the checks inside carry no
    // rule.
    RandoRegionBuilder("Barrel at the House Front", 47)
        .Exit(83, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZWM_PLINKET_BARREL_INTERIOR,
                                       Through(RC_ZWM_NOTE_BARREL_INTERIOR_5, RC_ZWM_NOTE_BARREL_INTERIOR_1) })
        .Store(84);

    // A player who climbed in may lack the pumpkin, so the exit to 89 asks for it itself. The
    // token and the egg need only arrival.
    RandoRegionBuilder("Bathroom", 44)
        .Exit(83, RANDO_RULE(true))
        .Exit(89, RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN)))
        .Locations(RANDO_RULE(true), { RC_ZWM_ZORBLE_TOKEN_IN_KLONKOS_ROOM, RC_ZWM_SNJ_GREEN_EGG })
        .Store(85);

    // The exit from 83 already requires Shock Jump, so the yellow wimbit is in reach for whoever
    // comes in that way.
    RandoRegionBuilder("Bedroom", 45)
        .Exit(83, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)), { RC_ZWM_WIMBIT_YELLOW })
        .Locations(RANDO_RULE(true),
                   { RC_ZWM_ZORBLE_TOKEN_INSIDE_BEDROOM, Through(RC_ZWM_NOTE_BEDROOM_1, RC_ZWM_NOTE_BEDROOM_4) })
        .Store(86);

    // The wooden door gives the cyan egg at once. The casks have a break rule of their own, so
    // opening the door does not imply the plinket, wimbit and token inside them.
    RandoRegionBuilder("Cellar", 29)
        .Exit(83, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_CELLAR_CASK)),
                   { RC_ZWM_PLINKET_CELLAR, RC_ZWM_WIMBIT_PINK, RC_ZWM_ZORBLE_TOKEN_INSIDE_BARREL_IN_CELLAR })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { Through(RC_ZWM_NOTE_BASEMENT_1, RC_ZWM_NOTE_BASEMENT_4) })
        .Locations(RANDO_RULE(true), { RC_ZWM_SNJ_CYAN_EGG })
        .Store(87);

    // The plinket asks for Shock Jump because the door route does not need it; a player who came
    // by climbing has it already. The chair notes count on either route.
    RandoRegionBuilder("Dining Room", 38)
        .Exit(83, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)), { RC_ZWM_PLINKET_MANSION_TABLE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD)),
                   { RC_ZWM_ZORBLE_TOKEN_IN_CHIMNEY_INSIDE_DINING_ROOM })
        .Locations(RANDO_RULE(true), { Through(RC_ZWM_NOTE_CHAIR_EAST_SIDE_1, RC_ZWM_NOTE_CHAIR_WEST_SIDE_3) })
        .Store(88);

    // Breakable windows and the pumpkin are enough to get here from the grounds, since the pumpkin
    // satisfies both the bathroom exit and the one leading here. The way back goes to 85, not to
    // the grounds.
    RandoRegionBuilder("Inside Klonko", 141)
        .Exit(85, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZWM_PLINKET_INSIDE_KLONKO, RC_ZWM_ZORBLE_TOKEN_INSIDE_KLONKO })
        .Store(89);

    // Flap Flip is needed in both directions, and the iron gate only on the way in, so whoever
    // entered from 83 can also leave.
    RandoRegionBuilder("Inside Zorbles Skull", 48)
        .Exit(83, RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Locations(RANDO_RULE(true), { RC_ZWM_NOTE_ZORBLES_SKULL_INTERIOR_1, RC_ZWM_NOTE_ZORBLES_SKULL_INTERIOR_2 })
        .Store(90);

    // The wooden door is the whole cost; the puzzle's plinket asks for no ability of its own.
    RandoRegionBuilder("Inside Rollik's Shed", 36)
        .Exit(83, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_ZWM_PLINKET_ROLLIKS_PUZZLE, Through(RC_ZWM_NOTE_SHED_INTERIOR_1, RC_ZWM_NOTE_SHED_INTERIOR_4) })
        .Store(91);

    // Anyone can drop in from the grounds, but every check here needs Dive or the pumpkin.
    // Reaching this region alone therefore yields nothing.
    RandoRegionBuilder("Inside the Well", 37)
        .Exit(83, RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) || GET_CURRENT_TRANSFORMATION(TRANSFORM_3_PUMPKIN)))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE) || CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN)),
                   { RC_ZWM_PLINKET_INSIDE_THE_WELLS_BUCKET, RC_ZWM_ZORBLE_TOKEN_INSIDE_WELL,
                     Through(RC_ZWM_NOTE_WELL_INTERIOR_1, RC_ZWM_NOTE_WELL_INTERIOR_7) })
        .Store(92);

    // Neither bottom window room, here or in region 94, holds a check or an event, so their exits
    // affect only which regions count as reached.
    RandoRegionBuilder("Bottom North Window", 42).Exit(83, RANDO_RULE(true)).Store(93);

    RandoRegionBuilder("Bottom South Window", 40).Exit(83, RANDO_RULE(true)).Store(94);

    // Climb gets a player into the room but not to the honeycomb, which takes the pumpkin. With
    // breakable windows and the pumpkin both steps are met without Climb.
    RandoRegionBuilder("Middle West Window", 46)
        .Exit(83, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN)),
                   { RC_ZWM_EMPTY_HONEYCOMB_BENEATH_THE_FLOORBOARDS })
        .Store(95);

    // The notes have no rule of their own, so breakable windows, Climb and Shock Jump on region
    // 83's exit are their full price.
    RandoRegionBuilder("Attic", 41)
        .Exit(83, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { Through(RC_ZWM_NOTE_FRONT_WINDOW_ATTIC_1, RC_ZWM_NOTE_FRONT_WINDOW_ATTIC_9) })
        .Store(96);
}
