#pragma once
// A game file in play for retention: an active save record, the fake game on normal
// play, every start-up init function run, and the collectible events heard.
#include "FixesFixture.h"
#include "RetentionFakes.h"

#include "core2/ch/bundle.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Retention/Retention.h"

#include <cstring>
#include <utility>
#include <vector>

namespace qztest {

class RetentionTest : public FixesTest {
  protected:
    void SetUp() override {
        FixesTest::SetUp();
        PortFeature_RunStartup();
        sCollected.clear();
        EventSystemRegisterListener(PortEventIds::OnCollectibleCollected, OnCollected, EVENT_PRIORITY_NORMAL,
                                    __FILE__, __LINE__);
        mGame.map = 40;
        Fakes().mapLevels = { { 40, 5 }, { 41, 5 }, { 42, 3 } };
    }

    static void Raise(EventID id, void* record) { EventSystemCallEvent(id, record, "test", 1, "test:1"); }

    void SetFileType(int32_t type) { std::memcpy(mFakes->Port() + RETENTION_FILE_TYPE, &type, sizeof type); }

    uint32_t ConsumableCount() {
        uint32_t count;
        std::memcpy(&count, mFakes->Port() + RETENTION_CONSUMABLE_COUNT, sizeof count);
        return count;
    }

    // The game's question for member of bundle (row) at point; the answer and the actor
    // handed back.
    static std::pair<bool, ActorRecord*> AskBundle(int32_t bundle, int32_t actorId, int32_t member, Vec3f point) {
        BundleRow row {};
        row.actorId = actorId;
        ActorRecord* out = nullptr;
        const bool answer = PortEnhancements_VanillaBehavior(42, 0, bundle, &row, member, &point, &out);
        return { answer, out };
    }

    static void OnCollected(void* event) {
        const auto* args = static_cast<const CollectibleCollectedArgs*>(event);
        sCollected.emplace_back(args->kind, args->id);
    }

    static inline std::vector<std::pair<int32_t, int32_t>> sCollected;
    RetentionFakesScope mFakes;
};

} // namespace qztest
