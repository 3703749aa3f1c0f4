// The stores a teammate fills are held to their caps: past a cap new entries are
// dropped and one warning is logged, the entries before it stay, and once the store is
// emptied (a save load, the held packets handed on) its next overflow warns again.
#include "TeamFixture.h"

#include <functional>

namespace qztest {
namespace store_limits_test {

namespace {

struct StoreCase {
    const char* name;
    size_t cap;
    std::function<void(int32_t)> add;
    // Whether entry n is held; null where the store cannot tell one entry from another.
    std::function<bool(int32_t)> holds;
    std::function<void()> empty;
};

class StoreLimitsTest : public TeamTest {
  protected:
    void SaveLoad() {
        MapLoadArgs load = { false, kMap, kMap, 0 };
        EventSystemCallEvent(PortEventIds::OnSaveLoad, &load, __FILE__, __LINE__, "StoreLimitsTest");
    }

    size_t Warnings(size_t cap) {
        return mLog.CountContaining(spdlog::level::warn,
                                    " are " + std::to_string(cap) + " already; further ones are dropped");
    }
};

TEST_F(StoreLimitsTest, EachStoreStopsAtItsCapWithOneWarningUntilEmptied) {
    // A map other than the player's: a spawned piece waits there for the visit.
    constexpr int32_t kFirstOtherMap = 10;
    const StoreCase cases[] = {
        { "broken objects", 4096, [](int32_t n) { BreakObject_RecordBreak(9, static_cast<float>(n), 0, 0); },
          [](int32_t n) { return BreakObject_IsBroken(kMap, 9, static_cast<float>(n), 0, 0); }, [&] { SaveLoad(); } },
        { "smashed huts", 1024, [](int32_t n) { HutSmash_OnSmash(n, 0, 0, 1); },
          [](int32_t n) { return HutSmash_GetState(n, 0, 0) == 1; }, [&] { SaveLoad(); } },
        { "egg tolls", 512, [](int32_t n) { EggToll_OnStageChange(kMap, n, 1); },
          [](int32_t n) { return EggToll_GetStage(kMap, n) == 1; }, [&] { SaveLoad(); } },
        { "puzzle counters", 256, [](int32_t n) { PuzzleStep_AddToCounter(n, 0, 1); },
          [](int32_t n) { return PuzzleStep_GetCounter(n) == 1; }, [&] { SaveLoad(); } },
        { "step hashes of one puzzle", 1024, [](int32_t n) { PuzzleStep_MarkStep(7, n, 0, 0); },
          [](int32_t n) { return PuzzleStep_IsStepDone(7, n, 0, 0); }, [&] { SaveLoad(); } },
        { "spawned pieces", 512,
          [&](int32_t n) {
              mClient->HandlePacket_PlinketSpawn({ { "plinketId", 1 + n % 100 },
                                                   { "map", kFirstOtherMap + n / 100 },
                                                   { "x", 0.0 },
                                                   { "y", 0.0 },
                                                   { "z", 0.0 } });
          },
          nullptr, [&] { SaveLoad(); } },
        { "packets held back for the team save", Kelsto::kMaxDeferredPackets,
          [&](int32_t n) {
              mClient->isAwaitingTeamState.store(true);
              {
                  std::lock_guard<std::mutex> lock(mClient->incomingMutex);
                  mClient->incomingPackets.push_back(
                      { { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 }, { "n", n } });
              }
              mClient->ProcessIncomingPacketQueue();
          },
          [&](int32_t n) {
              return static_cast<size_t>(n) < mClient->deferredPackets.size() &&
                     mClient->deferredPackets[static_cast<size_t>(n)]["n"] == n;
          },
          [&] {
              mClient->deferredPackets.clear();
              mClient->isAwaitingTeamState.store(false);
          } },
    };
    for (const StoreCase& c : cases) {
        const int32_t cap = static_cast<int32_t>(c.cap);
        for (int32_t n = 0; n < cap + 10; n++) {
            c.add(n);
        }
        EXPECT_EQ(Warnings(c.cap), 1u) << c.name;
        if (c.holds) {
            EXPECT_TRUE(c.holds(0)) << c.name;
            EXPECT_TRUE(c.holds(cap - 1)) << c.name;
            EXPECT_FALSE(c.holds(cap)) << c.name;
            EXPECT_FALSE(c.holds(cap + 9)) << c.name;
        }
        // What is held is still taken again without a warning.
        c.add(0);
        EXPECT_EQ(Warnings(c.cap), 1u) << c.name;

        c.empty();
        if (c.holds) {
            EXPECT_FALSE(c.holds(0)) << c.name;
        }
        for (int32_t n = 0; n <= cap; n++) {
            c.add(n);
        }
        EXPECT_EQ(Warnings(c.cap), 2u) << c.name;
        c.empty();
        mLog.Clear();
    }
}

} // namespace

}  // namespace store_limits_test
} // namespace qztest
