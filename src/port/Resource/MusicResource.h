#pragma once
// A music track as the game plays it: the console sequence, with the track's slot
// volume beside it.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The slot volume of the music asset id (track n is 5398 + n); negative when the
 * asset carries none, and the game then takes its built-in value. */
int32_t port_getMusicTrackVolume(int32_t assetId);

#ifdef __cplusplus
}

#include "corran/resource/Resource.h"

#include <vector>

namespace Factories {

class QZMusic : public Corran::Resource<void> {
  public:
    using Resource::Resource;

    // The first sequence byte; null for an empty sequence.
    void* GetPointer() override;
    // The sequence's byte count.
    uint64_t GetPointerSize() override;

    std::vector<uint8_t> Sequence;
    int32_t SlotVolume = 0;
};

} // namespace Factories
#endif
