#include "factories/qz64/GifLayout.h"

namespace QZ64 {

namespace {

constexpr size_t kScreenDescriptorEnd = 13;
constexpr size_t kImageDescriptorSize = 9;

uint32_t ColourTableBytes(uint8_t packed) {
    return (packed & 0x80) != 0 ? 3u << ((packed & 7) + 1) : 0;
}

// Steps over data sub-blocks up to and including their zero terminator.
bool SkipSubBlocks(const std::vector<uint8_t>& file, size_t& at) {
    while (at < file.size()) {
        const uint8_t size = file[at++];
        if (size == 0) {
            return true;
        }
        at += size;
    }
    return false;
}

} // namespace

bool ReadGifLayout(const std::vector<uint8_t>& file, GifLayout& layout, std::string& error) {
    layout = {};
    if (file.size() < kScreenDescriptorEnd) {
        error = "the file ends inside its header";
        return false;
    }
    layout.screenWidth = file[6] | file[7] << 8;
    layout.screenHeight = file[8] | file[9] << 8;
    size_t at = kScreenDescriptorEnd + ColourTableBytes(file[10]);
    while (at < file.size()) {
        const uint8_t block = file[at++];
        if (block == 0x3B) {
            break;
        }
        if (block == 0x21) {
            at++; // the extension's label
            if (!SkipSubBlocks(file, at)) {
                error = "the file ends inside an extension block";
                return false;
            }
        } else if (block == 0x2C) {
            if (at + kImageDescriptorSize + 1 > file.size()) {
                error = "the file ends inside an image descriptor";
                return false;
            }
            at += kImageDescriptorSize + ColourTableBytes(file[at + 8]);
            at++; // the image stream's minimum code size
            if (!SkipSubBlocks(file, at)) {
                error = "the file ends inside an image's data";
                return false;
            }
            layout.frameCount++;
        } else {
            error = "unknown block";
            return false;
        }
    }
    if (at > file.size()) {
        error = "the file ends inside its colour table";
        return false;
    }
    return true;
}

} // namespace QZ64
