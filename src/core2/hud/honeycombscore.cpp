/*
 * Keeps one collected bit per bonus piece and counts them by level and in total. Event hooks can
 * answer both the single query and the level count in place of the stored bits, and
 * bonuspiece_total inherits their answers by summing the level counts.
 */
#include "core2/hud/honeycombscore.h"

#include "port/Enhancements/Events/PortEnhancements.h"

#include <cstring>

#define HONEYCOMBSCORE_SOURCE "src/core2/honeycombscore.c"

namespace {

constexpr int32_t kLastCountedLevel = 11;
// Behaviour id of "VanillaBehavior" that may answer the counts.
constexpr int32_t kHookLevelCount = 78;

uint8_t sCollected[BONUSPIECE_BYTES];

struct PieceRange {
    int32_t first;
    int32_t last;
};

// The level's pieces; an empty range for a level without any.
PieceRange LevelPieces(int32_t level) {
    // Level 1 has pieces 1 and 2, level 5 has 9 and 10. Level 6 has none, so level 7 continues
    // with 11 and 12.
    if (level >= 1 && level <= 5) {
        return { 2 * level - 1, 2 * level };
    }
    if (level >= 7 && level <= 10) {
        return { 2 * level - 3, 2 * level - 2 };
    }
    if (level == 11) {
        return { 19, 24 };
    }
    // first lies above last, so the counting loop does not run.
    return { 1, 0 };
}

} // namespace

bool bonuspiece_is_collected(int32_t n) {
    if (n < 1 || n > BONUSPIECE_COUNT) {
        return false;
    }
    bool answer = false;
    if (piecebits_query(PortEventIds::OnIsHoneycombScoreCollected, n, HONEYCOMBSCORE_SOURCE, 28,
                        HONEYCOMBSCORE_SOURCE ":28", &answer)) {
        return answer;
    }
    return piecebits_test(sCollected, n);
}

// A number outside 1 to BONUSPIECE_COUNT is ignored, which keeps the write inside the array.
void bonuspiece_set(int32_t n, int32_t value) {
    if (n >= 1 && n <= BONUSPIECE_COUNT) {
        piecebits_write(sCollected, n, value);
    }
}

void bonuspiece_clear_all(void) {
    std::memset(sCollected, 0, sizeof(sCollected));
}

int32_t bonuspiece_level_count(int32_t level) {
    int32_t count = 0;
    // A false result means the hook has put its own number in count.
    if (!PortEnhancements_VanillaBehavior(kHookLevelCount, 1, level, &count)) {
        return count;
    }
    const PieceRange pieces = LevelPieces(level);
    int32_t collected = 0;
    for (int32_t n = pieces.first; n <= pieces.last; n++) {
        collected += bonuspiece_is_collected(n);
    }
    return collected;
}

int32_t bonuspiece_total(void) {
    int32_t total = 0;
    for (int32_t level = 0; level <= kLastCountedLevel; level++) {
        total += bonuspiece_level_count(level);
    }
    return total;
}

void bonuspiece_save_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sCollected);
    *data = sCollected;
}

// Returns the live array, so writes through it change the collected state directly.
uint8_t* bonuspiece_array_get(void) {
    return sCollected;
}
