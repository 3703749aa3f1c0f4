#pragma once
// A fresh file on a fake game with the port's events registered and the randomizer's
// file-load, world-state and file-select listeners in place, as start-up leaves them.
// Helpers raise the events the game raises when a file is chosen and started.
#include "GenerationFixture.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/Rando/RandoWorldState.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/GameConfigState.h"
#include "port/UI/Notification.h"

#include "libquillon/bridge/eventbridge.h"
#include "support/NewToasts.h"
#include "support/NullPortHooks.h"

#include <vector>

class FileLoadTest : public GenerationTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(context.Get()->InitEventSystem());
        qztest::RegisterPortEvents();
        GenerationTest::SetUp();
        Rando_RegisterMiscBehaviors();
        CVarSetInteger("gRandoSettings.Enable", 1);
        mToastsBefore = qztest::NewestToastId();
    }

    void TearDown() override {
        // A pending refusal would leak into the next test.
        while (Rando_SeedFailurePending()) {
            MayStart();
        }
        RandoFileLoad_Unregister();
        WorldState_Unregister();
        FileSelect_Unregister();
        GameConfig_Reset();
        GenerationTest::TearDown();
        qztest::ForgetPortEvents();
    }

    // "OnGameLoad" for record index, then "OnSaveLoad" with that record.
    void LoadFile(int32_t index) {
        SaveSlotEvent slot = {};
        slot.slot = index;
        EventSystemCallEvent(PortEventIds::OnGameLoad, &slot, "test", 1, "test:1");
        SaveBufferEvent load = {};
        load.buffer = game.records[index];
        EventSystemCallEvent(PortEventIds::OnSaveLoad, &load, "test", 1, "test:1");
    }

    // The file-select screen's question whether the chosen file may start.
    static bool MayStart() {
        return PortEnhancements_VanillaBehavior(109, 1);
    }

    static void ActivateRomhack() {
        GameConfig_State().loadAttempted = true;
        GameConfig_State().active = true;
    }

    // The notifications emitted since the test began.
    std::vector<Notification::Options> NewToasts() const { return qztest::ToastsAfter(mToastsBefore); }

  private:
    int32_t mToastsBefore = -1;
};
