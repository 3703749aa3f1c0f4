// Stand-in for the console deck: no controller writes its pad record.
#include "libquillon/qln/ControlDeck.h"

namespace QLN {

ControlDeck::ControlDeck(std::vector<uint16_t>) : Corran::ControlDeck() {}

void ControlDeck::WriteToPad(void*) {}

void* ControlDeck::GetPads() {
    return nullptr;
}

} // namespace QLN
