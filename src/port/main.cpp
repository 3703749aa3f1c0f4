// Process entry. SDL hands a UTF-8 argument vector to this function on every
// platform (on Windows through its own entry, under the name SDL_main).
#include "Game.h"

#include <SDL2/SDL_main.h>

int main(int argc, char* argv[]) {
    return Game_ProcessMain(argc, argv);
}
