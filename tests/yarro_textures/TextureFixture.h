#pragma once
// An interpreter installed as the process-wide one over the recording back-ends, for
// the texture commands the tests run through it (writers in support/TextureCommands.h).
#include "support/DisplayListBuilder.h"
#include "support/RecordingGfxBackend.h"
#include "support/TextureCommands.h"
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
