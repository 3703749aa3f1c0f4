/*
 * Forwards requests to block and unblock game input, with the caller's block id, to the context's
 * control deck, looked up afresh on each call; without a deck they do nothing.
 */
#include "libquillon/bridge/controllerbridge.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"

namespace {

std::shared_ptr<Corran::ControlDeck> Deck() {
    auto* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetControlDeck() : nullptr;
}

} // namespace

void ControllerBlockGameInput(uint16_t inputBlockId) {
    if (const auto deck = Deck()) {
        deck->BlockGameInput(inputBlockId);
    }
}

void ControllerUnblockGameInput(uint16_t inputBlockId) {
    if (const auto deck = Deck()) {
        deck->UnblockGameInput(inputBlockId);
    }
}
