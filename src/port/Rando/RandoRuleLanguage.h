#pragma once
// The rule language as the world units write it: RANDO_RULE(expression) is the rule
// function of the expression together with the expression's own text, so a rule and
// its text cannot drift apart. The predicate words expand to RandoLogicRules.h.
// Included only by the world units' tables.
#include "port/Rando/RandoLessons.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoRegion.h"

#define CAN_USE_ABILITY(ability) RandoLogic_CanUseAbility(ability)
#define CAN_USE_TRANSFORMATION(kind) RandoLogic_CanUseTransformation(kind)
#define GET_CURRENT_TRANSFORMATION(kind) RandoLogic_GetCurrentTransformation(kind)
#define CAN_ACCESS(event) RandoLogic_CanAccess(event)
#define CAN_BREAK_OBJECT(object) RandoLogic_CanBreakObject(object)
#define CAN_KILL_ENEMY(actor) RandoLogic_CanKillEnemy(actor)
#define CAN_UNLOCK_NOTE_DOOR(notes) RandoLogic_CanUnlockNoteDoor(notes)
#define CAN_UNLOCK_WORLD(level) RandoLogic_CanUnlockWorld(level)
#define CAN_COLLECT_WIMBITS(level) RandoLogic_CanCollectWimbits(level)
#define CAN_EXTEND_JUMP_DISTANCE RandoLogic_CanExtendJumpDistance()
#define CAN_ATTACK RandoLogic_CanAttack()
#define START_AREA_LESSONS_HAD Rando_StartAreaLessonsHad()

// && binds tighter than || in the texts as in C++; the tables spell mixed chains
// without parentheses, so a table file turns off GCC's -Wparentheses advice.
#define RANDO_RULE(...)                                                                                                \
    RandoRuleSource {                                                                                                  \
        +[]() -> bool { return (__VA_ARGS__); }, #__VA_ARGS__                                                          \
    }
