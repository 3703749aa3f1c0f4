#pragma once
// An interpreter installed as the process-wide one over the recording back-ends, and
// writers for the texture commands the tests run through it.
#include "support/DisplayListBuilder.h"
#include "support/RecordingGfxBackend.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Yarro {
class Texture;
}

namespace qztest {

namespace op {
constexpr uint8_t kSetTimgHash = 0x20;
constexpr uint8_t kSetTimgFb = 0x23;
constexpr uint8_t kSetTimgFilepath = 0x25;
constexpr uint8_t kInvalTexCache = 0x34;
constexpr uint8_t kRegBlendedTex = 0x3F;
constexpr uint8_t kSetTileSizeInterp = 0x45;
constexpr uint8_t kSetTargetInterpIndex = 0x46;
constexpr uint8_t kLoadBlockWide = 0x47;
constexpr uint8_t kSetTileSizeLerp = 0x4A;
constexpr uint8_t kLoadTlut = 0xF0;
constexpr uint8_t kSetTileSize = 0xF2;
constexpr uint8_t kLoadBlock = 0xF3;
constexpr uint8_t kLoadTile = 0xF4;
constexpr uint8_t kSetTile = 0xF5;
constexpr uint8_t kSetTimg = 0xFD;
} // namespace op

// A tile as G_SETTILE describes it.
struct TileSpec {
    uint8_t format = 0;
    uint8_t size = 2;
    uint32_t line = 0;
    uint32_t tmem = 0;
    uint8_t tile = 0;
    uint8_t palette = 0;
    uint8_t cmt = 0;
    uint8_t maskt = 0;
    uint8_t shiftt = 0;
    uint8_t cms = 0;
    uint8_t masks = 0;
    uint8_t shifts = 0;
};

// Texture command writers: fields go where the command layouts put them.
void SetTimg(DisplayList& list, uint8_t format, uint8_t size, uint32_t width, uint64_t address);
void SetTile(DisplayList& list, const TileSpec& tile);
// Coordinates in quarter texels.
void SetTileSize(DisplayList& list, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt);
void LoadBlock(DisplayList& list, uint8_t tile, uint32_t lrs);
void LoadTile(DisplayList& list, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt);
void LoadTlut(DisplayList& list, uint8_t tile, uint32_t count);

// A texture resource in memory: its image, sizes, flags and scales, and the path its
// init data names.
std::shared_ptr<Yarro::Texture> MakeTexture(const std::string& path, std::vector<uint8_t> image, uint16_t width,
                                            uint16_t height, uint32_t flags = 0, uint32_t type = 1,
                                            float lineScale = 1.0f, float rowScale = 1.0f);

class TextureTest : public testing::Test {
  protected:
    TextureTest();
    ~TextureTest() override;

    void Open();
    // Runs the commands, ended by G_ENDDL, under the Y3DEX2 dialect.
    void Run(DisplayList& list);
    // The uploads (UploadTexture and UploadTextureMipLevel) since the last call.
    std::vector<RecordedUpload> TakeUploads();
    // The ids (10 and above) of the G_SETFB probes the runs executed, in order.
    std::vector<int> Probes() const;

    Yarro::TileDescriptor& Tile(int index) { return interpreter->Qdp.Tiles[index]; }
    Yarro::TmemSlot& Slot(int index) { return interpreter->Qdp.TmemSlots[index]; }

    RecordingGfxBackend gfx;
    std::shared_ptr<Yarro::Interpreter> interpreter;
};

} // namespace qztest
