/*
 * Counts notices by walking the rows downward and grouping those with grey text across small gaps.
 */
#include "NoticePicture.h"

#include <cstdlib>

namespace qztest {

bool IsNoticeText(Rgb pixel) {
    return pixel.r >= 96 && pixel.r <= 200 && std::abs(pixel.r - pixel.g) <= 8 && std::abs(pixel.r - pixel.b) <= 8;
}

int NoticesShown(const WindowPicture& picture) {
    constexpr int kGapBetweenNotices = 16;
    int notices = 0;
    // Starts at a full gap so that text in the top row counts.
    int sinceText = kGapBetweenNotices;
    for (int y = 0; y < picture.height; y++) {
        bool held = false;
        for (int x = 0; x < picture.width && !held; x++) {
            held = IsNoticeText(picture.At(x, y));
        }
        if (held) {
            // Text after 15 empty rows continues a notice; after 16 it starts another.
            notices += sinceText >= kGapBetweenNotices ? 1 : 0;
            sinceText = 0;
        } else {
            sinceText++;
        }
    }
    return notices;
}

} // namespace qztest
