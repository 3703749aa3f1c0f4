// Pad scripts: any bytes as a script file given with "--script", loaded and parsed
// as text; a script it makes is played for a bounded number of frames, the game's map
// changing every frame so that "until map" steps end.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "Controller/PadScript.h"

#include <optional>
#include <string>

namespace {

constexpr int32_t kMaxFramesPlayed = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes("script.txt", data, size);
    std::string error;
    PadScript::Load("script.txt", error);
    std::optional<PadScript> script = PadScript::Parse(qzfuzz::Text(data, size), error);
    if (!script.has_value()) {
        return 0;
    }
    script->TotalFrames();
    OSContPad pad {};
    for (int32_t frame = 0; frame < kMaxFramesPlayed && script->Feed(pad, frame % 64); frame++) {
    }
    return 0;
}
