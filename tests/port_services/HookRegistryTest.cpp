// Data attached to the game's objects, and the crosshair's fade.
#include "port/HookRegistry.h"
#include "port/CrosshairFade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hook_registry_test {

namespace {

TEST(HookRegistry, IsOneInstanceForEveryThread) {
    std::vector<HookRegistry*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); i++) {
        // Each thread writes to its own element, and the vector is not resized meanwhile, so no
        // lock is needed. The index is captured by value because the loop goes on changing it.
        threads.emplace_back([&seen, i] { seen[i] = &HookRegistry::Get(); });
    }
    // Joining makes the results visible to this thread. Destroying a thread that is still joinable
    // would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (HookRegistry* registry : seen) {
        EXPECT_EQ(registry, &HookRegistry::Get());
    }
}

TEST(HookRegistry, HandsOutIdsInTurn) {
    HookRegistry& registry = HookRegistry::Get();
    // The registry is shared by the whole process, so the first id may be any number and only the
    // steps after it are checked.
    const uint32_t first = registry.NextId();
    EXPECT_EQ(registry.NextId(), first + 1);
    EXPECT_EQ(registry.NextId(), first + 2);
}

TEST(HookRegistry, KeysAreTheObjectAndTheDataId) {
    HookRegistry& registry = HookRegistry::Get();
    int actorA = 0;
    int actorB = 0;
    // any_cast needs the exact stored type, hence the explicit std::string: a bare literal would
    // be stored as a const char pointer.
    registry.Set(&actorA, 1, std::string("a1"));
    registry.Set(&actorA, 2, 42);
    registry.Set(&actorB, 1, std::string("b1"));
    EXPECT_EQ(std::any_cast<std::string>(*registry.Find(&actorA, 1)), "a1");
    EXPECT_EQ(std::any_cast<int>(*registry.Find(&actorA, 2)), 42);
    EXPECT_EQ(std::any_cast<std::string>(*registry.Find(&actorB, 1)), "b1");
    EXPECT_EQ(registry.Find(&actorB, 2), nullptr);
    registry.Erase(&actorA, 1);
    EXPECT_EQ(registry.Find(&actorA, 1), nullptr);
    EXPECT_NE(registry.Find(&actorA, 2), nullptr);
    // Keys are addresses of local variables. Entries left behind could match an object of a later
    // test at the same address.
    registry.Clear();
}

TEST(HookRegistry, OwnsItsValuesUntilReplacedOrCleared) {
    HookRegistry& registry = HookRegistry::Get();
    int actor = 0;
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    // Weak pointers watch the values without keeping them alive. Moving the shared pointers in
    // leaves the registry as the only owner.
    const std::weak_ptr<int> firstWatch = first;
    const std::weak_ptr<int> secondWatch = second;
    registry.Set(&actor, 7, std::move(first));
    registry.Set(&actor, 7, std::move(second));
    EXPECT_TRUE(firstWatch.expired());
    EXPECT_FALSE(secondWatch.expired());
    registry.Clear();
    EXPECT_TRUE(secondWatch.expired());
    EXPECT_EQ(registry.Find(&actor, 7), nullptr);
}

// The level moves by one each step and stays between 0 and 5: seven requested frames reach 5 and
// hold it, six others lead back to 0. The fade is shared state, so the count needs to start at 0.
TEST(CrosshairFade, FadesInAndOutOverFiveFrames) {
    std::vector<int32_t> levels;
    for (int frame = 0; frame < 7; frame++) {
        Crosshair_ShowThisFrame();
        levels.push_back(Crosshair_StepFade());
    }
    for (int frame = 0; frame < 6; frame++) {
        levels.push_back(Crosshair_StepFade());
    }
    EXPECT_EQ(levels, (std::vector<int32_t> { 1, 2, 3, 4, 5, 5, 5, 4, 3, 2, 1, 0, 0 }));
}

// One step uses up the request, so the next one already fades out. This again starts from 0 and
// returns to it.
TEST(CrosshairFade, ARequestCountsForOneFrameOnly) {
    Crosshair_ShowThisFrame();
    EXPECT_EQ(Crosshair_StepFade(), 1);
    EXPECT_EQ(Crosshair_StepFade(), 0);
}

} // namespace

}  // namespace hook_registry_test
