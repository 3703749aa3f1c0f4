#pragma once
// The console's controller deck: four ports whose controllers write the game's pad
// records.
#include "corran/controller/controldeck/ControlDeck.h"

#include <cstdint>
#include <vector>

namespace QLN {

class ControlDeck : public Corran::ControlDeck {
  public:
    // The console button table plus the additional bitmasks.
    explicit ControlDeck(std::vector<uint16_t> additionalBitmasks = {});

    // Unless game input is blocked, each port's controller writes its 20-byte record.
    void WriteToPad(void* pads) override;
    // The pad array last handed to an unblocked WriteToPad; null until then.
    void* GetPads();
};

} // namespace QLN
