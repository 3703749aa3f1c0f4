// Console sprites as the ROM holds them, read and then written out for modders: the
// descriptor with a picture per frame or per chunk, and the layout-only file.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/SpriteFactory.h"
#include "factories/qz64/SpriteModding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto sprite = QZ64::ReadConsoleSprite(std::vector<uint8_t>(data, data + size));
    if (sprite == nullptr) {
        return 0;
    }
    QZ64::SpritePictureFiles files;
    QZ64::WriteSpriteYaml(*sprite, "assets/spr", files);
    QZ64::WriteSpriteLayoutYaml(*sprite, "assets/spr");
    return 0;
}
