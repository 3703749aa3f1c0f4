// The models that passed the model check, each remembered with a hold on its bytes so
// that a later model at the same address is never taken for a checked one, and the
// model fetch that applies the check.
#include "core2/model/modeladmit.h"

#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"

#include "port/ResourceHelpersState.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <climits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// Past this many remembered models, those whose resource only the verdict still
// holds are forgotten (the cache dropped them; a fetch of their id checks anew).
constexpr size_t kSweepAbove = 512;
// How many distinct unchecked models model_draw reports.
constexpr size_t kReportedLimit = 64;

struct Verdict {
    std::shared_ptr<const void> hold;
    bool passed;
};

// Read by test harnesses from other threads.
std::atomic<uint32_t> sUnadmitted = 0;

std::unordered_map<const void*, Verdict>& Verdicts() {
    static std::unordered_map<const void*, Verdict> verdicts;
    return verdicts;
}

void SweepReleased(std::unordered_map<const void*, Verdict>& verdicts) {
    if (verdicts.size() < kSweepAbove) {
        return;
    }
    std::erase_if(verdicts, [](const auto& entry) { return entry.second.hold.use_count() == 1; });
}

} // namespace

bool model_admit(int32_t assetId, void* model) {
    if (model == nullptr) {
        return false;
    }
    auto& verdicts = Verdicts();
    if (const auto known = verdicts.find(model); known != verdicts.end()) {
        return known->second.passed;
    }
    const auto id = static_cast<uint32_t>(assetId);
    std::shared_ptr<const void> hold = ResourceHelpers_HoldCachedAsset(id);
    const uint64_t size = ResourceHelpers_GetCachedAssetSize(id);
    if (hold.get() != model || size > static_cast<uint64_t>(INT32_MAX)) {
        spdlog::warn("Model asset {} is not the cached copy of its id; not drawn", assetId);
        return false;
    }
    const bool passed = model_layout_check(model, static_cast<int32_t>(size));
    if (!passed) {
        spdlog::warn("Model asset {} is refused by the model check and is not drawn", assetId);
    }
    SweepReleased(verdicts);
    verdicts.insert_or_assign(model, Verdict { std::move(hold), passed });
    return passed;
}

bool model_admitted(const void* model) {
    const auto& verdicts = Verdicts();
    const auto known = verdicts.find(model);
    if (known != verdicts.end() && known->second.passed) {
        return true;
    }
    sUnadmitted++;
    static std::unordered_set<const void*> reported;
    if (reported.size() < kReportedLimit && reported.insert(model).second) {
        spdlog::warn("A model that did not pass the model check is not drawn");
    }
    return false;
}

uint32_t model_unadmitted_count(void) {
    return sUnadmitted;
}

// Kept out of asset_fetch's file, so that a link-time wrap of asset_fetch reaches this
// call too.
void* asset_fetch_model(int32_t assetId) {
    void* model = asset_fetch(assetId);
    return model != nullptr && model_admit(assetId, model) ? model : nullptr;
}
