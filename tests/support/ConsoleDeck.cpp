/*
 * Connects a console control deck to a test's context and reads back the pad records it produces.
 * InstallConsoleDeck has to run first, since PortOneButtons asks the context for its deck.
 */
#include "support/ConsoleDeck.h"

#include "libquillon/qln/ControlDeck.h"
#include "port/OS/OSCont.h"

#include <cstring>
#include <memory>

namespace qztest {

void InstallConsoleDeck(ContextScope& context) {
    auto deck = std::make_shared<QLN::ControlDeck>();
    context.Get()->InitControlDeck(deck);
    uint8_t presence = 0;
    deck->Init(&presence);
}

uint16_t PortOneButtons(ContextScope& context) {
    OSContPad pads[OS_MAX_CONTROLLERS];
    // Clears the records first, so that fields the deck leaves alone read as zero.
    std::memset(pads, 0, sizeof(pads));
    context.Get()->GetControlDeck()->WriteToPad(pads);
    return pads[0].button;
}

} // namespace qztest
