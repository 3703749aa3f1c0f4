#pragma once
// What the controller code reaches through the framework context, with the neutral
// answer when the context does not hold that service yet.
#include <SDL2/SDL_gamecontroller.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Corran {

class ConsoleVariable;
class ControlDeck;

// Null without a context or console variables.
std::shared_ptr<ConsoleVariable> GetControllerConsoleVariables();
// Null without a context or deck.
std::shared_ptr<ControlDeck> GetContextControlDeck();
// The port's gamepads from the deck's device manager; empty without a deck.
std::unordered_map<int32_t, SDL_GameController*> GetSDLGamepadsForPort(uint8_t portIndex);

} // namespace Corran
