// The logic of Zickle Zockle Wood (level 8): regions 14 to 40, entered from the lair at
// region 21. The world's four seasons are sets of regions of their own; each season's
// switch is granted in the season before it (spring's at the entrance) with Beak
// Buster, and the entrance leads to each season once its switch is set. No exit leads
// into regions 18 and 35, and the world does not grant its witch switch (event 62).
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

#pragma GCC diagnostic ignored "-Wparentheses"

namespace {

// Builds the wood's part of the logic graph. Each RandoRegionBuilder chain collects exits to other
// regions by number, events and checks, each under a rule, and Store then files the region under
// its own id. A rule covers just the last step, so the cost of a check is its own rule plus the
// rules of the exits that lead to its region. The seasons depend on each other through events: one
// region grants an event and CAN_ACCESS reads it elsewhere, so changing an event's rule moves
// checks in other seasons too. Events take a function to be asked later, not a finished answer.
bool BeakBuster() {
    return RandoLogic_CanUseAbility(ABILITY_2_BEAK_BUSTER);
}

// Any one of the four abilities is enough. Beak Buster is among them, and the spring and summer
// switches that lead to region 28, where this event is granted, need it as well. Whoever gets
// there by these exits therefore already passes.
bool BrixelsBoulder() {
    return RandoLogic_CanUseAbility(ABILITY_0_BARGE) || RandoLogic_CanUseAbility(ABILITY_2_BEAK_BUSTER) ||
           RandoLogic_CanUseAbility(ABILITY_6_EGGS) || RandoLogic_CanUseAbility(ABILITY_12_SHIMMERGUARD);
}

// Regions 14 to 20. Region 14 is the foot of the tree and region 20 the upper part; 15 and 16 lead
// back to 14, while 17, 18 and 19 lead back to 20.
void BuildAutumn() {
    // The boulder rules read an event that is granted in summer, in region 28, so a change to that
    // event reaches these checks. The interior notes add Flap Flip to it and the plinket adds
    // Dive, hence two separate calls: one Locations call has one rule for its whole list.
    RandoRegionBuilder("Autumn Season", 69)
        .Exit(15, RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)))
        .Exit(16, RANDO_RULE(CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS) || CAN_USE_ABILITY(ABILITY_10_TALON_TROT)))
        .Exit(20, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_ZZW_PLINKET_FLOWER, RC_ZZW_WIMBIT_ORANGE, RC_ZZW_ZORBLE_TOKEN_AUTUMN_LEAF_NEAR_TREEHOUSE,
                     RC_ZZW_ZORBLE_TOKEN_AUTUMN_TOP_OF_BRANCH,
                     Through(RC_ZZW_NOTE_AUTUMN_LOWER_TREE_LEDGE_1, RC_ZZW_NOTE_AUTUMN_LOWER_TREE_LEDGE_10),
                     Through(RC_ZZW_NOTE_AUTUMN_NEAR_BIG_FLOWER_1, RC_ZZW_NOTE_AUTUMN_NEAR_BIG_FLOWER_5) })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_BRIXELS_BOULDER) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZZW_NOTE_AUTUMN_BRIXELS_INTERIOR_1, RC_ZZW_NOTE_AUTUMN_BRIXELS_INTERIOR_2 })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_BRIXELS_BOULDER) && CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { RC_ZZW_PLINKET_BRIXEL })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD)),
                   { RC_ZZW_ZORBLE_TOKEN_AUTUMN_MAULBUSH_NEAR_ENTRANCE, RC_ZZW_NOTE_AUTUMN_MAULBUSH_NEAR_BIG_FLOWER_1,
                     RC_ZZW_NOTE_AUTUMN_MAULBUSH_NEAR_BIG_FLOWER_2, RC_ZZW_NOTE_AUTUMN_MAULBUSH_NEAR_BIG_FLOWER_3,
                     RC_ZZW_NOTE_AUTUMN_MAULBUSH_NEAR_ENTRANCE_1, RC_ZZW_NOTE_AUTUMN_MAULBUSH_NEAR_ENTRANCE_2,
                     RC_ZZW_NOTE_AUTUMN_MAULBUSH_NEAR_ENTRANCE_3 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZZW_ZORBLE_TOKEN_AUTUMN_FLOATING_ABOVE_BIG_HENNOX })
        .Store(14);

    // Talon Trot brings the player in from region 14, but leaving takes Flap Flip. With Talon Trot
    // alone the notes count while this region offers no exit.
    RandoRegionBuilder("Autumn - Inside the Beehive", 92)
        .Exit(14, RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Locations(RANDO_RULE(true),
                   { Through(RC_ZZW_NOTE_AUTUMN_BEEHIVE_INTERIOR_1, RC_ZZW_NOTE_AUTUMN_BEEHIVE_INTERIOR_4) })
        .Store(15);

    // The way in from 14 accepts Wading Boots or Talon Trot, the way out only the boots, and the
    // notes need Flap Flip. The three rules are independent, so changing one does not adjust the
    // others.
    RandoRegionBuilder("Autumn - Inside Zorble's Skull", 76)
        .Exit(14, RANDO_RULE(CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS)))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { Through(RC_ZZW_NOTE_AUTUMN_INSIDE_ZORBLES_SKULL_1, RC_ZZW_NOTE_AUTUMN_INSIDE_ZORBLES_SKULL_4) })
        .Store(16);

    // Region 20 leads here without a condition, so Flap Flip on the notes is the one thing the
    // house itself asks for.
    RandoRegionBuilder("Autumn - Inside Scrimble's House", 96)
        .Exit(20, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZZW_NOTE_AUTUMN_INSIDE_SCRIMBLES_HOUSE_1, RC_ZZW_NOTE_AUTUMN_INSIDE_SCRIMBLES_HOUSE_2,
                     RC_ZZW_NOTE_AUTUMN_INSIDE_SCRIMBLES_HOUSE_3 })
        .Store(17);

    RandoRegionBuilder("Autumn - Inside the Window near Scrimble's House", 99).Exit(20, RANDO_RULE(true)).Store(18);

    // Holds no check or event. Of the four top rooms (19, 26, 32 and 39) only spring's region 26
    // has a check.
    RandoRegionBuilder("Autumn - Top Room of the Tree", 103).Exit(20, RANDO_RULE(true)).Store(19);

    // Region 14 leads up here freely, so reaching autumn with Beak Buster is enough to set the
    // winter switch. The Scrimble plinket needs three things at once: breakable windows, Flap Flip
    // and Dive. The top room asks for the broken door and Flap Flip, as in spring and summer; in
    // winter region 40 asks for Flap Flip alone.
    RandoRegionBuilder("Autumn - Upper Portion of the Tree", 69)
        .Exit(14, RANDO_RULE(true))
        .Exit(17, RANDO_RULE(true))
        .Exit(19, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WOODEN_DOOR) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Event(RA_TRIGGER_SWITCH_ZZW_WINTER, BeakBuster)
        .Locations(RANDO_RULE(true), { Through(RC_ZZW_NOTE_AUTUMN_FENNOWS_NEST_1, RC_ZZW_NOTE_AUTUMN_FENNOWS_NEST_8) })
        .Locations(RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) &&
                              CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { RC_ZZW_PLINKET_SCRIMBLE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD)),
                   { RC_ZZW_ZORBLE_TOKEN_AUTUMN_MAULBUSH_TOP_OF_TREE })
        .Store(20);
}

