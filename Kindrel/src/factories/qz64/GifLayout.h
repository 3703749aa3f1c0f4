#pragma once
// A walk over the blocks of a GIF file that checks its layout before the picture
// decoder sees it: every block must end inside the file and every image's codes must
// cover all of its pixels, so a truncated image stream is refused instead of being
// decoded as far as it goes.
#include <cstdint>
#include <string>
#include <vector>

namespace QZ64 {

struct GifLayout {
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    uint32_t frameCount = 0;
};

// True with the layout when every block ends inside the file (a missing trailer
// ends the walk like the trailer itself); false with the reason otherwise.
bool ReadGifLayout(const std::vector<uint8_t>& file, GifLayout& layout, std::string& error);

} // namespace QZ64
