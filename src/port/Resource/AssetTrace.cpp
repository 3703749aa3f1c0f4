#include "Resource/AssetTrace.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#ifdef _MSC_VER
#include <intrin.h>
#define QZ_RETURN_ADDRESS() _ReturnAddress()
#else
#define QZ_RETURN_ADDRESS() __builtin_return_address(0)
#endif

#include <mutex>
#include <unordered_set>

namespace {

constexpr int kMaxFrames = 32;
// Room for the frames inside the trace itself, which are skipped.
constexpr int kInnerFrames = 8;

// True the first time id is given.
bool FirstReport(uint32_t id) {
    static std::mutex mutex;
    static std::unordered_set<uint32_t> reported;
    std::lock_guard lock(mutex);
    return reported.insert(id).second;
}

// The stack from the frame that returns to from outwards (all of it when from is not
// on it), at most kMaxFrames.
std::vector<AssetTraceFrame> StackFrom(const void* from) {
    const std::vector<void*> addresses = AssetTrace_CaptureAddresses(kMaxFrames + kInnerFrames);
    size_t first = 0;
    while (first < addresses.size() && addresses[first] != from) {
        first++;
    }
    if (first == addresses.size()) {
        first = 0;
    }
    std::vector<AssetTraceFrame> frames;
    for (size_t i = first; i < addresses.size() && frames.size() < kMaxFrames; i++) {
        frames.push_back(AssetTrace_Symbolise(addresses[i]));
    }
    return frames;
}

} // namespace

std::string AssetTrace_FormatFrame(int index, const AssetTraceFrame& frame) {
    if (frame.symbol.empty()) {
        return fmt::format("    #{:02} 0x{:x}", index, frame.address);
    }
    if (frame.file.empty()) {
        return fmt::format("    #{:02} {}+0x{:x}", index, frame.symbol, frame.displacement);
    }
    return fmt::format("    #{:02} {}+0x{:x}  ({}:{})", index, frame.symbol, frame.displacement, frame.file,
                       frame.line);
}

void port_traceBadAssetId(uint32_t id) {
    // The trace starts at the caller, not here.
    const void* caller = QZ_RETURN_ADDRESS();
    if (!FirstReport(id)) {
        return;
    }
    const std::vector<AssetTraceFrame> frames = StackFrom(caller);
    SPDLOG_WARN("[AssetTrace] invalid asset id {} backtrace:", static_cast<int32_t>(id));
    for (size_t i = 0; i < frames.size(); i++) {
        SPDLOG_WARN("{}", AssetTrace_FormatFrame(static_cast<int>(i), frames[i]));
    }
    AssetTrace_BreakIfDebugged();
}