// Regions 21 to 27. The entrance shares a function with spring because their ids adjoin, which
// keeps the ids ascending across the four builders.
void BuildEntranceAndSpring() {
    // The season exits all start here, so a switch set deep in one season opens the next from this
    // region. For example, Beak Buster sets spring here and opens 22; Talon Trot with Shock Jump
    // leads on to 27, whose summer switch opens 28; the autumn switch there opens 14, and its free
    // exit to 20 gives the winter switch that opens 34. The wimbits lie in regions 14, 23, 27, 28
    // and 34, so the wimbit plinket depends on the seasons although its check is at the entrance.
    RandoRegionBuilder("Zickle Zockle Wood Entrance", 64)
        .Exit(14, RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_ZZW_AUTUMN)))
        .Exit(22, RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_ZZW_SPRING)))
        .Exit(28, RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_ZZW_SUMMER)))
        .Exit(34, RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_ZZW_WINTER)))
        .Exit(65, RANDO_RULE(true))
        .Event(RA_TRIGGER_SWITCH_ZZW_SPRING, BeakBuster)
        .Locations(RANDO_RULE(true), { Through(RC_ZZW_NOTE_ENTRANCE_HUB_1, RC_ZZW_NOTE_ENTRANCE_HUB_4) })
        .Locations(RANDO_RULE(CAN_COLLECT_WIMBITS(LEVEL_8_ZICKLE_ZOCKLE_WOOD)), { RC_ZZW_PLINKET_WIMBIT })
        .Store(21);

    // The bee replaces other abilities in several rules: it reaches 27 without Talon Trot and
    // Shock Jump, and the maulbushes without Shimmerguard. That second choice exists only in
    // spring; the maulbushes of regions 14, 20 and 28 accept Shimmerguard alone. Region 24 is
    // different again, as only the boots lead in. This is also the one season region with an exit
    // back to 21.
    RandoRegionBuilder("Spring Season", 67)
        .Exit(21, RANDO_RULE(true))
        .Exit(23, RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)))
        .Exit(24, RANDO_RULE(CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS)))
        .Exit(27, RANDO_RULE((CAN_USE_ABILITY(ABILITY_10_TALON_TROT) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)) ||
                             CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)))
        .Locations(RANDO_RULE(true),
                   { RC_ZZW_NOTE_SPRING_LEDGE_NEAR_ZORBLES_SKULL_1, RC_ZZW_NOTE_SPRING_LEDGE_NEAR_ZORBLES_SKULL_2,
                     RC_ZZW_NOTE_SPRING_LEDGE_NEAR_ZORBLES_SKULL_3,
                     Through(RC_ZZW_NOTE_SPRING_LEDGE_OVER_LAKE_1, RC_ZZW_NOTE_SPRING_LEDGE_OVER_LAKE_6),
                     Through(RC_ZZW_NOTE_SPRING_LOWER_TREE_LEDGE_1, RC_ZZW_NOTE_SPRING_LOWER_TREE_LEDGE_6),
                     Through(RC_ZZW_NOTE_SPRING_NEAR_BIG_FLOWER_1, RC_ZZW_NOTE_SPRING_NEAR_BIG_FLOWER_4) })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE || CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) ||
                              CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS)),
                   { RC_ZZW_NOTE_SPRING_LEDGE_NEAR_BIG_FLOWER_1, RC_ZZW_NOTE_SPRING_LEDGE_NEAR_BIG_FLOWER_2,
                     RC_ZZW_NOTE_SPRING_LEDGE_NEAR_BIG_FLOWER_3 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) || CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)),
                   { RC_ZZW_ZORBLE_TOKEN_SPRING_TOP_OF_BEEHIVE, RC_ZZW_ZORBLE_TOKEN_SPRING_TOP_OF_BRANCH })
        .Locations(
            RANDO_RULE(CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD) || CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)),
            { RC_ZZW_ZORBLE_TOKEN_SPRING_MAULBUSH_NEAR_BIG_FLOWER, RC_ZZW_ZORBLE_TOKEN_SPRING_MAULBUSH_NEAR_ENTRANCE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS)),
                   { RC_ZZW_ZORBLE_TOKEN_SPRING_THORN_FIELD_FRONT_OF_ZORBLES_SKULL })
        .Store(22);

    // The rule on the pink wimbit is plain true because the bee is already demanded by the exit
    // from region 22, the one way in.
    RandoRegionBuilder("Spring - Inside the Beehive", 91)
        .Exit(22, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZZW_WIMBIT_PINK })
        .Store(23);

    // Has no check of its own in spring, unlike the skull in autumn (16) and summer (30). The bee
    // can leave but cannot enter, since the exit in region 22 names only the boots.
    RandoRegionBuilder("Spring - Inside Zorble's Skull", 74)
        .Exit(22, RANDO_RULE(CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS) || CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)))
        .Store(24);

    RandoRegionBuilder("Spring - Inside Scrimble's House", 94)
        .Exit(27, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZZW_ZORBLE_TOKEN_SPRING_SCRIMBLES_HOUSE })
        .Store(25);

    // A rule of true means that arriving is enough, not that the check is free. From region 22 the
    // plinket still costs the bee, or Talon Trot with Shock Jump, to reach 27, and then a broken
    // wooden door and Flap Flip to get in here.
    RandoRegionBuilder("Spring - Top Room of the Tree", 101)
        .Exit(27, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZZW_PLINKET_TOP_ROOM })
        .Store(26);

    // Without the bee, the tree top plinket needs Flight together with the winter switch, which is
    // granted in region 20. That switch depends on this region first, through summer and autumn,
    // but the rule guards a check and not an exit, so the regions do not wait on each other in a
    // circle.
    RandoRegionBuilder("Spring - Upper Portion of the Tree", 67)
        .Exit(22, RANDO_RULE(true))
        .Exit(25, RANDO_RULE(true))
        .Exit(26, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WOODEN_DOOR) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Event(RA_TRIGGER_SWITCH_ZZW_SUMMER, BeakBuster)
        .Locations(RANDO_RULE(true),
                   { RC_ZZW_ZORBLE_TOKEN_SPRING_FRONT_OF_FENNOW, RC_ZZW_ZORBLE_TOKEN_SPRING_UNFINISHED_WOOD_TREEHOUSE })
        .Locations(RANDO_RULE((CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD)) ||
                              CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)),
                   { RC_ZZW_WIMBIT_GREEN })
        .Locations(RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE) ||
                              (CAN_ACCESS(RA_TRIGGER_SWITCH_ZZW_WINTER) && CAN_USE_ABILITY(ABILITY_9_FLIGHT))),
                   { RC_ZZW_PLINKET_TREE_TOP })
        .Store(27);
}

