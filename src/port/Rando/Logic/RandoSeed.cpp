/*
 * Turns a text or a clock reading into a hashed seed id, and that id into a repeatable order of a
 * pool. Rando_ShufflePool runs the whole path and takes the id just once, because a second clock
 * reading could give another id than the one used to shuffle.
 */
#include "port/Rando/Logic/RandoSeed.h"

#include "port/GameShims.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <chrono>
#include <random>
#include <utility>

namespace {

int64_t SystemMilliseconds(void) {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t (*sClock)(void) = SystemMilliseconds;

// The next output below a multiple of range, so that every remainder is equally likely.
uint32_t DrawBelow(std::mt19937& generator, uint32_t range) {
    constexpr uint32_t kMax = 0xFFFFFFFFu;
    while (true) {
        const uint32_t value = generator();
        // Values in the last, incomplete run of range are drawn again, unless range divides 2^32:
        // for 3 only 4294967295 is refused, for 4 nothing is. range must not be 0.
        if (value / range < kMax / range || kMax % range == range - 1) {
            return value % range;
        }
    }
}

uint32_t SeedIdOf(const std::string& text) {
    return static_cast<uint32_t>(port_fnv1a32String(text));
}

} // namespace

std::string Rando_ClockSeedText(int64_t milliseconds) {
    // A reading of 2147483648 becomes -2147483648 and is written as 18446744071562067968;
    // 4294967297 becomes 1.
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(milliseconds));
    return std::to_string(static_cast<uint64_t>(static_cast<int64_t>(low)));
}

uint32_t Rando_MakeSeedText(const std::string& text) {
    if (CVarGetInteger("gRandoSettings.ManualInput", 0) != 0 && !text.empty()) {
        return SeedIdOf(text);
    }
    return SeedIdOf(Rando_ClockSeedText(sClock()));
}

void Rando_ShuffleWithSeedId(uint32_t seedId, std::vector<RandoPoolEntry>& pool) {
    std::mt19937 generator(seedId);
    for (size_t i = 1; i < pool.size(); i++) {
        // Drawn even when it lands on i itself; changing the number or order of draws changes the
        // order a seed id gives.
        const size_t j = DrawBelow(generator, static_cast<uint32_t>(i + 1));
        if (j != i) {
            std::swap(pool[i], pool[j]);
        }
    }
}

void Rando_ShufflePool(const std::string& text, std::vector<RandoPoolEntry>& pool) {
    const uint32_t seedId = Rando_MakeSeedText(text);
    Rando_ShuffleWithSeedId(seedId, pool);
    Rando_Generation().seedId = seedId;
}

void Rando_UseSeedClock(int64_t (*clock)(void)) {
    sClock = clock != nullptr ? clock : SystemMilliseconds;
}
