/*
 * Builds the teachers' spawn records and caches their texts from fixed tables, and checks the
 * run's state against the same teacher table.
 */
#include "support/RandoStartAreaTeachers.h"

#include "port/Rando/RandoState.h"
#include "support/CachedAssets.h"
#include "support/TextBankBytes.h"

namespace qztest {

namespace {

constexpr int32_t kTexts[] = { 3573, 3582, 3584, 3590, 3578, 3587, 3108, 2891, 2892, 2890, 2595, 2594,
                               3382, 3209, 2693, 3941, 3592, 3602, 3384, 3600, 3601, 3603, 3614, 3599 };

} // namespace

NodeProp StartAreaTeacherNode(int32_t lesson, Vec3i at) {
    NodeProp node = KitSpawn(kStartAreaTeacher, at);
    // The lesson replaces the low nine bits and the rest stay: flags 0x0203 with lesson 5 become
    // 0x0205. A lesson above 511 would spill into the kept bits.
    node.flags = static_cast<uint16_t>((node.flags & ~0x1FFu) | static_cast<uint32_t>(lesson));
    return node;
}

void AddStartAreaTeachers(WorldKitMap& kit) {
    for (const StartAreaTeacher& teacher : kStartAreaTeachers) {
        kit.Node(StartAreaTeacherNode(teacher.lesson, teacher.at));
    }
}

void CacheStartAreaTexts() {
    for (const int32_t text : kTexts) {
        CacheAsset(static_cast<uint32_t>(text), OneLineTextBank("LISTEN WELL"));
    }
}

bool StartAreaMolehillsShuffled() {
    for (const StartAreaTeacher& teacher : kStartAreaTeachers) {
        bool found = false;
        for (const RandoCheckState& state : Rando_RunState()) {
            // One shuffled entry is enough for a teacher; the first teacher without one settles
            // the answer as false.
            found = found || (state.checkId == teacher.check && state.shuffled);
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace qztest
