#pragma once
// The console controller: samples its buttons, sticks and gyro into a PadRawInput
// record at every read and can hand the game the sample of a few reads earlier
// ("gSettings.SimulatedInputLag", at most 6 reads) to simulate input lag.
#include "corran/controller/controldevice/controller/Controller.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace QLN {

class Controller : public Corran::Controller {
  public:
    Controller(uint8_t portIndex, std::vector<uint16_t> bitmasks);

    // Takes a sample and, with a record, merges the lagged sample into it: buttons are
    // ORed in, each stick and gyro value is copied only where the record holds 0.
    void ReadToPad(PadRawInput* pad) override;

    // The most samples kept between reads.
    static constexpr size_t kMaxSamples = 6;

  private:
    // Newest first.
    std::deque<PadRawInput> mPadBuffer;
};

} // namespace QLN
