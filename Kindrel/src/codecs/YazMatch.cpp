/*
 * Finds back-references by trying only earlier positions that hold the same first byte. The caller
 * fills a MatchIndex through Add and searches it with YazFindMatch, which also moves the index's
 * cursors.
 */
#include "codecs/YazMatch.h"

#include <algorithm>

namespace QZ64 {

namespace {

constexpr int kWindow = 4096;
constexpr size_t kInitialRoom = 128;

} // namespace

void MatchIndex::Add(const uint8_t* data, int position) {
    std::vector<int>& positions = mPositions[data[position]];
    if (positions.size() == positions.capacity()) {
        positions.reserve(positions.empty() ? kInitialRoom : positions.capacity() * 4);
    }
    positions.push_back(position);
}

int YazFindMatch(const uint8_t* data, int position, int maxLength, int* distance, MatchIndex* index) {
    const uint8_t first = data[position];
    const std::vector<int>& candidates = index->mPositions[first];
    size_t& cursor = index->mCursors[first];
    // Entries passed here are never revisited, so searches on one index must not go back to
    // smaller positions. A candidate exactly 4096 bytes back is kept.
    while (cursor < candidates.size() && candidates[cursor] < position - kWindow) {
        cursor++;
    }

    int bestLength = 0;
    int bestDistance = 0;
    for (size_t i = cursor; i < candidates.size() && candidates[i] < position; i++) {
        const int candidate = candidates[i];
        // With candidate 10, position 12 and maxLength 6, direct is 2; if both bytes match, up to
        // 4 more are compared, bytes 10-13 against 14-17.
        const int direct = std::min(maxLength, position - candidate);
        int length = 0;
        while (length < direct && data[candidate + length] == data[position + length]) {
            length++;
        }
        if (length == direct) {
            // The match runs on into the bytes it produces.
            int extra = 0;
            while (extra < maxLength - direct && data[candidate + extra] == data[position + direct + extra]) {
                extra++;
            }
            length = direct + extra;
        }
        // The strict comparison keeps the oldest of equal matches.
        if (length > bestLength) {
            bestLength = length;
            bestDistance = position - candidate;
            if (bestLength == maxLength) {
                break; // nothing later can be strictly longer
            }
        }
    }
    *distance = bestDistance;
    return bestLength;
}

} // namespace QZ64
