/*
 * Reads and writes single bits of a caller's piece array, and lets event listeners answer a piece
 * query in place of the array.
 */
#include "core2/state/piecebits.h"

#include "libquillon/bridge/eventbridge.h"

namespace {

// Piece 8 gives 1 << 0, yet its byte index (8 - 1) / 8 is still 0.
uint8_t Mask(int32_t n) {
    return static_cast<uint8_t>(1 << (n % 8));
}

} // namespace

bool piecebits_test(const uint8_t* array, int32_t n) {
    return (array[(n - 1) / 8] & Mask(n)) != 0;
}

void piecebits_write(uint8_t* array, int32_t n, int32_t value) {
    if (value != 0) {
        array[(n - 1) / 8] |= Mask(n);
    } else {
        array[(n - 1) / 8] &= static_cast<uint8_t>(~Mask(n));
    }
}

bool piecebits_query(EventID eventId, int32_t n, const char* file, int32_t line, const char* location, bool* answer) {
    PieceQueryEvent query = {};
    query.piece = n;
    EventSystemCallEvent(eventId, &query, file, line, location);
    if (query.handled) {
        *answer = query.result != 0;
    }
    // When false, *answer was not written.
    return query.handled;
}
