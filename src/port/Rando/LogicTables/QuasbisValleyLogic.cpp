// The logic of Quasbi's Valley (level 7): regions 48 to 55, entered from the lair at
// region 48. Draining the water pyramid (event 1) opens the moat floor. The maze
// pyramid (region 50) is entered from the upper areas by its stairs, open like the notes
// on them; it holds a plinket, the pink wimbit and the witch switch (event 64) whose
// plinket the lair holds.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

// Builds the eight regions of Quasbi's Valley, each as one chain that gathers exits, events and
// checks with their rules and ends in Store, which files the region under its id. Region 55 is the
// hub: it leads to 48 and to the interiors 49 to 54, and each interior leads back only to 55.
// Exits name their targets by plain id, so a region can point to one that is built further down.
// Events carry progress between regions, as when the drain had in 53 opens checks in 48. The ids
// 48 to 55 also stand in this unit's entry in RandoWorldUnits.cpp, and the two have to agree.
void RandoLogic_BuildQuasbisValley(void) {
    // The moat bottom notes wait on an event that is had two regions further on, so their rule
    // can't be settled when a walk first arrives here. Along the exits below, Turbo Talon opens 55
    // and then 53, and Dive there drains the pyramid, so Turbo Talon and Dive together are enough
    // for the six notes. Talon Trot alone reaches 55 but not 53. Region 55 uses the same number
    // 18, so the id given to Store is what keeps the two apart.
    RandoRegionBuilder("Quasbi's Valley", 18)
        .Exit(55, RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) || CAN_USE_ABILITY(ABILITY_11_TURBO_TALON)))
        .Exit(67, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_QV_EMPTY_HONEYCOMB_QUASBI })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_5_CLIMB)), { RC_QV_PLINKET_QUASBI_2 })
        .Locations(RANDO_RULE(CAN_COLLECT_WIMBITS(LEVEL_7_QUASBIS_VALLEY)), { RC_QV_PLINKET_WIMBIT })
        .Locations(RANDO_RULE(true), { RC_QV_WIMBIT_BLUE, RC_QV_WIMBIT_YELLOW, RC_QV_ZORBLE_TOKEN_BOTTOM_OF_MOAT,
                                       RC_QV_NOTE_ENTRANCE_1, RC_QV_NOTE_ENTRANCE_2 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) || CAN_USE_ABILITY(ABILITY_11_TURBO_TALON)),
                   { Through(RC_QV_NOTE_ENTRANCE_3, RC_QV_NOTE_ENTRANCE_5) })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_DRAIN_WATER_PYRAMID)),
                   { Through(RC_QV_NOTE_MOAT_BOTTOM_1, RC_QV_NOTE_MOAT_BOTTOM_6) })
        .Store(48);

    // The exit from 55 to here already asks for Beak Buster, so a walk that came that way meets
    // the plinket's rule on arrival. The rule still matters if another entrance is ever added.
    RandoRegionBuilder("Match Game Pyramid Interior", 19)
        .Exit(55, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)), { RC_QV_PLINKET_MATCHING_GAME })
        .Locations(RANDO_RULE(true),
                   { RC_QV_ZORBLE_TOKEN_INSIDE_MEMORY_GAME_ROOM,
                     Through(RC_QV_NOTE_MATCH_GAME_PYRAMID_INTERIOR_1, RC_QV_NOTE_MATCH_GAME_PYRAMID_INTERIOR_4) })
        .Store(49);

    // Entry from 55 is free, so Beak Buster is asked for the switch alone and the checks here need
    // nothing more than reaching 55.
    RandoRegionBuilder("Maze Pyramid Interior", 20)
        .Exit(55, RANDO_RULE(true))
        .Event(RA_WITCH_SWITCH_QUASBIS_VALLEY, [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER); })
        .Locations(RANDO_RULE(true),
                   { RC_QV_PLINKET_MAZE, RC_QV_WIMBIT_PINK, RC_QV_ZORBLE_TOKEN_BEHIND_PHARKOFFS_SARCOPHAGUS,
                     Through(RC_QV_NOTE_MAZE_PYRAMID_INTERIOR_1, RC_QV_NOTE_MAZE_PYRAMID_INTERIOR_7) })
        .Store(50);

    // Flight and Beak Bomb are asked on the way in from 55 and are not repeated here. The plinket
    // therefore takes five abilities in all: those two plus Eggs, Climb and Flap Flip. The token
    // and the eight notes take only the first two.
    RandoRegionBuilder("Zimmo's Pyramid Interior", 22)
        .Exit(55, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS) && CAN_USE_ABILITY(ABILITY_5_CLIMB) &&
                              CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_QV_PLINKET_VARGLE })
        .Locations(RANDO_RULE(true),
                   { RC_QV_ZORBLE_TOKEN_NEXT_TO_ZIMMO, Through(RC_QV_NOTE_NEAR_ZIMMO_1, RC_QV_NOTE_NEAR_ZIMMO_8) })
        .Store(51);

    // Entry from 55 asks for Flap Flip and Eggs, so the Eggs rules hold for a walk that came that
    // way. CAN_EXTEND_JUMP_DISTANCE, on notes 3 and 4, is the one condition that the entrance does
    // not name. The sphynx notes are split over three rules, so a Through from 1 to 7 would give
    // some of them the wrong rule.
    RandoRegionBuilder("Sphynx Interior", 26)
        .Exit(55, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS)),
                   { RC_QV_PLINKET_SHYINX, RC_QV_WIMBIT_ORANGE, RC_QV_NOTE_SPHYNX_INTERIOR_5 })
        .Locations(RANDO_RULE(true),
                   { RC_QV_ZORBLE_TOKEN_INSIDE_MURKEL, RC_QV_NOTE_SPHYNX_INTERIOR_1, RC_QV_NOTE_SPHYNX_INTERIOR_2,
                     RC_QV_NOTE_SPHYNX_INTERIOR_6, RC_QV_NOTE_SPHYNX_INTERIOR_7 })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_6_EGGS)),
                   { RC_QV_NOTE_SPHYNX_INTERIOR_3, RC_QV_NOTE_SPHYNX_INTERIOR_4 })
        .Store(52);

    // Turbo Talon gets a walk in, but only the token is open without Dive. The drain event repeats
    // the Dive condition of the plinket and notes, and has to be kept in step with how the moat
    // notes in 48 are meant to open.
    RandoRegionBuilder("Water Pyramid Interior", 21)
        .Exit(55, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Event(RA_DRAIN_WATER_PYRAMID, [] { return CAN_USE_ABILITY(ABILITY_F_DIVE); })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { RC_QV_PLINKET_WATER_PYRAMID,
                     Through(RC_QV_NOTE_WATER_PYRAMID_INTERIOR_1, RC_QV_NOTE_WATER_PYRAMID_INTERIOR_4) })
        .Locations(RANDO_RULE(true), { RC_QV_ZORBLE_TOKEN_INSIDE_WATER_PYRAMID })
        .Store(53);

    // Entry is free from 55, so Beak Buster on the egg is the only condition this room adds.
    RandoRegionBuilder("Secret Chamber", 146)
        .Exit(55, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)), { RC_QV_SNJ_BLUE_EGG })
        .Store(54);

    // The way down to 48 is free while the way up from 48 needs Talon Trot or Turbo Talon, so the
    // rules of the two halves can't be merged into one region. Conditions for entering an interior
    // belong on the exits here, and the interiors rely on them: loosening the exit to 51, for
    // example, would open its token and notes with no other change. Through names just the two
    // ends of a run of checks, so what lies between depends on the order of the RC_ ids.
    RandoRegionBuilder("Upper Areas", 18)
        .Exit(48, RANDO_RULE(true))
        .Exit(49, RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)))
        .Exit(50, RANDO_RULE(true))
        .Exit(51, RANDO_RULE(CAN_USE_ABILITY(ABILITY_9_FLIGHT) && CAN_USE_ABILITY(ABILITY_1_BEAK_BOMB)))
        .Exit(52, RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_USE_ABILITY(ABILITY_6_EGGS)))
        .Exit(53, RANDO_RULE(CAN_USE_ABILITY(ABILITY_11_TURBO_TALON)))
        .Exit(54, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) &&
                              CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_QV_EMPTY_HONEYCOMB_CACTUS })
        .Locations(
            RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
            { RC_QV_PLINKET_ANCIENT_ONES, Through(RC_QV_NOTE_DESERT_DOOR_ALCOVE_1, RC_QV_NOTE_DESERT_DOOR_ALCOVE_5) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)), { RC_QV_PLINKET_QUASBI_1 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_11_TURBO_TALON)), { RC_QV_PLINKET_PILFO })
        .Locations(RANDO_RULE(true),
                   { RC_QV_WIMBIT_GREEN, RC_QV_MOLEHILL_TURBO_TALON, RC_QV_ZORBLE_TOKEN_FRONT_OF_STAR_DOOR,
                     RC_QV_NOTE_MATCH_GAME_PYRAMID_SIDE_1, RC_QV_NOTE_MATCH_GAME_PYRAMID_SIDE_2,
                     Through(RC_QV_NOTE_MATCH_GAME_PYRAMID_STAIRS_1, RC_QV_NOTE_MATCH_GAME_PYRAMID_STAIRS_4),
                     Through(RC_QV_NOTE_MATCH_GAME_PYRAMID_TOP_1, RC_QV_NOTE_MATCH_GAME_PYRAMID_TOP_4),
                     Through(RC_QV_NOTE_MAZE_PYRAMID_STAIRS_1, RC_QV_NOTE_MAZE_PYRAMID_STAIRS_4),
                     Through(RC_QV_NOTE_MOAT_EDGE_1, RC_QV_NOTE_MOAT_EDGE_9), RC_QV_NOTE_NEAR_TURBO_TRAINERS_1,
                     RC_QV_NOTE_NEAR_TURBO_TRAINERS_2,
                     Through(RC_QV_NOTE_SPHYNX_FOOT_LEFT_1, RC_QV_NOTE_SPHYNX_FOOT_LEFT_3),
                     Through(RC_QV_NOTE_SPHYNX_FOOT_RIGHT_1, RC_QV_NOTE_SPHYNX_FOOT_RIGHT_3),
                     Through(RC_QV_NOTE_WATER_PYRAMID_TOP_1, RC_QV_NOTE_WATER_PYRAMID_TOP_4) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS)),
                   { RC_QV_ZORBLE_TOKEN_SAND_RIGHT_OF_MURKEL,
                     Through(RC_QV_NOTE_NEAR_PILFO_1, RC_QV_NOTE_NEAR_PILFO_11),
                     Through(RC_QV_NOTE_SAND_NEAR_SPHYNX_1, RC_QV_NOTE_SAND_NEAR_SPHYNX_8) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)), { RC_QV_ZORBLE_TOKEN_TOP_OF_MURKELS_NOSE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_6_EGGS)), { RC_QV_ZORBLE_TOKEN_TOP_OF_WATER_PYRAMID })
        .Store(55);
}
