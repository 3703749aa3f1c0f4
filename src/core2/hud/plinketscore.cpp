/*
 * Keeps two bit arrays over the same 100 puzzle pieces, one for collected and one for seen in this
 * visit, and counts the collected ones by level and in total. Reads of a valid piece ask a
 * listener first and fall back to the stored bits; writes go straight to the arrays. The counts
 * are built from the single-piece query, so a listener's answers show up in them unless the count
 * hook supplies the number itself.
 */
#include "core2/hud/plinketscore.h"

#include "port/Enhancements/Events/PortEnhancements.h"

#include <spdlog/spdlog.h>

#include <cstring>

#define PLINKETSCORE_SOURCE "src/core2/plinketscore.c"

namespace {

constexpr int32_t kPiecesPerLevel = 10;
constexpr int32_t kLastCountedLevel = 11;
// Behaviour id of "VanillaBehavior" that may answer the counts.
constexpr int32_t kHookLevelCount = 77;

uint8_t sCollected[PLINKET_BYTES];
uint8_t sSeen[PLINKET_BYTES];

bool InRange(int32_t n) {
    return n >= 1 && n <= PLINKET_COUNT;
}

int32_t StoredLevelCount(int32_t level) {
    if (level < 1 || level > PLINKET_COUNT / kPiecesPerLevel) {
        return 0;
    }
    int32_t count = 0;
    // Level 3, for example, runs from 10 * 3 - 9 = 21 to 30.
    for (int32_t n = kPiecesPerLevel * level - (kPiecesPerLevel - 1); n <= kPiecesPerLevel * level; n++) {
        count += puzzlepiece_is_collected(n);
    }
    return count;
}

} // namespace

bool puzzlepiece_is_collected(int32_t n) {
    if (!InRange(n)) {
        return false;
    }
    bool answer = false;
    if (piecebits_query(PortEventIds::OnIsPlinketScoreCollected, n, PLINKETSCORE_SOURCE, 45, PLINKETSCORE_SOURCE ":45",
                        &answer)) {
        return answer;
    }
    return piecebits_test(sCollected, n);
}

bool puzzlepiece_is_known(int32_t n) {
    bool answer = false;
    // The listener is asked before the range check here, so it may answer for numbers outside
    // 1..100 too.
    if (piecebits_query(PortEventIds::OnIsPlinketScoreSpawned, n, PLINKETSCORE_SOURCE, 36, PLINKETSCORE_SOURCE ":36",
                        &answer)) {
        return answer;
    }
    return (InRange(n) && piecebits_test(sSeen, n)) || puzzlepiece_is_collected(n);
}

void puzzlepiece_set(int32_t n, int32_t value) {
    if (InRange(n)) {
        piecebits_write(sCollected, n, value);
    }
}

void puzzlepiece_visit_set(int32_t n, int32_t value) {
    if (!InRange(n)) {
        SPDLOG_ERROR("[plinketscore] seen mark of piece {} is outside 1..{}; ignored", n, PLINKET_COUNT);
        return;
    }
    piecebits_write(sSeen, n, value);
}

void puzzlepiece_clear_all(void) {
    std::memset(sCollected, 0, sizeof(sCollected));
    std::memset(sSeen, 0, sizeof(sSeen));
}

void puzzlepiece_clear_visit(void) {
    std::memset(sSeen, 0, sizeof(sSeen));
}

int32_t puzzlepiece_level_count(int32_t level) {
    int32_t count = 0;
    // A false result means the hook has answered, and count then holds its number.
    if (!PortEnhancements_VanillaBehavior(kHookLevelCount, 1, level, &count)) {
        return count;
    }
    return StoredLevelCount(level);
}

int32_t puzzlepiece_total(void) {
    int32_t total = 0;
    // Levels 0 and 11 store no pieces, but asking for them lets the hook add counts of its own.
    for (int32_t level = 0; level <= kLastCountedLevel; level++) {
        total += puzzlepiece_level_count(level);
    }
    return total;
}

void puzzlepiece_save_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sCollected);
    *data = sCollected;
}

uint8_t* puzzlepiece_array_get(void) {
    return sCollected;
}
