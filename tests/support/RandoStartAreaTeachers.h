#pragma once
// The start area's six lesson teachers as the randomized-file cases place them on a kit
// map: each told only by the lesson number his spawn record gives him, standing where
// the check table holds no place, far enough apart that the player by one is out of
// the others' reach; and the texts a teacher may say in a randomized file.
#include "port/Rando/RandoCheckId.h"
#include "support/WorldKit.h"

#include <cstdint>

namespace qztest {

constexpr int32_t kStartAreaTeacher = 299;

struct StartAreaTeacher {
    int32_t lesson;
    RandoCheckId check;
    Vec3i at;
};
// Lessons 2 to 7.
constexpr StartAreaTeacher kStartAreaTeachers[] = {
    { 2, RC_QM_MOLEHILL_CAMERA_CONTROL, { -1500, 0, 1000 } }, { 3, RC_QM_MOLEHILL_DIVE, { -900, 0, 1000 } },
    { 4, RC_QM_MOLEHILL_ATTACK, { -300, 0, 1000 } },          { 5, RC_QM_MOLEHILL_BEAK_BARGE, { 300, 0, 1000 } },
    { 6, RC_QM_MOLEHILL_JUMP, { 900, 0, 1000 } },             { 7, RC_QM_MOLEHILL_CLIMB, { 1500, 0, 1000 } },
};

// The teacher's spawn record at at, numbered lesson.
NodeProp StartAreaTeacherNode(int32_t lesson, Vec3i at);
// Every teacher's spawn record onto the kit.
void AddStartAreaTeachers(WorldKitMap& kit);
// Each text a teacher may say in a randomized file (the teaching text of any lesson,
// the plain one, the all-moves-learned one, the farewell's and the goodbye), cached as
// one line. After the boot.
void CacheStartAreaTexts();
// Whether the current run's seed shuffles every teacher's molehill. Game thread.
bool StartAreaMolehillsShuffled();

} // namespace qztest
