// Sprite descriptors edited by a modder, with their pictures: the input is split at
// its first zero byte into the descriptor's text and the bytes every picture the
// descriptor names reads as (a PNG, a GIF or anything else).
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/SpriteModding.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* split = std::find(data, data + size, 0);
    const std::string text(data, split);
    const std::vector<uint8_t> picture(split == data + size ? split : split + 1, data + size);
    const QZ64::SpriteFileReader reader = [&](const std::string&, std::vector<uint8_t>& bytes) {
        bytes = picture;
        return true;
    };
    QZ64::SpriteData sprite;
    std::string error;
    QZ64::ReadSpriteYaml(text, reader, sprite, error);
    return 0;
}
