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
// Whether a start-area molehill check counts as had for the way out, molehills shuffled:
// in play one in the seed once collected, one the loadout left out once its own lesson
// is had; while a seed is made once reachable, where what it teaches is had.
bool Rando_StartAreaMolehillHad(int32_t check);
// The game's answer to whether the start area's lessons are had, which opens its way
// out: with molehills shuffled every start-area molehill check had, else the start
// area's nine moves learned (15, 4, 12, 11, 0, 10, 7, 8 and 5).
bool Rando_StartAreaLessonsHad(void);
