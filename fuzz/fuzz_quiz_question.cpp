// Quiz question assets as mods and language packs may carry them: the input holds the
// language slot and the three options asked for, then the asset, copied into a buffer
// of exactly its size. Every line read must lie inside the asset and end there.
// fuzz-links: qzgame quillon_bridge
#include "FuzzInput.h"

#include "core2/quiz/questionasset.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const int32_t slot = in.Take<uint8_t>();
    const int32_t right = in.Take<uint8_t>();
    const int32_t wrongA = in.Take<uint8_t>();
    const int32_t wrongB = in.Take<uint8_t>();
    const std::vector<uint8_t> rest = in.Rest();
    auto* asset = new uint8_t[rest.size()];
    std::copy(rest.begin(), rest.end(), asset);
    QuizQuestionLines lines;
    if (quiz_asset_read_lines(asset, rest.size(), slot, right, wrongA, wrongB, &lines)) {
        for (int32_t role = 0; role < QUIZ_ROLES; role++) {
            if (lines.count[role] > QUIZ_ROLE_LINES) {
                std::abort();
            }
            for (int32_t n = 0; n < lines.count[role]; n++) {
                const auto* text = reinterpret_cast<const uint8_t*>(lines.lines[role][n]);
                if (text < asset || text >= asset + rest.size() ||
                    std::strlen(lines.lines[role][n]) >= static_cast<size_t>(asset + rest.size() - text)) {
                    std::abort();
                }
            }
        }
    }
    delete[] asset;
    return 0;
}
