// Dialog texts as text banks from language packs, mods and romhacks may carry them:
// the input holds the request flags, the choice callback's answer, five requests'
// worth of queue flags and a section, copied into a buffer of exactly its size. The
// dialog opens the section, queues requests behind it and runs frame by frame with A
// and B pressed now and then, typing through its portrait boxes until it closes.
// fuzz-links: qzgame quillon_bridge
#include "GameFuzzing.h"

#include "core2/gc/dialog_internal.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/text_menus_hud.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kFrames = 4000;
constexpr int32_t kRequests = 5;
int32_t sAnswer = 0;

int32_t Answer(ActorMarker*, int32_t, int32_t) {
    return sAnswer;
}

void Ignore(ActorMarker*, int32_t, int8_t) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const auto flags = in.Take<uint8_t>();
    sAnswer = in.Take<int8_t>();
    const auto queued = in.Take<uint8_t>();
    const auto buttons = in.Take<uint8_t>();
    const std::vector<uint8_t> rest = in.Rest();
    auto* section = new uint8_t[std::max<size_t>(rest.size(), 1)];
    std::copy(rest.begin(), rest.end(), section);

    dialog_reset();
    DialogRequest request;
    request.textId = 1;
    request.flags = flags;
    request.onClose = Ignore;
    request.onEvent = Ignore;
    request.onChoice = Answer;
    dialog_open_section(section, rest.size(), request);
    for (int32_t k = 0; k < kRequests; k++) {
        dialog_start(2 + k, (queued >> k) & 1 ? DIALOG_QUEUE : DIALOG_PRIORITY, nullptr, nullptr, Ignore, Ignore);
    }
    for (int32_t frame = 0; frame < kFrames && dialog_current_id() == 1; frame++) {
        DialogInput input;
        input.a = (buttons & 0x0F) != 0 && frame % ((buttons & 0x0F) + 1) == 0 ? 1 : 0;
        input.b = (buttons >> 4) != 0 && frame % ((buttons >> 4) + 3) == 0 ? 1 : 0;
        dialog_frame_with(input);
    }
    dialog_map_unload();
    for (ZoomBox*& box : dialog_state_mut().box) {
        zoombox_free(box);
        box = nullptr;
    }
    delete[] section;
    return 0;
}
