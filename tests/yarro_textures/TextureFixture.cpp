#include "TextureFixture.h"

#include "corran/resource/ResourceInitData.h"
#include "yarro/resource/type/Texture.h"

#include <cstring>

namespace qztest {

void SetTimg(DisplayList& list, uint8_t format, uint8_t size, uint32_t width, uint64_t address) {
    list.Op(op::kSetTimg, (format & 7u) << 21 | (size & 3u) << 19 | ((width - 1) & 0xFFF), address);
}

void SetTile(DisplayList& list, const TileSpec& t) {
    const uint32_t low = (t.format & 7u) << 21 | (t.size & 3u) << 19 | (t.line & 0x1FF) << 9 | (t.tmem & 0x1FF);
    const uint64_t w1 = (t.tile & 7u) << 24 | (t.palette & 15u) << 20 | (t.cmt & 3u) << 18 | (t.maskt & 15u) << 14 |
                        (t.shiftt & 15u) << 10 | (t.cms & 3u) << 8 | (t.masks & 15u) << 4 | (t.shifts & 15u);
    list.Op(op::kSetTile, low, w1);
}

void SetTileSize(DisplayList& list, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt) {
    list.Op(op::kSetTileSize, (uls & 0xFFF) << 12 | (ult & 0xFFF),
            (tile & 7u) << 24 | (lrs & 0xFFF) << 12 | (lrt & 0xFFF));
}

void LoadBlock(DisplayList& list, uint8_t tile, uint32_t lrs) {
    list.Op(op::kLoadBlock, 0, (tile & 7u) << 24 | (lrs & 0xFFF) << 12);
}

void LoadTile(DisplayList& list, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt) {
    list.Op(op::kLoadTile, (uls & 0xFFF) << 12 | (ult & 0xFFF), (tile & 7u) << 24 | (lrs & 0xFFF) << 12 | (lrt & 0xFFF));
}

void LoadTlut(DisplayList& list, uint8_t tile, uint32_t count) {
    list.Op(op::kLoadTlut, 0, (tile & 7u) << 24 | ((count - 1) & 0x3FF) << 14);
}

std::shared_ptr<Yarro::Texture> MakeTexture(const std::string& path, std::vector<uint8_t> image, uint16_t width,
                                            uint16_t height, uint32_t flags, uint32_t type, float lineScale,
                                            float rowScale) {
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = path;
    auto texture = std::make_shared<Yarro::Texture>(initData);
    texture->Width = width;
    texture->Height = height;
    texture->Flags = flags;
    texture->Type = type;
    texture->LineScale = lineScale;
    texture->RowScale = rowScale;
    texture->ImageDataSize = static_cast<uint32_t>(image.size());
    texture->ImageData = new uint8_t[image.size()];
    std::memcpy(texture->ImageData, image.data(), image.size());
    return texture;
}

TextureTest::TextureTest() : interpreter(std::make_shared<Yarro::Interpreter>()) {
    Yarro::Interpreter::SetInstance(interpreter);
    Yarro::gfx_set_ucode(Yarro::kInitialUcode);
}

TextureTest::~TextureTest() {
    Yarro::Interpreter::SetInstance({});
    Yarro::gfx_set_ucode(Yarro::kInitialUcode);
}

void TextureTest::Open() {
    interpreter->Init(&gfx.window, &gfx.api, "Test", false, 640, 480, 0, 0);
    interpreter->GameViewport = { 0, 0, 640, 480 };
}

void TextureTest::Run(DisplayList& list) {
    list.End(Yarro::UCODE_Y3DEX2);
    Yarro::gfx_set_ucode(Yarro::UCODE_Y3DEX2);
    interpreter->StartFrame();
    interpreter->Run(list.Data(), nullptr);
}

std::vector<RecordedUpload> TextureTest::TakeUploads() {
    std::vector<RecordedUpload> uploads = std::move(gfx.api.uploads);
    gfx.api.uploads.clear();
    return uploads;
}

std::vector<int> TextureTest::Probes() const {
    return gfx.log.ProbeIds();
}

} // namespace qztest
