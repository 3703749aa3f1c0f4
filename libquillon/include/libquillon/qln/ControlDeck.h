#pragma once
// The console control deck: four ports, each with a console controller, fed to the
// game's array of four PadRawInput records at every controller read.
#include "corran/controller/controldeck/ControlDeck.h"
#include "libquillon/bridge/controllerbridge.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QLN {

class ControlDeck : public Corran::ControlDeck {
  public:
    // The fourteen console buttons, then the additional bitmasks, on every controller;
    // the console's default mappings.
    explicit ControlDeck(std::vector<uint16_t> additionalBitmasks = {});
    ControlDeck(std::vector<uint16_t> additionalBitmasks,
                std::shared_ptr<Corran::ControllerDefaultMappings> controllerDefaultMappings,
                std::vector<uint16_t> buttonTable);
    ~ControlDeck() override;

    // Pumps SDL's events and updates the wheel; then, unless game input is blocked,
    // every controller samples into its record (port n at byte 20 * n). The caller
    // clears the records first: controllers only OR and fill zero fields. While input
    // is blocked the records stay exactly as handed over.
    void WriteToPad(void* pads) override;
    // The array last handed to an unblocked WriteToPad; null before.
    PadRawInput* GetPads();

    static constexpr uint8_t kPortCount = 4;

  private:
    PadRawInput* mPads = nullptr;
};

} // namespace QLN
