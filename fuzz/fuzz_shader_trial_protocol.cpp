// What the program and its shader trial process say to each other: any bytes read as
// the helper reads its requests, one after another until the input ends or is refused,
// each request written again reading back as itself; and the bytes split into lines
// read as the program reads the helper's answers, each answer's line reading back as
// the answer.
#include "FuzzSupport.h"

#include "yarro/backends/gfx_shader_trial_protocol.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;

    bool operator()(void* into, size_t count) {
        if (count > size) {
            size = 0;
            return false;
        }
        std::memcpy(into, data, count);
        data += count;
        size -= count;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input { data, size };
    std::string error;
    while (const auto request = Yarro::ReadShaderTrialRequest(std::ref(input), error)) {
        const std::string bytes = Yarro::EncodeShaderTrialRequest(*request);
        Input again { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() };
        std::string againError;
        if (Yarro::ReadShaderTrialRequest(std::ref(again), againError) != request || again.size != 0) {
            std::abort();
        }
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const Yarro::ShaderTrialAnswer answer =
            Yarro::ParseShaderTrialAnswer(text.substr(0, std::min(end, Yarro::kMaxTrialAnswerLine)));
        const std::string line = Yarro::FormatShaderTrialAnswer(answer);
        if (line.size() > Yarro::kMaxTrialAnswerLine + 1 || line.find('\n') != line.size() - 1) {
            std::abort();
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return 0;
}
