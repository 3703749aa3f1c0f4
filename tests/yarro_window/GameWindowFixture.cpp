#include "GameWindowFixture.h"

#include "corran/window/gui/Gui.h"
#include "libquillon/qln/ControlDeck.h"
#include "port/OS/OSCont.h"
#include "yarro/YarroMouseStateManager.h"

#include <cstring>

namespace qztest {

RecordingGameWindow::RecordingGameWindow(GfxCallLog& log, bool failToOpen)
    : Yarro::Yarro3dWindow(std::make_shared<Corran::Gui>(), std::make_shared<Yarro::YarroMouseStateManager>()),
      mLog(log), mFailToOpen(failToOpen) {}

void RecordingGameWindow::CreateBackends(Corran::WindowBackend backend) {
    created.push_back(backend);
    auto window = std::make_unique<InputWindowBackend>(mLog);
    window->failToOpen = mFailToOpen;
    mWindowBackend = std::move(window);
    mRenderingApi = std::make_unique<RecordingRenderingApi>(mLog);
}

GameWindowTest::GameWindowTest() {
    auto deck = std::make_shared<QLN::ControlDeck>();
    mContext.Get()->InitControlDeck(deck);
    uint8_t presence = 0;
    deck->Init(&presence);
}

RecordingGameWindow& GameWindowTest::Open(bool failToOpen) {
    mWindow = std::make_shared<RecordingGameWindow>(mLog, failToOpen);
    mContext.Get()->InitWindow(mWindow);
    return *mWindow;
}

uint16_t GameWindowTest::PortOneButtons() {
    OSContPad pads[OS_MAX_CONTROLLERS];
    std::memset(pads, 0, sizeof(pads));
    mContext.Get()->GetControlDeck()->WriteToPad(pads);
    return pads[0].button;
}

} // namespace qztest
