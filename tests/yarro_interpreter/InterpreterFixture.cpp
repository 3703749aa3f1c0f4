#include "InterpreterFixture.h"

#include <string>

namespace qztest {

InterpreterTest::InterpreterTest() : interpreter(std::make_shared<Yarro::Interpreter>()) {
    Yarro::Interpreter::SetInstance(interpreter);
    Yarro::gfx_set_ucode(Yarro::kInitialUcode);
    // Reports are made once per list: a list of this test may sit where an earlier
    // test's list was.
    Yarro::gfx_command_state().Reported.clear();
}

InterpreterTest::~InterpreterTest() {
    Yarro::Interpreter::SetInstance({});
    Yarro::gfx_set_ucode(Yarro::kInitialUcode);
}

void InterpreterTest::Open(uint32_t width, uint32_t height) {
    gfx.window.width = width;
    gfx.window.height = height;
    interpreter->Init(&gfx.window, &gfx.api, "Test", false, width, height, 0, 0);
    interpreter->GameViewport = { 0, 0, width, height };
}

void InterpreterTest::RunFrame(DisplayList& list, int32_t ucode) {
    Yarro::gfx_set_ucode(ucode);
    interpreter->StartFrame();
    interpreter->Run(list.Data(), nullptr);
}

std::vector<int> InterpreterTest::Probes() const {
    return gfx.log.ProbeIds();
}

} // namespace qztest
