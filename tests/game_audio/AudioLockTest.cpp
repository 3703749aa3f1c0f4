// The audio lock, the main-loop heartbeat, the volume settings and the overlay id.
#include "Audio/AudioLock.h"
#include "Audio/AudioClock.h"
#include "Audio/AudioVolume.h"
#include "InitRegistry.h"
#include "core1/overlayid.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace audio_lock_test {

namespace {

// Whether another thread can take the mutex now.
bool FreeForOthers(std::recursive_mutex& mutex) {
    // The caller may own the recursive mutex, and its own try_lock would then succeed, so the
    // question is put from a second thread, which gives a taken mutex straight back.
    bool taken = false;
    std::thread other([&] {
        taken = mutex.try_lock();
        if (taken) {
            mutex.unlock();
        }
    });
    other.join();
    return taken;
}

TEST(AudioLock, MaskCountsNestedTakesAndOnlyTheLastGiveBackFreesTheMutex) {
    AudioLockCore<std::recursive_mutex> lock;
    // Each take's answer is what the caller hands back later: 0 for the outer one, which found
    // nothing held. Giving back inner leaves the outer take in force, and giving back outer brings
    // the depth to 0.
    const int32_t outer = lock.Mask(1);
    const int32_t inner = lock.Mask(1);
    EXPECT_EQ(outer, 0);
    EXPECT_EQ(lock.Depth(), 2);
    lock.Mask(inner);
    EXPECT_FALSE(FreeForOthers(lock.GetMutex()));
    lock.Mask(outer);
    EXPECT_EQ(lock.Depth(), 0);
    EXPECT_TRUE(FreeForOthers(lock.GetMutex()));
}

TEST(AudioLock, AGiveBackWithoutATakeLeavesTheMutexAlone) {
    AudioLockCore<std::recursive_mutex> lock;
    lock.Lock();
    // The hold above came from Lock and not from a Mask take, so this Mask(0) has nothing to undo.
    // If it unlocked the mutex, it would drop that hold and the other thread could get in.
    lock.Mask(0);
    EXPECT_FALSE(FreeForOthers(lock.GetMutex()));
    lock.Unlock();
    EXPECT_TRUE(FreeForOthers(lock.GetMutex()));
}

TEST(AudioLock, ThePlainFunctionsShareOneRecursiveLock) {
    AudioLock_Lock();
    const int32_t mask = AudioLock_Mask(1);
    AudioLock_Mask(mask);
    AudioLock_Unlock();
    bool taken = false;
    // A hold left over from the calls above would show here as a hang in join, since
    // AudioLock_Lock waits, and not as a failed expectation.
    std::thread other([&] {
        AudioLock_Lock();
        taken = true;
        AudioLock_Unlock();
    });
    other.join();
    EXPECT_TRUE(taken);
}

// A mutex whose lock fails as the standard one does at its recursion limit.
struct FailingMutex {
    void lock() { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }
    void unlock() { unlocks++; }
    int unlocks = 0;
};

// The caller of a failing lock never reaches its shared update: the error reaches it
// and no count is left behind, so a later give-back unlocks nothing.
TEST(AudioLock, AFailingMutexIsAClearErrorThatStopsTheCallerAndIsNeverUnlocked) {
    qztest::LogCapture log;
    AudioLockCore<FailingMutex> lock;
    bool updated = false;
    const auto update = [&] {
        const int32_t mask = lock.Mask(1);
        updated = true;
        lock.Mask(mask);
    };
    EXPECT_THROW(update(), std::system_error);
    EXPECT_FALSE(updated);
    EXPECT_EQ(lock.Depth(), 0);
    // The depth is still 0, so this give-back must not call unlock; the count read below, after
    // the failed Lock too, proves it.
    lock.Mask(0);
    EXPECT_THROW(lock.Lock(), std::system_error);
    EXPECT_EQ(lock.GetMutex().unlocks, 0);
    EXPECT_TRUE(log.Contains("[Audio] the audio lock failed"));
}

TEST(AudioHeartbeat, PassesOnlyOnceMoreThanAHundredMillisecondsWentBySinceTheLastTurn) {
    auto clock = std::make_shared<qztest::ManualClock>();
    AudioHeartbeat heartbeat(clock);
    // Before the first SetDeadline there is no turn to measure from, so even 500 ms do not count
    // as passed. The clock steps are nanoseconds: 100'000'000 is exactly 100 ms and still within
    // the limit, and one more millisecond goes over it.
    EXPECT_FALSE(heartbeat.DeadlinePassed());
    ASSERT_TRUE(clock->Advance(500'000'000, 0));
    EXPECT_FALSE(heartbeat.DeadlinePassed());
    heartbeat.SetDeadline();
    ASSERT_TRUE(clock->Advance(100'000'000, 0));
    EXPECT_FALSE(heartbeat.DeadlinePassed());
    ASSERT_TRUE(clock->Advance(1'000'000, 0));
    EXPECT_TRUE(heartbeat.DeadlinePassed());
    heartbeat.SetDeadline();
    EXPECT_FALSE(heartbeat.DeadlinePassed());
}

TEST(AudioVolume, FactorsArePercentOverAHundredAndFollowTheSettings) {
    qztest::ContextScope context;
    AudioVolume_Update();
    EXPECT_EQ(AudioVolume_GetMusic(), 1.0f);
    EXPECT_EQ(AudioVolume_GetSfx(), 1.0f);
    CVarSetInteger("gSettings.Volume.Music", 0);
    CVarSetInteger("gSettings.Volume.SFX", 50);
    // Running the music setting's entry is expected to bring in the new SFX value as well, 50 /
    // 100 = 0.5.
    InitRegistry::Run("gSettings.Volume.Music");
    EXPECT_EQ(AudioVolume_GetMusic(), 0.0f);
    EXPECT_EQ(AudioVolume_GetSfx(), 0.5f);
    CVarSetInteger("gSettings.Volume.SFX", 150);
    InitRegistry::Run("gSettings.Volume.SFX");
    EXPECT_EQ(AudioVolume_GetSfx(), 1.5f);
    CVarClear("gSettings.Volume.Music");
    CVarClear("gSettings.Volume.SFX");
    AudioVolume_Update();
    EXPECT_EQ(AudioVolume_GetMusic(), 1.0f);
}

TEST(OverlayId, KeepsAnIdUntilAnotherOrAResetAndNeverTakesZero) {
    overlay_reset();
    EXPECT_EQ(overlay_current_id(), 0);
    EXPECT_TRUE(overlay_set_current(4));
    EXPECT_FALSE(overlay_set_current(4));
    EXPECT_FALSE(overlay_set_current(0));
    EXPECT_EQ(overlay_current_id(), 4);
    EXPECT_TRUE(overlay_set_current(9));
    overlay_reset();
    EXPECT_EQ(overlay_current_id(), 0);
}

TEST(OverlayId, AppendedValuesGoToIncreasingSlotsAndStopAtTheListsEnd) {
    int32_t list[4] = { -1, -1, -1, -1 };
    EXPECT_TRUE(list_append_int(list, 4, 10));
    EXPECT_TRUE(list_append_int(list, 4, 11));
    EXPECT_TRUE(list_append_int(list, 4, 12));
    // The list of 4 has no slot left after index 3, and the refused value does not use up a slot:
    // 14 lands in slot 4 of the longer list. The position carries over from one list to the next,
    // so it does not come from the array passed in.
    EXPECT_FALSE(list_append_int(list, 4, 13));
    EXPECT_EQ(list[0], -1);
    EXPECT_EQ(list[1], 10);
    EXPECT_EQ(list[3], 12);
    int32_t longer[8] = {};
    EXPECT_TRUE(list_append_int(longer, 8, 14));
    EXPECT_EQ(longer[4], 14);
}

} // namespace

}  // namespace audio_lock_test
