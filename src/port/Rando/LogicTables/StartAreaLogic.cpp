// The logic of Quendle Mountain, the start area: region 117, where every walk of the
// logic begins. Its one exit leads into the lair's lobby (region 62), open once the
// start area's lessons are had, as the game opens it; no exit leads back.
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRuleLanguage.h"

void StartAreaLogic_Build(void) {
    RandoRegionBuilder("Quendle Mountain", 1)
        .Exit(62, RANDO_RULE(START_AREA_LESSONS_HAD))
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP)), { RC_QM_EMPTY_HONEYCOMB_BRASSOW })
        .Locations(RANDO_RULE(CAN_BREAK_OBJECT(RA_BREAK_OBJECT_BOULDER)), { RC_QM_EMPTY_HONEYCOMB_DOLMOS })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)), { RC_QM_EMPTY_HONEYCOMB_STUMP })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_5_CLIMB) || CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP)),
                   { RC_QM_EMPTY_HONEYCOMB_TREE })
        .Locations(RANDO_RULE(CAN_USE_ABILITY(ABILITY_F_DIVE)), { RC_QM_EMPTY_HONEYCOMB_UNDERWATER })
        .Locations(RANDO_RULE(CAN_EXTEND_JUMP_DISTANCE), { RC_QM_EMPTY_HONEYCOMB_WATERFALL })
        .Locations(RANDO_RULE(true), { Through(RC_QM_MOLEHILL_ATTACK, RC_QM_MOLEHILL_JUMP) })
        .Store(117);
}
