// The logic of Zilbery Peak (level 5): regions 41 to 47, entered from the lair at
// region 41. Its witch switch (event 63) is read by the lair's rules.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

#pragma GCC diagnostic ignored "-Wparentheses"

// Builds seven regions around region 45, the lower area by the snowman, which leads to the cave,
// the skull, the potted tree and the upper area. Each chain gathers exits, checks and their rules,
// and Store files it under the region's id. The entrance, region 41, leads to 45 freely, but the
// way back needs Talon Trot or the walrus. Movement costs are kept on the exits and mostly not
// repeated on the checks behind them, so a new exit into a region can make its checks cheaper.
void RandoLogic_BuildZilberyPeak(void) {
    // The wimbits lie in regions 43 to 46 and none is here, so the wimbit plinket depends on
    // regions beyond the entrance. The first two slopes and the race start need no ability at all.
    RandoRegionBuilder("Zilbery Peak Entrance", 39)
        .Exit(42, RANDO_RULE(true))
        .Exit(45, RANDO_RULE(true))
        .Exit(66, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { Through(RC_ZP_NOTE_FIRST_SLOPE_1, RC_ZP_NOTE_FIRST_SLOPE_5),
                                       Through(RC_ZP_NOTE_NEAR_RACE_START_1, RC_ZP_NOTE_NEAR_RACE_START_4),
                                       Through(RC_ZP_NOTE_SECOND_SLOPE_1, RC_ZP_NOTE_SECOND_SLOPE_4) })
        .Locations(RANDO_RULE(CAN_COLLECT_WIMBITS(LEVEL_5_ZILBERY_PEAK)), { RC_ZP_PLINKET_WIMBIT })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)), { RC_ZP_PLINKET_SLED_TO_TUNDRY })
        .Store(41);

    // The token needs only arrival, which is free from 41. The plinket needs Talon Trot, Shock
    // Jump and Climb together, so any one missing keeps it out of logic.
    RandoRegionBuilder("Tundry's Igloo", 65)
        .Exit(41, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZP_ZORBLE_TOKEN_INSIDE_TUNDRYS_IGLOO })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP) &&
                              CAN_USE_ABILITY(ABILITY_5_CLIMB)),
                   { RC_ZP_PLINKET_IGLOO })
        .Store(42);

    // Flight is the one way in, from region 45, while the way out takes Wading Boots or the
    // walrus. With Flight alone the yellow wimbit and the notes count, though the region then
    // gives no exit.
    RandoRegionBuilder("Inside Zorble's Skull", 72)
        .Exit(45, RANDO_RULE(CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS) || CAN_USE_TRANSFORMATION(TRANSFORM_4_WALRUS)))
        .Locations(RANDO_RULE(true), { RC_ZP_WIMBIT_YELLOW, Through(RC_ZP_NOTE_ZORBLES_SKULL_INTERIOR_1,
                                                                    RC_ZP_NOTE_ZORBLES_SKULL_INTERIOR_6) })
        .Store(43);

    // Region 45 admits only the walrus, so the honeycomb costs just that, while the orange wimbit
    // and the ice key cost the walrus and Flap Flip. The walrus is not repeated in the rules here.
    RandoRegionBuilder("Inside Kaddo's Cave", 127)
        .Exit(45, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { RC_ZP_EMPTY_HONEYCOMB_KADDOS_CAVE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)), { RC_ZP_WIMBIT_ORANGE, RC_ZP_SNJ_ICE_KEY })
        .Store(44);

    // The second race has the first race's rule plus Turbo Talon, so whoever qualifies for the
    // second also qualifies for the first; keep the two in step. The pink wimbit accepts Flap Flip
    // or Flight, but the chimney token accepts Flight alone. Pond note 4 is spelled FROSC in its
    // name, so a search for FROSK passes over it.
    RandoRegionBuilder("Lower Area near the Snowman", 39)
        .Exit(41, RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) || CAN_USE_TRANSFORMATION(TRANSFORM_4_WALRUS)))
        .Exit(43, RANDO_RULE(CAN_USE_ABILITY(ABILITY_9_FLIGHT)))
        .Exit(44, RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_4_WALRUS)))
        .Exit(46, RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) || CAN_USE_TRANSFORMATION(TRANSFORM_4_WALRUS)))
        .Exit(47, RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB)))
        .Event(RA_WITCH_SWITCH_ZILBERY_PEAK,
               [] {
                   // All three abilities must be usable. Beak Bomb and Flight alone already open
                   // the Sir Frosk checks below, but not this event; Beak Buster makes the
                   // difference. The lambda captures nothing, so its answer comes just from these
                   // calls when it runs.
                   return RandoLogic_CanUseAbility(ABILITY_1_BEAK_BOMB) &&
                          RandoLogic_CanUseAbility(ABILITY_2_BEAK_BUSTER) && RandoLogic_CanUseAbility(ABILITY_9_FLIGHT);
               })
        .Locations(RANDO_RULE(true),
                   { RC_ZP_WIMBIT_GREEN, RC_ZP_MOLEHILL_BEAK_BOMB, RC_ZP_ZORBLE_TOKEN_PRESENT_STACK,
                     RC_ZP_ZORBLE_TOKEN_POTTED_TREE, RC_ZP_ZORBLE_TOKEN_SNOWMAN_LEFT_FOOT,
                     RC_ZP_ZORBLE_TOKEN_SNOWMAN_RIGHT_FOOT,
                     Through(RC_ZP_NOTE_HOUSE_NEAR_ZORBLE_1, RC_ZP_NOTE_HOUSE_NEAR_ZORBLE_3),
                     Through(RC_ZP_NOTE_HOUSE_NEAR_SIR_FROSK_1, RC_ZP_NOTE_HOUSE_NEAR_SIR_FROSK_3),
                     Through(RC_ZP_NOTE_POTTED_TREE_1, RC_ZP_NOTE_POTTED_TREE_5),
                     Through(RC_ZP_NOTE_PRESENTS_NEAR_FLIGHT_PAD_1, RC_ZP_NOTE_PRESENTS_NEAR_FLIGHT_PAD_4),
                     Through(RC_ZP_NOTE_SIR_FROSK_NEAR_SNOWMAN_1, RC_ZP_NOTE_SIR_FROSK_NEAR_SNOWMAN_4),
                     Through(RC_ZP_NOTE_SNOWMAN_LEFT_FOOT_1, RC_ZP_NOTE_SNOWMAN_LEFT_FOOT_5),
                     Through(RC_ZP_NOTE_SNOWMAN_RIGHT_FOOT_1, RC_ZP_NOTE_SNOWMAN_RIGHT_FOOT_5) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) && CAN_USE_TRANSFORMATION(TRANSFORM_4_WALRUS)),
                   { RC_ZP_PLINKET_TUNDRY_RACE_1 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) && CAN_USE_TRANSFORMATION(TRANSFORM_4_WALRUS) &&
                              CAN_USE_ABILITY(ABILITY_11_TURBO_TALON)),
                   { RC_ZP_PLINKET_TUNDRY_RACE_2 })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_1_BEAK_BOMB) && CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_ZP_EMPTY_HONEYCOMB_UNDER_SIR_FROSK, RC_ZP_PLINKET_SNOWMANS_BUTTONS,
                     RC_ZP_ZORBLE_TOKEN_SIR_FROSK_NEAR_RACE_START, RC_ZP_ZORBLE_TOKEN_SIR_FROSK_NEAR_RACE_FINISH })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) || CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_ZP_WIMBIT_PINK })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_9_FLIGHT)), { RC_ZP_ZORBLE_TOKEN_VILLAGE_CHIMNEY })
        .Locations(RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_4_WALRUS)),
                   { RC_ZP_PLINKET_KADDO, RC_ZP_ZORBLE_TOKEN_WATER_BEHIND_SNOWMAN, RC_ZP_NOTE_POND_AROUND_SIR_FROSK_1,
                     RC_ZP_NOTE_POND_AROUND_SIR_FROSK_2, RC_ZP_NOTE_POND_AROUND_SIR_FROSK_3,
                     RC_ZP_NOTE_POND_AROUND_SIR_FROSC_4,
                     Through(RC_ZP_NOTE_POND_AROUND_SIR_FROSK_5, RC_ZP_NOTE_POND_AROUND_SIR_FROSK_9) })
        .Store(45);

    // Talon Trot or the walrus leads up here, so Talon Trot cannot be taken for granted and the
    // sled, pipe and blue wimbit rules ask for it themselves. Arriving with the walrus alone gives
    // the scarf notes and those near Kaddo, but not the hat notes, which need Flight.
    RandoRegionBuilder("Upper Area near the Snowman", 39)
        .Exit(45, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { Through(RC_ZP_NOTE_NEAR_KADDO_1, RC_ZP_NOTE_NEAR_KADDO_4),
                                       Through(RC_ZP_NOTE_SNOWMAN_SCARF_1, RC_ZP_NOTE_SNOWMAN_SCARF_19) })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE && CAN_USE_ABILITY(ABILITY_10_TALON_TROT)),
                   { RC_ZP_WIMBIT_BLUE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)), { RC_ZP_ZORBLE_TOKEN_SLED_TO_TUNDRY })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_ZP_PLINKET_SNOWMANS_PIPE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_1_BEAK_BOMB) && CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_ZP_PLINKET_BEAT_ALL_SIR_FROSK })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { Through(RC_ZP_NOTE_SNOWMAN_HAT_1, RC_ZP_NOTE_SNOWMAN_HAT_8) })
        .Store(46);

    // Climb is asked by the exit from region 45 and not again here. The notes therefore cost Climb
    // alone, and the plinket costs Climb plus Beak Buster, Eggs and Flight.
    RandoRegionBuilder("Inside the Potted Tree", 83)
        .Exit(45, RANDO_RULE(true))
        .Locations(RANDO_RULE(true), { Through(RC_ZP_NOTE_POTTED_TREE_INTERIOR_1, RC_ZP_NOTE_POTTED_TREE_INTERIOR_12) })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_6_EGGS) &&
                              CAN_USE_ABILITY(ABILITY_9_FLIGHT)),
                   { RC_ZP_PLINKET_INSIDE_THE_TREE })
        .Store(47);
}
