#pragma once
// The match search shared by the MIO0, Yay0 and Yay1 encoders: the longest earlier
// run of bytes, at most 4096 bytes back, that equals the bytes at a position.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZ64 {

// For each byte value, the positions already seen that hold it, in increasing order,
// with a cursor to the first one still inside the window.
class MatchIndex {
  public:
    // Positions must be added in increasing order.
    void Add(const uint8_t* data, int position);

  private:
    friend int YazFindMatch(const uint8_t*, int, int, int*, MatchIndex*);

    std::array<std::vector<int>, 256> mPositions;
    std::array<size_t, 256> mCursors {};
};

// The length of the longest match for the maxLength bytes at position (0 when there
// is none) and, through distance, how far back it starts (0 when none). A match may
// overlap the bytes it produces; among equally long matches the oldest wins. data
// must hold position + maxLength bytes.
int YazFindMatch(const uint8_t* data, int position, int maxLength, int* distance, MatchIndex* index);

} // namespace QZ64