// Regions 28 to 33. Both events are granted in region 28, at the foot of the tree, whereas the
// summer and winter switches sit in the upper regions 27 and 20.
void BuildSummer() {
    // Exit 33 requires Shock Jump in either case, and the outer brackets hold that together:
    // without them Talon Trot alone would pass, because && binds tighter than ||. The token above
    // the big Hennox asks for an attack on top of what the leaf jumps need. Its autumn counterpart
    // in region 14 needs only Flap Flip, so rules do not carry over from one season to another.
    RandoRegionBuilder("Summer Season", 68)
        .Exit(29, RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_10_TALON_TROT)))
        .Exit(30, RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)))
        .Exit(33, RANDO_RULE((CAN_USE_ABILITY(ABILITY_10_TALON_TROT) ||
                              (CAN_ATTACK && CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP))) &&
                             CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)))
        .Event(RA_TRIGGER_SWITCH_ZZW_AUTUMN, BeakBuster)
        .Event(RA_BRIXELS_BOULDER, BrixelsBoulder)
        .Locations(RANDO_RULE(true),
                   { RC_ZZW_WIMBIT_YELLOW, RC_ZZW_ZORBLE_TOKEN_SUMMER_BIG_FLOWER_FIELD,
                     RC_ZZW_NOTE_SUMMER_LEAF_NEAR_ENTRANCE_1, RC_ZZW_NOTE_SUMMER_LEAF_NEAR_ENTRANCE_2 })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_BRIXELS_BOULDER)),
                   { RC_ZZW_ZORBLE_TOKEN_SUMMER_ENTRANCE_BRIXELS_HOUSE, RC_ZZW_NOTE_SUMMER_BRIXELS_ENTRANCE_1,
                     RC_ZZW_NOTE_SUMMER_BRIXELS_ENTRANCE_2 })
        .Locations(RANDO_RULE(CAN_ATTACK && CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) &&
                              CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_ZZW_ZORBLE_TOKEN_SUMMER_FLOATING_ABOVE_BIG_HENNOX })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) &&
                              CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_ZZW_PLINKET_SUMMER_LEAF_JUMPS })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)),
                   { RC_ZZW_ZORBLE_TOKEN_SUMMER_TOP_OF_BRANCH, RC_ZZW_NOTE_SUMMER_NEAR_BEEHIVE_1,
                     RC_ZZW_NOTE_SUMMER_NEAR_BEEHIVE_2, RC_ZZW_NOTE_SUMMER_NEAR_BEEHIVE_3 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD)),
                   { RC_ZZW_ZORBLE_TOKEN_SUMMER_MAULBUSH_NEAR_THORN_FIELD })
        .Store(28);

    // Entering takes Beak Buster and Talon Trot, and leaving takes Flap Flip. The plinket depends
    // on neither the exit nor Flap Flip, just on being able to defeat the Droniel actor.
    RandoRegionBuilder("Summer - Inside the Beehive", 90)
        .Exit(28, RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Locations(RANDO_RULE(CAN_KILL_ENEMY(ACTOR_29B_DRONIEL)), { RC_ZZW_PLINKET_DRONIELS })
        .Store(29);

    // Entered with Talon Trot and left with Shock Jump, where the same skull in autumn asks for
    // Wading Boots to leave.
    RandoRegionBuilder("Summer - Inside Zorble's Skull", 75)
        .Exit(28, RANDO_RULE(CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)))
        .Locations(RANDO_RULE(true), { RC_ZZW_ZORBLE_TOKEN_SUMMER_INSIDE_ZORBLES_SKULL })
        .Store(30);

    RandoRegionBuilder("Summer - Inside Scrimble's House", 95).Exit(33, RANDO_RULE(true)).Store(31);

    // Neither this region nor 31 holds a check or event, and both lead only back to 33. The rules
    // on their entrances decide whether they are reached, not what can be collected.
    RandoRegionBuilder("Summer - Top Room of the Tree", 102).Exit(33, RANDO_RULE(true)).Store(32);

    // Every check here has a plain true rule, so their whole cost sits in region 28's exit to 33.
    // Loosening that exit opens all of them together.
    RandoRegionBuilder("Summer - Upper Portion of the Tree", 68)
        .Exit(28, RANDO_RULE(true))
        .Exit(31, RANDO_RULE(true))
        .Exit(32, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WOODEN_DOOR) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Locations(
            RANDO_RULE(true),
            { RC_ZZW_PLINKET_HOUSE, RC_ZZW_ZORBLE_TOKEN_SUMMER_PLATFORMS_BEFORE_FENNOWS_NEST,
              Through(RC_ZZW_NOTE_SUMMER_OUTSIDE_SCRIMBLES_HOUSE_1, RC_ZZW_NOTE_SUMMER_OUTSIDE_SCRIMBLES_HOUSE_5),
              Through(RC_ZZW_NOTE_SUMMER_OUTSIDE_TREEHOUSE_1, RC_ZZW_NOTE_SUMMER_OUTSIDE_TREEHOUSE_4) })
        .Store(33);
}

