// The controller database: any bytes as "gamecontrollerdb.txt" in the application
// directory, read when the framework context gets its control deck. Leaving SDL's
// controller subsystem again drops the mappings read, so that inputs do not pile up.
#include "FuzzSupport.h"

#include "corran/Context.h"
#include "support/DeckFixtures.h"

#include <SDL2/SDL.h>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes("gamecontrollerdb.txt", data, size);
    auto context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    context->InitControlDeck(std::make_shared<qztest::TestDeck>());
    Corran::Context::DestroyInstance();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return 0;
}
