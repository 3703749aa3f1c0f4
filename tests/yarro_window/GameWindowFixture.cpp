/*
 * Puts recording back-ends under the game window and installs it in a context with a console deck.
 * The back-ends and the test write to one shared log.
 */
#include "GameWindowFixture.h"

#include "corran/window/gui/Gui.h"
#include "support/ConsoleDeck.h"
#include "yarro/YarroMouseStateManager.h"

namespace qztest {

RecordingGameWindow::RecordingGameWindow(GfxCallLog& log, bool failToOpen)
    : Yarro::Yarro3dWindow(std::make_shared<Corran::Gui>(), std::make_shared<Yarro::YarroMouseStateManager>()),
      mLog(log), mFailToOpen(failToOpen) {}

void RecordingGameWindow::CreateBackends(Corran::WindowBackend backend) {
    created.push_back(backend);
    auto window = std::make_unique<InputWindowBackend>(mLog);
    // The back-end's Init reads this flag, so it must be set before the window is opened.
    window->failToOpen = mFailToOpen;
    mWindowBackend = std::move(window);
    mRenderingApi = std::make_unique<RecordingRenderingApi>(mLog);
}

GameWindowTest::GameWindowTest() {
    InstallConsoleDeck(mContext);
}

RecordingGameWindow& GameWindowTest::Open(bool failToOpen) {
    mWindow = std::make_shared<RecordingGameWindow>(mLog, failToOpen);
    mContext.Get()->InitWindow(mWindow);
    return *mWindow;
}

uint16_t GameWindowTest::PortOneButtons() {
    // Qualified because the member hides the free function of the same name.
    return qztest::PortOneButtons(mContext);
}

} // namespace qztest