// Regions 34 to 40. No winter region grants an event, so no rule elsewhere waits for one from this
// season.
void BuildWinter() {
    // The exit up the tree is free here, while spring and summer ask for abilities at the same
    // step. The honeycomb uses the boulder event from region 28 with Dive, the same pair as the
    // Brixel plinket in autumn.
    RandoRegionBuilder("Winter Season", 70)
        .Exit(40, RANDO_RULE(true))
        .Locations(RANDO_RULE(true),
                   { RC_ZZW_ZORBLE_TOKEN_WINTER_BIG_FLOWER, RC_ZZW_ZORBLE_TOKEN_WINTER_BROKEN_BEEHIVE,
                     RC_ZZW_ZORBLE_TOKEN_WINTER_FROZEN_RIVER_NEAR_FLIGHT_PAD,
                     Through(RC_ZZW_NOTE_WINTER_TOP_OF_BRANCH_1, RC_ZZW_NOTE_WINTER_TOP_OF_BRANCH_4) })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_BRIXELS_BOULDER) && CAN_USE_ABILITY(ABILITY_F_DIVE)),
                   { RC_ZZW_EMPTY_HONEYCOMB_BRIXELS })
        .Locations(RANDO_RULE(CAN_KILL_ENEMY(ACTOR_124_SIR_FROSK)),
                   { RC_ZZW_ZORBLE_TOKEN_WINTER_SIR_FROSK_BETWEEN_BIG_FLOWER_AND_ZORBLES_SKULL })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) || CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_ZZW_WIMBIT_BLUE })
        .Store(34);

    RandoRegionBuilder("Winter - Inside Zorble's Skull", 77).Exit(34, RANDO_RULE(true)).Store(35);

    // In the other seasons the house opens without a condition; in winter region 40 leads in only
    // through breakable windows. The egg needs nothing more once inside.
    RandoRegionBuilder("Winter - Inside Scrimble's House", 97)
        .Exit(40, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZZW_SNJ_YELLOW_EGG })
        .Store(36);

    RandoRegionBuilder("Winter - Inside the Window near Scrimble's House", 100).Exit(40, RANDO_RULE(true)).Store(37);

    // The honeycomb takes four things in total: Beak Bomb and Flight for the exit from region 40,
    // then a longer jump and Flap Flip in the room.
    RandoRegionBuilder("Winter - Inside the Window Above Scrimble's House", 98)
        .Exit(40, RANDO_RULE(true))
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZZW_EMPTY_HONEYCOMB_SCRIMBLES })
        .Store(38);

    RandoRegionBuilder("Winter - Top Room of the Tree", 104).Exit(40, RANDO_RULE(true)).Store(39);

    // The first treetop platform note is free and the other three need Flap Flip, so the group is
    // split over two calls instead of one run. Flight does not help with those three, though it
    // does count for the notes on top of the treehouse.
    RandoRegionBuilder("Winter - Upper Portion of the Tree", 70)
        .Exit(34, RANDO_RULE(true))
        .Exit(36, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS)))
        .Exit(37, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS)))
        .Exit(38, RANDO_RULE(CAN_USE_ABILITY(ABILITY_1_BEAK_BOMB) && CAN_USE_ABILITY(ABILITY_9_FLIGHT)))
        .Exit(39, RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Locations(RANDO_RULE(true),
                   { RC_ZZW_PLINKET_FENNOW, RC_ZZW_ZORBLE_TOKEN_WINTER_WALKWAY_FRONT_OF_SCRIMBLES_HOUSE,
                     Through(RC_ZZW_NOTE_WINTER_NEAR_SCRIMBLES_HOUSE_1, RC_ZZW_NOTE_WINTER_NEAR_SCRIMBLES_HOUSE_4),
                     RC_ZZW_NOTE_WINTER_TREETOP_PLATFORMS_1 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_ZZW_NOTE_WINTER_TREETOP_PLATFORMS_2, RC_ZZW_NOTE_WINTER_TREETOP_PLATFORMS_3,
                     RC_ZZW_NOTE_WINTER_TREETOP_PLATFORMS_4 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) || CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { Through(RC_ZZW_NOTE_WINTER_TOP_OF_TREEHOUSE_1, RC_ZZW_NOTE_WINTER_TOP_OF_TREEHOUSE_4) })
        .Store(40);
}

} // namespace

// Regions in ascending id.
void RandoLogic_BuildZickleZockleWood(void) {
    // Autumn comes first because its ids are lowest, not because it is played first; its switch is
    // third in the chain. Exits may name regions that are stored later, as region 21 does with 28
    // and 34.
    BuildAutumn();
    BuildEntranceAndSpring();
    BuildSummer();
    BuildWinter();
}
