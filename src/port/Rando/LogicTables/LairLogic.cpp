// The logic of the lair between the worlds: regions 56 to 76. The start area leads into
// the lobby (region 62); each world is entered from one lair region under its picture
// (CAN_UNLOCK_WORLD) and leads back to it. The lair grants the note-door events, the
// picture events, its own trigger switches and event 20, the end of the game (region
// 59). The witch switches of Jorrum's Cavern, Zickle Zockle Wood and the mansion
// (events 61, 62, 65) are granted nowhere and the valley's (64) only in a region no exit
// enters, so the plinkets that read them (checks 526, 527, 529, 530) stay out of logic.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

namespace {

// The lair's events that no rule text names.
enum LairEvent : int32_t {
    // These numbers share one space with the RA_ events, since Event and CAN_ACCESS take both. The
    // values are therefore written out and have gaps, and a new event must not take a number
    // already in use.
    JL_ZP_LOBBY_EGG_TARGET_1 = 12,
    JL_XQB_LOBBY_LEDGE = 13,
    JL_ORANGE_CAULDRON_ROOM_REACHED = 14,
    JL_ZZW_LOBBY_REACHED = 15,
    JL_PAST_FIRST_NOTE_DOOR_REACHED = 16,
    JL_ZP_LOBBY_EGG_TARGET_2 = 17,
    JL_WEXER_QUIMBLE_REACHED = 18,
    JL_FINAL_ROOM_ENTERED = 19,
    JL_FINAL_BATTLE = 20,
    // The door events are granted in the region in front of the door. The exit through the door
    // names it by its note count instead, as in CAN_UNLOCK_NOTE_DOOR(180), so a changed count has
    // to be changed there too.
    JL_NOTE_DOOR_50 = 22,
    JL_NOTE_DOOR_180 = 23,
    JL_NOTE_DOOR_260 = 24,
    JL_NOTE_DOOR_350 = 25,
    JL_NOTE_DOOR_450 = 26,
    JL_NOTE_DOOR_640 = 27,
    JL_NOTE_DOOR_765 = 28,
    JL_FINAL_ROOM_NOTES = 29,
    JL_FINAL_ROOM_810_1 = 30,
    JL_FINAL_ROOM_810_2 = 31,
    JL_FINAL_ROOM_810_3 = 32,
    JL_FINAL_ROOM_810_4 = 33,
    // A picture event means that its podium is in reach, not that the world is open. The podium
    // often stands in another region than the entrance: the cove's is in region 75, its entrance
    // in region 70.
    JL_PICTURE_VORBLEQUIP_SWAMP = 34,
    JL_PICTURE_JORRUMS_CAVERN = 35,
    JL_PICTURE_ZICKLE_ZOCKLE_WOOD = 36,
    JL_PICTURE_ZILBERY_PEAK = 37,
    JL_PICTURE_QUASBIS_VALLEY = 38,
    JL_PICTURE_FINAL_DOOR = 39,
    JL_PICTURE_ZOBBLY_WEMPLE_MANSION = 40,
    JL_PICTURE_XANDRY_QODDLE_BAY = 41,
    JL_PICTURE_ZORBLES_MOUNTAIN = 42,
    JL_PICTURE_JEZZEL_QUELMISH_COVE = 43,
    JL_PIPES_CLIMBED = 48,
    JL_PIPES_CROSSED = 49,
    // Granted in region 65 and read in region 56, where the wood's podium depends on it.
    JL_ZZW_LOBBY_SWITCH = 50,
    // Granted in region 69 and read in region 58, for the 640 door and the switch beside it.
    JL_WATER_ROUTE_OPENED = 55,
    JL_FIFTH_DOOR_ROOM_SWITCH = 56,
};

constexpr int32_t kFinalRoomNotes = 810;

// The final room's door test: its event and 810 notes.
bool FinalRoomNotesCollected() {
    // The event is granted on reaching region 60, so the note count matters only from then on: 809
    // notes fail, 810 pass.
    return CAN_ACCESS(JL_FINAL_ROOM_NOTES) && RandoLogic_Notes() >= kFinalRoomNotes;
}

} // namespace

