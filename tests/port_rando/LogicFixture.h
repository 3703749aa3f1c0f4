#pragma once
// A fake game with every world unit's regions built, a clear logic state and an
// empty run state; the helpers walk the table from a region and count what a world
// yields. Every case leaves the table, the logic state and the run state as it found
// them (built, clear, empty).
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoState.h"
#include "support/FakeGameServices.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

class LogicTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
            unit.build();
        }
        Rando_ResetLogicState();
        Rando_RunState().clear();
    }

    void TearDown() override {
        Rando_ResetLogicState();
        Rando_RunState().clear();
        RandoLogic_SetGeneratingSeed(false);
    }

    void Learn(std::initializer_list<int32_t> abilities) {
        for (const int32_t ability : abilities) {
            game.abilities[ability] = 1;
        }
    }

    void LearnAll() {
        for (int32_t ability = 0; ability <= 18; ability++) {
            game.abilities[ability] = 1;
        }
    }

    void SetFlag(int32_t flag) { game.flags[{ GAME_FLAG_PROGRESS, flag }] = 1; }

    static void Reach(int32_t start) {
        const int32_t starts[] = { start };
        RandoLogic_ReachFrom(starts);
    }

    // Reachable checks first to last.
    static int Reachable(int32_t first, int32_t last) {
        int count = 0;
        for (int32_t id = first; id <= last; id++) {
            count += Rando_LogicState().checks[id].reachable ? 1 : 0;
        }
        return count;
    }

    static std::vector<int32_t> ReachedRegions(int32_t first, int32_t last) {
        std::vector<int32_t> reached;
        for (int32_t id = first; id <= last; id++) {
            if (Rando_LogicState().regions[id].reached) {
                reached.push_back(id);
            }
        }
        return reached;
    }

    static bool EventSet(int32_t event) { return Rando_LogicState().events[event].set; }

    qztest::FakeGameServices game;
};
