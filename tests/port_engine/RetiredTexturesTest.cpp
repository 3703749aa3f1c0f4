// Retired texture memory: a block lives until the graphics task that was being built
// when it was retired has been presented, and is freed then.
#include "port/RetiredTextures.h"

#include "core1/graphics_thread.h"
#include "port/GfxTaskFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace retired_textures_test {

namespace {

// A block that notes when it is freed.
std::shared_ptr<const void> Block(bool& freed) {
    // The deleter below holds this flag by reference, so the caller's bool must outlive the last
    // owner of the block.
    freed = false;
    return std::shared_ptr<const void>(new int(0), [&freed](const void* block) {
        // Deleting through a void pointer is undefined, so the block gets its real type back
        // first.
        delete static_cast<const int*>(block);
        freed = true;
    });
}

// The game thread sends one more graphics task.
void SendTask(const void* displayList) {
    SchedTask task { SCHED_TASK_GFX, SCHED_FLAG_SWAP, displayList, displayList, nullptr, 0 };
    // The message is the task's address as an integer. Recording it moves NextSequence on by one,
    // which separates blocks retired before the send from those retired after it.
    GfxTaskPresenter::Process().Record(static_cast<OSMesg>(reinterpret_cast<uintptr_t>(&task)), true);
}

// The list of retired blocks is shared by the whole process. Presenting the highest possible
// number frees whatever is left, so each test starts from a count of 0 and no deleter keeps a
// reference to a flag of a finished test.
class RetiredTexturesTest : public testing::Test {
  protected:
    void SetUp() override { RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max()); }
    void TearDown() override { RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max()); }
};

TEST_F(RetiredTexturesTest, ABlockLivesUntilTheTaskBeingBuiltIsPresented) {
    // Sequence numbers carry on from test to test, so the test reads the current one instead of
    // assuming it. If it is 5, presenting 4 or 0 frees nothing and presenting 5 frees the block.
    const uint64_t building = GfxTaskPresenter::Process().NextSequence();
    bool freed = false;
    RetiredTextures_Keep(Block(freed), nullptr);
    EXPECT_EQ(RetiredTextures_Count(), 1u);
    EXPECT_EQ(RetiredTextures_TaskPresented(building - 1), 0u) << "an earlier task cannot free it";
    EXPECT_EQ(RetiredTextures_TaskPresented(0), 0u) << "nor a task without a number";
    EXPECT_FALSE(freed);
    EXPECT_EQ(RetiredTextures_TaskPresented(building), 1u);
    EXPECT_TRUE(freed);
    EXPECT_EQ(RetiredTextures_Count(), 0u);
}

TEST_F(RetiredTexturesTest, EachBlockWaitsForItsOwnTask) {
    const int list = 0;
    const uint64_t first = GfxTaskPresenter::Process().NextSequence();
    bool earlyFreed = false;
    bool lateFreed = false;
    RetiredTextures_Keep(Block(earlyFreed), &list);
    SendTask(&list);
    // With first = 5, the early block waits for task 5 and this one for task 6, since the send
    // came between them.
    RetiredTextures_Keep(Block(lateFreed), &list);
    EXPECT_EQ(RetiredTextures_TaskPresented(first), 1u);
    EXPECT_TRUE(earlyFreed);
    EXPECT_FALSE(lateFreed) << "retired while the next task was being built";
    EXPECT_EQ(RetiredTextures_TaskPresented(first + 1), 1u);
    EXPECT_TRUE(lateFreed);
}

TEST_F(RetiredTexturesTest, ARangeIsKeptLikeABlock) {
    const uint64_t building = GfxTaskPresenter::Process().NextSequence();
    bool freed = false;
    const int texels[4] = {};
    RetiredTextures_KeepRange(Block(freed), texels, sizeof(texels));
    // The range is a valid one here, so only the null block can be the reason that the count stays
    // at 1.
    RetiredTextures_KeepRange(nullptr, texels, sizeof(texels));
    EXPECT_EQ(RetiredTextures_Count(), 1u) << "a null block is ignored";
    EXPECT_EQ(RetiredTextures_TaskPresented(building - 1), 0u);
    EXPECT_FALSE(freed);
    EXPECT_EQ(RetiredTextures_TaskPresented(building), 1u);
    EXPECT_TRUE(freed);
}

} // namespace

}  // namespace retired_textures_test