// Exits are one-way, and each direction has its own rule: region 64 is entered from here with the
// flap flip but leads back for free. Region 56 is the lair's first hub; the way to region 57 is
// the 180 door. The wood's podium takes two visits: the switch it waits for is in region 65,
// behind the 640 door, so the event cannot come on first arrival.
void RandoLogic_BuildLair(void) {
    RandoRegionBuilder("Before Second Note Door", 107)
        .Exit(57, RANDO_RULE(CAN_UNLOCK_NOTE_DOOR(180)))
        .Exit(64, RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)))
        .Exit(70, RANDO_RULE(true))
        .Exit(74, RANDO_RULE(true))
        .Exit(75, RANDO_RULE(true))
        .Event(JL_NOTE_DOOR_180, [] { return CAN_USE_ABILITY(ABILITY_10_TALON_TROT); })
        // The wood's podium stands here only once its switch by the wood's entrance is
        // pounded.
        .Event(JL_PICTURE_ZICKLE_ZOCKLE_WOOD,
               [] { return CAN_USE_ABILITY(ABILITY_F_DIVE) && CAN_ACCESS(JL_ZZW_LOBBY_SWITCH); })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)), { RC_JL_ZORBLE_TOKEN_ZZW_PLINKET_PODIUM })
        .Store(56);

    // Although the plinket lies in this region, its shock pad switch is granted in region 67, so
    // it waits on a place farther on as well as on the swamp's witch switch. The exit to 67
    // repeats the shock jump that the door's event asks for.
    RandoRegionBuilder("Before Third Note Door", 113)
        .Exit(56, RANDO_RULE(true))
        .Exit(63, RANDO_RULE(true))
        .Exit(67, RANDO_RULE(CAN_UNLOCK_NOTE_DOOR(260) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)))
        .Event(JL_NOTE_DOOR_260, [] { return CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP); })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_JL_SHOCK_PAD) &&
                              CAN_ACCESS(RA_WITCH_SWITCH_VORBLEQUIP_SWAMP) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_JL_PLINKET_WITCH_SWITCH_VORBLEQUIP_SWAMP })
        .Store(57);

    // Entered from region 66 through the 450 door. The 640 door's event needs the water route,
    // which is opened in region 69, so the path first goes on by diving to 69 and then comes back
    // here.
    RandoRegionBuilder("Before Fifth Note Door", 118)
        .Exit(65, RANDO_RULE(CAN_UNLOCK_NOTE_DOOR(640)))
        .Exit(66, RANDO_RULE(true))
        .Exit(69, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Event(JL_NOTE_DOOR_640,
               [] { return CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_ACCESS(JL_WATER_ROUTE_OPENED); })
        .Event(JL_FIFTH_DOOR_ROOM_SWITCH,
               [] {
                   // The parentheses keep the last three as alternatives: beak buster, water route
                   // and eggs pass, but eggs and water route without the beak buster do not.
                   return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_ACCESS(JL_WATER_ROUTE_OPENED) &&
                          (CAN_USE_ABILITY(ABILITY_6_EGGS) || CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD) ||
                           CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP));
               })
        .Locations(
            RANDO_RULE(CAN_ACCESS(RA_WITCH_SWITCH_XANDRY_QODDLE_BAY) && CAN_ACCESS(RA_TRIGGER_SWITCH_JL_WATER_LEVEL_1)),
            { RC_JL_PLINKET_WITCH_SWITCH_XANDRY_QODDLE_BAY })
        .Locations(RANDO_RULE(CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)),
                   { RC_JL_ZORBLE_TOKEN_ABOVE_NOTE_DOOR_WATER_AREA })
        .Store(58);

    // Reaching this region is the end of the game, so it has no exits and its event no condition;
    // the whole cost stands on the exit from region 60.
    RandoRegionBuilder("Jelvessa Boss Arena", 144).Event(JL_FINAL_BATTLE, [] { return true; }).Store(59);

    // Arriving grants the event that FinalRoomNotesCollected reads; the four 810 events and the
    // final door's picture then follow from the note count. The way to region 59 asks for the
    // lair's own level in CAN_UNLOCK_WORLD and for three abilities, all of them together.
    RandoRegionBuilder("Final Room", 147)
        .Exit(59, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_6_LAIR) && CAN_USE_ABILITY(ABILITY_9_FLIGHT) &&
                             CAN_USE_ABILITY(ABILITY_1_BEAK_BOMB) && CAN_USE_ABILITY(ABILITY_6_EGGS)))
        .Exit(61, RANDO_RULE(true))
        .Event(JL_FINAL_ROOM_ENTERED, [] { return true; })
        .Event(JL_FINAL_ROOM_NOTES, [] { return true; })
        .Event(JL_FINAL_ROOM_810_1, [] { return FinalRoomNotesCollected(); })
        .Event(JL_FINAL_ROOM_810_2, [] { return FinalRoomNotesCollected(); })
        .Event(JL_FINAL_ROOM_810_3, [] { return FinalRoomNotesCollected(); })
        .Event(JL_FINAL_ROOM_810_4, [] { return FinalRoomNotesCollected(); })
        .Event(JL_PICTURE_FINAL_DOOR, [] { return FinalRoomNotesCollected(); })
        .Store(60);

    // A free passage between regions 65 and 60. The 765 door stands on the exit from 65, so
    // walking back from here does not ask for it.
    RandoRegionBuilder("Wexer Quimble", 142)
        .Exit(60, RANDO_RULE(true))
        .Exit(65, RANDO_RULE(true))
        .Event(JL_WEXER_QUIMBLE_REACHED, [] { return true; })
        .Store(61);

    // The first world's picture is granted without a condition, so its podium is in reach from the
    // start. The way on into the lair is the 50 door, whose event needs the talon trot. The witch
    // switch plinket needs both the mountain's event and the termite form.
    RandoRegionBuilder("Lobby", 105)
        .Exit(75, RANDO_RULE(CAN_UNLOCK_NOTE_DOOR(50)))
        .Exit(97, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_1_ZORBLES_MOUNTAIN)))
        .Event(JL_NOTE_DOOR_50, [] { return CAN_USE_ABILITY(ABILITY_10_TALON_TROT); })
        .Event(JL_PICTURE_ZORBLES_MOUNTAIN, [] { return true; })
        .Locations(RANDO_RULE(true), { RC_JL_PLINKET_LOBBY })
        .Locations(
            RANDO_RULE(CAN_ACCESS(RA_WITCH_SWITCH_ZORBLES_MOUNTAIN) && CAN_USE_TRANSFORMATION(TRANSFORM_2_TERMITE)),
            { RC_JL_PLINKET_WITCH_SWITCH_ZORBLES_MOUNTAIN })
        .Store(62);

    // The swamp is entered here, but the podium in reach is Zilbery Peak's, whose entrance is in
    // region 66. Boots or the croc form will do for it.
    RandoRegionBuilder("Near Vorblequip Swamp Entrance", 114)
        .Exit(1, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_4_VORBLEQUIP_SWAMP)))
        .Exit(57, RANDO_RULE(true))
        .Event(JL_PICTURE_ZILBERY_PEAK,
               [] { return CAN_USE_ABILITY(ABILITY_E_WADING_BOOTS) || CAN_USE_TRANSFORMATION(TRANSFORM_5_CROC); })
        .Store(63);

    // The swamp's podium hangs on a chain of events: the beak buster presses the pipe switch, a
    // longer jump then gives JL_PIPES_CLIMBED, that gives JL_PIPES_CROSSED, and with diving the
    // picture follows. The token above the entrance leaves the chain after the switch and asks for
    // the jump and the flap flip itself.
    RandoRegionBuilder("Near Jorrum's Cavern Entrance", 112)
        .Exit(5, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_3_JORRUMS_CAVERN)))
        .Exit(56, RANDO_RULE(true))
        .Event(JL_PICTURE_VORBLEQUIP_SWAMP,
               [] { return CAN_USE_ABILITY(ABILITY_F_DIVE) && CAN_ACCESS(JL_PIPES_CROSSED); })
        .Event(JL_PIPES_CLIMBED,
               [] { return CAN_ACCESS(RA_TRIGGER_SWITCH_JL_UNDERWATER_PIPES) && CAN_EXTEND_JUMP_DISTANCE; })
        .Event(JL_PIPES_CROSSED, [] { return CAN_ACCESS(JL_PIPES_CLIMBED); })
        .Event(RA_TRIGGER_SWITCH_JL_UNDERWATER_PIPES, [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER); })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_JL_UNDERWATER_PIPES) && CAN_EXTEND_JUMP_DISTANCE &&
                              CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_JL_ZORBLE_TOKEN_ABOVE_JV_ENTRANCE })
        .Store(64);

    // The lobby switch granted here brings up the wood's podium back in region 56. The wood
    // therefore opens in this order: reach this region, pound the switch, pay at the podium in 56,
    // then return to enter region 21.
    RandoRegionBuilder("Near Zickle Zockle Wood Entrance", 121)
        .Exit(21, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_8_ZICKLE_ZOCKLE_WOOD)))
        .Exit(61, RANDO_RULE(CAN_UNLOCK_NOTE_DOOR(765)))
        .Event(JL_ZZW_LOBBY_REACHED, [] { return true; })
        .Event(JL_NOTE_DOOR_765, [] { return CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP); })
        .Event(JL_ZZW_LOBBY_SWITCH,
               [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP); })
        .Locations(
            RANDO_RULE(CAN_ACCESS(RA_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD) && CAN_USE_TRANSFORMATION(TRANSFORM_6_BEE)),
            { RC_JL_PLINKET_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD })
        .Store(65);

    // Two note doors start here, 350 to region 71 and 450 to region 58, and both can be walked up
    // to without an ability. The exit to region 67 is no door and takes the talon trot. The flight
    // pad switch needs shock jump and eggs, and the peak's witch switch plinket reads it.
    RandoRegionBuilder("Near Zilbery Peak Entrance", 111)
        .Exit(41, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_5_ZILBERY_PEAK)))
        .Exit(58, RANDO_RULE(CAN_UNLOCK_NOTE_DOOR(450)))
        .Exit(67, RANDO_RULE(CAN_USE_ABILITY(ABILITY_10_TALON_TROT)))
        .Exit(71, RANDO_RULE(CAN_UNLOCK_NOTE_DOOR(350)))
        .Event(JL_ZP_LOBBY_EGG_TARGET_1, [] { return CAN_USE_ABILITY(ABILITY_6_EGGS); })
        .Event(JL_ZP_LOBBY_EGG_TARGET_2, [] { return CAN_USE_ABILITY(ABILITY_6_EGGS); })
        .Event(JL_NOTE_DOOR_350, [] { return true; })
        .Event(JL_NOTE_DOOR_450, [] { return true; })
        .Event(RA_TRIGGER_SWITCH_JL_FLIGHT_PAD,
               [] { return CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP) && CAN_USE_ABILITY(ABILITY_6_EGGS); })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_WITCH_SWITCH_ZILBERY_PEAK) && CAN_ACCESS(RA_TRIGGER_SWITCH_JL_FLIGHT_PAD) &&
                              CAN_USE_ABILITY(ABILITY_11_TURBO_TALON)),
                   { RC_JL_PLINKET_WITCH_SWITCH_ZILBERY_PEAK })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_WITCH_SWITCH_ZOBBLY_WEMPLE_MANSION) &&
                              CAN_BREAK_OBJECT(RA_BREAK_OBJECT_WINDOWS) && CAN_EXTEND_JUMP_DISTANCE),
                   { RC_JL_PLINKET_WITCH_SWITCH_ZOBBLY_WEMPLE_MANSION })
        .Locations(RANDO_RULE((CAN_EXTEND_JUMP_DISTANCE || CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)) &&
                              CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_JL_ZORBLE_TOKEN_ADVENT_TOP_WINDOW })
        .Store(66);

    // Reached from region 57 through the 260 door or from region 66 with the talon trot; both ways
    // back are free. The shock pad switch granted here also serves the plinket in region 57. The
    // valley is entered here, while its picture is granted in regions 68 and 71.
    RandoRegionBuilder("Near Quasbi's Valley Entrance", 110)
        .Exit(48, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_7_QUASBIS_VALLEY)))
        .Exit(57, RANDO_RULE(true))
        .Exit(66, RANDO_RULE(true))
        .Event(RA_TRIGGER_SWITCH_JL_SHOCK_PAD,
               [] {
                   // The beak buster is required and any one of the four others goes with it: beak
                   // buster and eggs pass, all four without the beak buster fail.
                   return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) &&
                          (CAN_USE_ABILITY(ABILITY_0_BARGE) || CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD) ||
                           CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP) || CAN_USE_ABILITY(ABILITY_6_EGGS));
               })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_WITCH_SWITCH_QUASBIS_VALLEY) &&
                              CAN_ACCESS(RA_TRIGGER_SWITCH_JL_SHOCK_PAD) && CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP)),
                   { RC_JL_PLINKET_WITCH_SWITCH_QUASBIS_VALLEY })
        .Locations(RANDO_RULE(true), { RC_JL_ZORBLE_TOKEN_BEHIND_SARCOPHAGUS })
        .Store(67);

    // First reached by diving from region 58. The bay is entered here, but its podium is in region
    // 73, reached by way of region 72.
    RandoRegionBuilder("Near Xandry Qoddle Bay Entrance", 119)
        .Exit(57, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Exit(72, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Exit(101, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_9_XANDRY_QODDLE_BAY)))
        .Event(JL_XQB_LOBBY_LEDGE,
               [] { return CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_ACCESS(RA_TRIGGER_SWITCH_JL_WATER_LEVEL_1); })
        .Event(JL_WATER_ROUTE_OPENED,
               [] {
                   // Needs the water level switch from region 76, so a visit before that switch
                   // cannot open the route, whatever the player knows. Opening it lets the 640
                   // door's event in region 58 be granted.
                   return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER) && CAN_ACCESS(RA_TRIGGER_SWITCH_JL_WATER_LEVEL_1) &&
                          CAN_EXTEND_JUMP_DISTANCE &&
                          (CAN_USE_ABILITY(ABILITY_0_BARGE) || CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD) ||
                           CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP) || CAN_USE_ABILITY(ABILITY_6_EGGS));
               })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)), { RC_JL_ZORBLE_TOKEN_UNDERWATER_XQB_ENTRANCE_AREA })
        .Store(69);

    // The valley's picture is granted here and in region 71; either is enough, and the two regions
    // lead freely into each other. The mansion's own podium is in region 72. The exit to region 76
    // needs the gate broken and the pumpkin form, both.
    RandoRegionBuilder("Near Zobbly Wemple Mansion Entrance", 117)
        .Exit(71, RANDO_RULE(true))
        .Exit(76,
              RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_IRON_GATE) && CAN_USE_TRANSFORMATION(TRANSFORM_3_PUMPKIN)))
        .Exit(83, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_A_ZOBBLY_WEMPLE_MANSION)))
        .Event(JL_PICTURE_QUASBIS_VALLEY, [] { return true; })
        .Store(68);

    // Coming from region 56 is free, but the way back takes climb. The switch event is granted at
    // the top of the Quorvane in the cove, so this plinket needs that world to be opened first.
    RandoRegionBuilder("Near Jezzel Quelmish Cove Entrance", 109)
        .Exit(56, RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB)))
        .Exit(118, RANDO_RULE(CAN_UNLOCK_WORLD(LEVEL_2_JEZZEL_QUELMISH_COVE)))
        .Locations(RANDO_RULE(CAN_ACCESS(RA_WITCH_SWITCH_JEZZEL_QUELMISH_COVE) && CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_JL_PLINKET_WITCH_SWITCH_JEZZEL_QUELMISH_COVE })
        .Store(70);

    // A side room off region 56: nothing in it has a condition and its only exit leads back.
    RandoRegionBuilder("Near Orange Warp Cauldron 1", 108)
        .Exit(56, RANDO_RULE(true))
        .Event(JL_ORANGE_CAULDRON_ROOM_REACHED, [] { return true; })
        .Locations(RANDO_RULE(true), { RC_JL_ZORBLE_TOKEN_TOP_OF_PIPE_IN_ORANGE_CAULDRON_ROOM })
        .Store(74);

    // Behind the 350 door from region 66. It joins that region to 68, and so to the mansion's
    // entrance and the water switch.
    RandoRegionBuilder("Near Quasbi's Valley Puzzle Board", 116)
        .Exit(66, RANDO_RULE(true))
        .Exit(68, RANDO_RULE(true))
        .Event(JL_PICTURE_QUASBIS_VALLEY, [] { return true; })
        .Store(71);

    // The grate parts this region from 73. Going there also needs the water level switch, while
    // the exit from 73 back here asks for the grate alone.
    RandoRegionBuilder("Near Zobbly Wemple Mansion Puzzle Board", 120)
        .Exit(69, RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)))
        .Exit(73, RANDO_RULE(CAN_ACCESS(RA_TRIGGER_SWITCH_JL_WATER_LEVEL_1) && CAN_BREAK_OBJECT(RA_BREAK_OBJECT_GRATE)))
        .Event(JL_PICTURE_ZOBBLY_WEMPLE_MANSION, [] { return CAN_EXTEND_JUMP_DISTANCE; })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE), { RC_JL_ZORBLE_TOKEN_TENDRAK_NEAR_ZWM_PLINKET_PODIUM })
        .Store(72);

    // Region 69 has no exit to this one, though this one leads there freely: the way in is by
    // diving to region 72 and then through the grate.
    RandoRegionBuilder("Near Xandry Qoddle Bay Puzzle Board", 120)
        .Exit(69, RANDO_RULE(true))
        .Exit(72, RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_GRATE)))
        .Event(JL_PICTURE_XANDRY_QODDLE_BAY,
               [] {
                   // Eggs are not among the choices here, unlike in the switch rules of regions 67
                   // and 69, and no beak buster is asked for.
                   return CAN_USE_ABILITY(ABILITY_0_BARGE) || CAN_USE_ABILITY(ABILITY_12_SHIMMERGUARD) ||
                          CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP);
               })
        .Store(73);

    // Two podiums come in reach here: the cove's on arrival, the cavern's with the shock jump.
    // Both worlds are entered farther on, past region 56. The way in from the lobby is the 50
    // door; leaving again is free.
    RandoRegionBuilder("Past First Note Door", 106)
        .Exit(56, RANDO_RULE(true))
        .Exit(62, RANDO_RULE(true))
        .Event(JL_PAST_FIRST_NOTE_DOOR_REACHED, [] { return true; })
        .Event(JL_PICTURE_JORRUMS_CAVERN, [] { return CAN_USE_ABILITY(ABILITY_D_SHOCK_JUMP); })
        .Event(JL_PICTURE_JEZZEL_QUELMISH_COVE, [] { return true; })
        .Locations(RANDO_RULE(CAN_ACCESS(RA_WITCH_SWITCH_JORRUMS_CAVERN)),
                   { RC_JL_PLINKET_WITCH_SWITCH_JORRUMS_CAVERN })
        .Locations(RANDO_RULE(true), { RC_JL_ZORBLE_TOKEN_BEHIND_PURPLE_CAULDRON })
        .Store(75);

    // The water switch reaches far: the ledge and the water route in region 69 read it, as do the
    // bay's switch plinket in region 58 and the way from 72 to 73. Through the water route, the
    // 640 door's event depends on it as well. Tightening the rule of this switch or of the exit
    // from region 68 therefore moves the wood and the final room later in logic.
    RandoRegionBuilder("First Water Switch Room", 122)
        .Exit(68, RANDO_RULE(true))
        .Event(RA_TRIGGER_SWITCH_JL_WATER_LEVEL_1, [] { return CAN_USE_ABILITY(ABILITY_2_BEAK_BUSTER); })
        .Locations(RANDO_RULE(true), { RC_JL_ZORBLE_TOKEN_BEHIND_ZORBLE_IN_CRYPT })
        .Store(76);
}
