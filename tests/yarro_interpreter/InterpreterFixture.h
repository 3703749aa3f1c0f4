#pragma once
// An interpreter installed as the process-wide one, drawing through the recording
// back-ends into a 640 by 480 window whose game picture fills it.
#include "support/DisplayListBuilder.h"
#include "support/RecordingGfxBackend.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qztest {

class InterpreterTest : public testing::Test {
  protected:
    InterpreterTest();
    ~InterpreterTest() override;

    // Init with a window of width x height; the game picture fills the window.
    void Open(uint32_t width = 640, uint32_t height = 480);
    // StartFrame and Run of list under the dialect.
    void RunFrame(DisplayList& list, int32_t ucode = Yarro::UCODE_Y3DEX2);
    // The ids (10 and above) of the G_SETFB probes the last runs executed, in order.
    std::vector<int> Probes() const;

    RecordingGfxBackend gfx;
    std::shared_ptr<Yarro::Interpreter> interpreter;
};

} // namespace qztest
