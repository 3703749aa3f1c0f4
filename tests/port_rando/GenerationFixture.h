#pragma once
// A fresh file on a fake game, ready for a seed: every world unit's regions built,
// slot 0 current with an empty record, manual input on and the given seed text, every
// shuffle option on and glitchless logic. Everything is put back at the end.
#include "port/Rando/Logic/RandoSeed.h"
#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoState.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/FakeGameServices.h"

#include <gtest/gtest.h>

#include <memory>

class GenerationTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
            unit.build();
        }
        game.records[0] = record.get();
        Rando_SetCurrentSlot(0);
        RandoLogic_SetGeneratingSeed(true);
        CVarSetInteger("gRandoSettings.ManualInput", 1);
        CVarSetString("gRandoSettings.InputSeed", "12345");
        SetShuffles(1);
        SetOption(RO_LOGIC, 0);
    }

    void TearDown() override {
        RandoLogic_SetGeneratingSeed(false);
        Rando_SetCurrentSlot(-1);
        Rando_ResetLogicState();
        Rando_RunState().clear();
        Rando_Generation() = {};
    }

    static void SetOption(RandoOptionId option, int32_t value) {
        CVarSetInteger(Rando_GetOption(option).cvar, value);
    }

    static void SetShuffles(int32_t value) {
        for (const RandoOption& option : Rando_OptionTable()) {
            if (option.id >= RO_SHUFFLE_EMPTY_HONEYCOMBS) {
                CVarSetInteger(option.cvar, value);
            }
        }
    }

    // The checks a seed with every shuffle on takes: those play finds.
    static int32_t ChecksFoundInPlay() {
        int32_t found = 0;
        for (const RandoItemKind kind : { RIK_EMPTY_HONEYCOMB, RIK_PLINKET, RIK_WIMBIT, RIK_MOLEHILL, RIK_ZORBLE_TOKEN,
                                          RIK_NOTE, RIK_SNJ_ITEM }) {
            found += Rando_CountFoundInPlay(kind).found;
        }
        return found;
    }

    // The record as the file-load flow hands it over: reset, options copied.
    SaveBuffer* FreshRecord() {
        *record = {};
        Rando_ResetSlotRecord(record.get());
        return record.get();
    }

    qztest::ContextScope context;
    qztest::FakeGameServices game;
    std::unique_ptr<SaveBuffer> record = std::make_unique<SaveBuffer>();
};
