#pragma once
// What a molehill's lesson teaches, in play and in the fill alike: the lesson of an
// ability teaches that ability, the claw swipe's also the roll and the rat-a-tat rap,
// the flap flip's also jumping higher and the feathery flap. The start area's six
// molehill checks, and whether the start area's way out opens.
#include <cstdint>
#include <span>

// The abilities the lesson of ability teaches, ability first.
std::span<const int32_t> Rando_LessonAbilities(int32_t ability);
// Whether every ability the lesson of ability teaches is learned (the services in use).
bool Rando_LessonHad(int32_t ability);
// The start area's six molehill checks.
std::span<const int32_t> Rando_StartAreaMolehillChecks(void);
