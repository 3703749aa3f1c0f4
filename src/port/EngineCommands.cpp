// The engine's console commands: "reset" restarts the game from its first map,
// "quit" closes the window, which ends both loops.
#include "Engine.h"

#include "Enhancements/Events/PortEvents.h"
#include "core1/init.h"
#include "corran/Context.h"
#include "corran/debug/Console.h"
#include "libquillon/bridge/eventbridge.h"
#include "yarro/Yarro3dWindow.h"

namespace {

constexpr int32_t kResetEventLine = 163;

// Only writes what the game's next frame tick reads: the switch happens at its end.
int32_t ResetCommand(std::shared_ptr<Corran::Console>, const std::vector<std::string>&, std::string*) {
    game_reset_in_progress_set(1);
    game_first_map_set(game_first_map_get());
    game_state_request(CORE_STATE_GAME);
    ResetArgs args = {};
    EventSystemCallEvent(PortEventIds::OnReset, &args, "EngineCommands.cpp", kResetEventLine, "EngineCommands.cpp:163");
    return 0;
}

int32_t QuitCommand(std::shared_ptr<Corran::Console>, const std::vector<std::string>&, std::string*) {
    GameEngine::Quit();
    return 0;
}

} // namespace

void GameEngine::AddConsoleCommands() {
    const auto console = context->GetConsole();
    console->AddCommand("reset", { ResetCommand, "Reset the game.", {} });
    console->AddCommand("quit", { QuitCommand, "Quit the game.", {} });
}

void GameEngine::Quit() {
    Corran::Context* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    if (window != nullptr) {
        window->Close();
    }
}
