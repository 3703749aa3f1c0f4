// The logic of Jorrum's Cavern (level 3): regions 5 to 13, entered from the lair at
// region 5. No exit leads into region 13 and the world grants no event, so its witch
// switch (event 61), which the lair's rules read, is never set in logic.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

#pragma GCC diagnostic ignored "-Wparentheses"

// Diving is the real gate of this world: regions 5 and 6 both ask for it on their exits to region
// 7, and what lies beyond is reached through there. The main path runs 5, 7, 11, 10, 8, and after
// the dive none of its steps asks for an ability. Without diving, only this region and, with climb
// and flap flip, region 6 are in reach.
void RandoLogic_BuildJorrumsCavern(void) {
    RandoRegionBuilder("Jorrum's Cavern Entrance", 11)
        .Exit(6, RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Exit(7, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Exit(64, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_COLLECT_WIMBITS(LEVEL_3_JORRUMS_CAVERN)), { RC_JV_PLINKET_WIMBIT })
        .Store(5);

    // The eight entrance notes are split by jump: 1 to 4 come with the region, 5 to 8 also need a
    // longer jump. Leaving for region 5 is free, though coming from there takes climb and flap
    // flip.
    RandoRegionBuilder("Upper Entrance", 11)
        .Exit(5, RANDO_RULE(true))
        .Exit(7, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Locations(RANDO_RULE(true), { RC_JV_NOTE_NEAR_LEVEL_ENTRANCE_1, RC_JV_NOTE_NEAR_LEVEL_ENTRANCE_2,
                                       RC_JV_NOTE_NEAR_LEVEL_ENTRANCE_3, RC_JV_NOTE_NEAR_LEVEL_ENTRANCE_4 })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE),
                   { RC_JV_WIMBIT_YELLOW, RC_JV_ZORBLE_TOKEN_ABOVE_LEVEL_ENTRANCE, RC_JV_NOTE_NEAR_LEVEL_ENTRANCE_5,
                     RC_JV_NOTE_NEAR_LEVEL_ENTRANCE_6, RC_JV_NOTE_NEAR_LEVEL_ENTRANCE_7,
                     RC_JV_NOTE_NEAR_LEVEL_ENTRANCE_8 })
        .Store(6);

    // The six tunnel notes need no rule, since both ways in from the entrance side have already
    // asked for diving.
    RandoRegionBuilder("Entrance Underwater", 11)
        .Exit(5, RANDO_RULE(true))
        .Exit(11, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_JV_NOTE_ENTRANCE_TUNNEL_1, RC_JV_NOTE_ENTRANCE_TUNNEL_2, RC_JV_NOTE_ENTRANCE_TUNNEL_3,
                     RC_JV_NOTE_ENTRANCE_TUNNEL_4, RC_JV_NOTE_ENTRANCE_TUNNEL_5, RC_JV_NOTE_ENTRANCE_TUNNEL_6 })
        .Store(7);

    // Reached from the slow sawblade room, not from region 11 directly, although the exit to
    // region 11 is free. Flight is needed only to go on to region 9.
    RandoRegionBuilder("Inside Jorrum", 34)
        .Exit(9, RANDO_RULE(CAN_USE_ABILITY(ABILITY_9_FLIGHT)))
        .Exit(11, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_JV_PLINKET_TOOTH, RC_JV_WIMBIT_PINK, RC_JV_ZORBLE_TOKEN_JORRUMS_LEFT_TOOTH,
                     Through(RC_JV_NOTE_INSIDE_JORRUMS_MOUTH_1, RC_JV_NOTE_INSIDE_JORRUMS_MOUTH_8),
                     Through(RC_JV_NOTE_LOWER_GILLS_TUNNEL_1, RC_JV_NOTE_LOWER_GILLS_TUNNEL_5),
                     RC_JV_NOTE_NEAR_PINK_WIMBIT_1, RC_JV_NOTE_NEAR_PINK_WIMBIT_2, RC_JV_NOTE_NEAR_PINK_WIMBIT_3 })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_JV_PLINKET_RINGS })
        .Store(8);

    // Notes 1 and 2 are open, 3 to 6 need the shimmerguard. Reaching the molehill here does not
    // count as knowing it: the rule asks for the ability itself.
    RandoRegionBuilder("Fast Sawblade Room", 35)
        .Exit(8, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_JV_MOLEHILL_SHIMMERGUARD, RC_JV_NOTE_FAST_SAWBLADES_1, RC_JV_NOTE_FAST_SAWBLADES_2 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD)),
                   { RC_JV_PLINKET_FAST_SAWBLADES, RC_JV_NOTE_FAST_SAWBLADES_3, RC_JV_NOTE_FAST_SAWBLADES_4,
                     RC_JV_NOTE_FAST_SAWBLADES_5, RC_JV_NOTE_FAST_SAWBLADES_6 })
        .Store(9);

    // The link from region 11 to region 8. It has no exit straight back to 11; the way round leads
    // through 8.
    RandoRegionBuilder("Slow Sawblade Room", 33)
        .Exit(8, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_JV_PLINKET_SLOW_SAWBLADES, Through(RC_JV_NOTE_SLOW_SAWBLADES_1, RC_JV_NOTE_SLOW_SAWBLADES_6) })
        .Store(10);

    // The hub of the world. In the rule for region 12 the inner parentheses matter, because &&
    // binds tighter than ||: without them the feathery flap alone would pass. As written, the rap
    // with the shock jump is enough, while flap and rap without the shock jump are not.
    RandoRegionBuilder("Near Jorrum", 11)
        .Exit(7, RANDO_RULE(true))
        .Exit(10, RANDO_RULE(true))
        .Exit(12, RANDO_RULE((CAN_USE_ABILITY(ABILITY_7_FEATHERY_FLAP) || CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP)) &&
                             CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)))
        .Locations(RANDO_RULE(true),
                   { RC_JV_EMPTY_HONEYCOMB_UNDERWATER, RC_JV_PLINKET_JORRUM_RAISED, RC_JV_PLINKET_LONG_PIPE,
                     RC_JV_WIMBIT_BLUE, RC_JV_ZORBLE_TOKEN_BITTO_BEHIND_JORRUMS_TAIL,
                     RC_JV_ZORBLE_TOKEN_TUNNEL_RIGHT_OF_JORRUM,
                     Through(RC_JV_NOTE_ABOVE_BOLT_1, RC_JV_NOTE_ABOVE_BOLT_4),
                     Through(RC_JV_NOTE_NEAR_CLATTICKS_1, RC_JV_NOTE_NEAR_CLATTICKS_8),
                     Through(RC_JV_NOTE_NEAR_TAIL_1, RC_JV_NOTE_NEAR_TAIL_10),
                     Through(RC_JV_NOTE_TOP_OF_JORRUM_1, RC_JV_NOTE_TOP_OF_JORRUM_10),
                     Through(RC_JV_NOTE_UNDERWATER_PIPE_1, RC_JV_NOTE_UNDERWATER_PIPE_7), RC_JV_NOTE_YELLOW_GRATE_2 })
        .Locations(RANDO_RULE(CAN_ATTACK && CAN_EXTEND_JUMP_DISTANCE), { RC_JV_PLINKET_CLATTICKS })
        .Locations(RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_GRATE) && CAN_EXTEND_JUMP_DISTANCE),
                   { RC_JV_PLINKET_TAIL })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE), { RC_JV_NOTE_YELLOW_GRATE_1 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)), { RC_JV_PLINKET_BOLT })
        .Store(11);

    // Nothing up here is free: each list has its own need on top of the climb from region 11,
    // which already took the shock jump.
    RandoRegionBuilder("Upper Area Near Jorrum", 11)
        .Exit(11, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_ATTACK),
                   { RC_JV_ZORBLE_TOKEN_ALCOVE_WITH_OPEN_GRATE,
                     Through(RC_JV_NOTE_CLIMBABLE_PIPE_1, RC_JV_NOTE_CLIMBABLE_PIPE_4),
                     Through(RC_JV_NOTE_PIPE_NEAR_SHOCK_PAD_1, RC_JV_NOTE_PIPE_NEAR_SHOCK_PAD_5) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER)),
                   { RC_JV_EMPTY_HONEYCOMB_ABOVEWATER, RC_JV_WIMBIT_ORANGE })
        .Store(12);

    // As no exit leads in, the green wimbit and the eight lock notes do not come in reach through
    // this table, whatever the player holds.
    RandoRegionBuilder("Near the Underwater Lock", 11)
        .Exit(11, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_JV_WIMBIT_GREEN, Through(RC_JV_NOTE_UNDERWATER_LOCK_1, RC_JV_NOTE_UNDERWATER_LOCK_8) })
        .Store(13);
}
