// The controller database: any bytes as "gamecontrollerdb.txt" in the application
// directory, read as start-up reads it (as a regular file up to its cap), its lines for
// this platform picked and handed to SDL up to the cap on mappings. SDL's controller
// subsystem starts once; leaving and starting it again drops the mappings added once
// they pile up, so that inputs do not slow each other down.
#include "FuzzSupport.h"

#include "corran/controller/SdlMappingsFile.h"

#include <SDL2/SDL.h>

namespace {

// More than one input adds, fewer than slow an add down.
constexpr int kMappingsKept = 2 * static_cast<int>(Corran::kMaxSdlMappings);

bool sSdlReady = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sSdlReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes("gamecontrollerdb.txt", data, size);
    const auto text = Corran::ReadSdlMappingsFile("gamecontrollerdb.txt", Corran::kMaxControllerDatabaseBytes);
    if (!text || !sSdlReady) {
        return 0;
    }
    Corran::AddSdlMappingsText(*text, "gamecontrollerdb.txt");
    if (SDL_GameControllerNumMappings() > kMappingsKept) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        sSdlReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    return 0;
}
