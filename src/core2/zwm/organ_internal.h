#pragma once
// What the organ's script, ghost and floor keys share: the keyboard's layout and the
// two verses' tunes.
#include <cstdint>

namespace organ {

constexpr int32_t kKeyCount = 24;
// The kind of each key, in key order; kinds 2 and 4 are the raised keys.
constexpr uint8_t kKeyKinds[kKeyCount] = { 1, 2, 3, 4, 5, 6, 4, 7, 4, 7, 4, 5, 6, 4, 7, 4, 5, 6, 4, 7, 4, 7, 4, 5 };

inline bool Raised(int32_t key) {
    return kKeyKinds[key] == 2 || kKeyKinds[key] == 4;
}

// The tunes (ended by kTuneEnd): the ghost plays them and the player echoes them.
constexpr int32_t kTuneEnd = 255;
constexpr int32_t kVerse1[] = { 7, 14, 13, 9, 17, kTuneEnd };
constexpr int32_t kVerse2[] = { 10, 18, 15, 9, 14, 13, 9, 17, 11, 15, kTuneEnd };

inline const int32_t* Tune(int32_t verse) {
    return verse == 1 ? kVerse1 : kVerse2;
}

// The world reset's part: the next explanation is the first again.
void WorldReset();

} // namespace organ
