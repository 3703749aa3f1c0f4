// Feature switching: a feature's init function, run at start-up and again on each
// commit of its variable, leaves one registration of each listener that is on.
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "support/NullPortHooks.h"

#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace feature_switch_test {

namespace {

// Files three init functions while the program's statics are built, runs them through start-up and
// commits, and then counts the listeners that are left. sSlot links one run to the next:
// PortFeature_Switch keeps the listener's id there, or LISTENER_ID_NONE while it is off, so a
// repeated run can replace or remove its own registration. sRuns notes which init functions ran
// and in what order, and sListenerCalls how often the listener answered its id.
constexpr const char* kFeatureKey = "gTest.Feature.Switch";
constexpr int32_t kFeatureBehaviour = 14;

std::vector<std::string> sRuns;
int32_t sListenerCalls = 0;
ListenerID sSlot = LISTENER_ID_NONE;

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // The tests ask this id with a true default, so a false answer shows that the listener is on.
    if (args->behaviourId == kFeatureBehaviour) {
        sListenerCalls++;
        *args->result = false;
    }
}

// The usual shape: the listener follows its variable (default 1).
void SwitchedFeature_Init() {
    sRuns.push_back("feature");
    // The variable is read anew on each run, which is how a commit can turn the listener on or
    // off. An unset variable reads as 1, so the feature starts on.
    PortFeature_Switch(&sSlot, PortEventIds::VanillaBehavior, OnBehaviour, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kFeatureKey, 1) != 0, __FILE__, __LINE__);
}

// The list names the keys whose commit runs the function again. An empty list leaves start-up as
// the only occasion, and BOOT marks a function for the end of start-up.
RegisterInitFunc sFeature(SwitchedFeature_Init, { kFeatureKey });
RegisterInitFunc sStartupOnly([] { sRuns.push_back("startup-only"); }, {});
RegisterInitFunc sBoot([] { sRuns.push_back("boot"); }, { "BOOT" });

class FeatureSwitchTest : public qztest::NullPortHooksTest {
  protected:
    void SetUp() override {
        NullPortHooksTest::SetUp();
        // These statics keep their values between tests, and an id left in sSlot would belong to
        // an earlier test's registration.
        sRuns.clear();
        sListenerCalls = 0;
        sSlot = LISTENER_ID_NONE;
    }

    // The feature's own: the program's features filed theirs in the same registry.
    static size_t BehaviourListeners() { return qztest::PortListenerCount(PortEventIds::VanillaBehavior, OnBehaviour); }
};

TEST_F(FeatureSwitchTest, StartUpRunsEveryFunctionAndTheBootOnesLast) {
    PortFeature_RunStartup();
    // Only the three functions above write to sRuns, so other init functions in the registry do
    // not disturb this exact comparison.
    EXPECT_EQ(sRuns, (std::vector<std::string> { "feature", "startup-only", "boot" }));
    EXPECT_EQ(BehaviourListeners(), 1u) << "a feature whose default is on listens from the first start";
}

TEST_F(FeatureSwitchTest, StartUpSeesTheSettingsAsTheConfigurationWasRead) {
    // The configuration keeps variables under a CVars. prefix. Saving and loading brings the 0
    // into the variable before the init function reads it.
    mContext.Config()->SetInt(std::string("CVars.") + kFeatureKey, 0);
    mContext.Config()->Save();
    mContext.CVars()->Load();
    PortFeature_RunStartup();
    EXPECT_EQ(BehaviourListeners(), 0u);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(kFeatureBehaviour, 1));
}

TEST_F(FeatureSwitchTest, CommittingTwiceLeavesOneRegistration) {
    PortFeature_RunStartup();
    CVarSetInteger(kFeatureKey, 1);
    PortFeature_RunCommitted(kFeatureKey);
    PortFeature_RunCommitted(kFeatureKey);
    EXPECT_EQ(BehaviourListeners(), 1u);
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(kFeatureBehaviour, 1));
    // Start-up and two commits ran the switch three times. Had each run added a registration, this
    // single question would have counted 3 calls.
    EXPECT_EQ(sListenerCalls, 1);
}

TEST_F(FeatureSwitchTest, SwitchingOffRemovesTheListener) {
    PortFeature_RunStartup();
    CVarSetInteger(kFeatureKey, 0);
    PortFeature_RunCommitted(kFeatureKey);
    EXPECT_EQ(BehaviourListeners(), 0u);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(kFeatureBehaviour, 1)) << "the game's own behaviour stands";
    EXPECT_EQ(sSlot, LISTENER_ID_NONE);
}

TEST_F(FeatureSwitchTest, NoCommitRunsTheStartUpOnlyOrBootFunctions) {
    PortFeature_RunStartup();
    sRuns.clear();
    // Only the first key adds an entry. BOOT is a phase and not a variable, the asterisk is no
    // wildcard, and nothing is filed under the last key.
    for (const char* key : { kFeatureKey, "BOOT", "*", "gTest.Feature.NothingFiled" }) {
        PortFeature_RunCommitted(key);
    }
    EXPECT_EQ(sRuns, (std::vector<std::string> { "feature" }));
}

TEST_F(FeatureSwitchTest, ASwitchedListenerRunsBeforeOlderOnesOfItsPriority) {
    EventSystemRegisterListener(
        PortEventIds::VanillaBehavior, [](void* event) { *static_cast<VanillaBehaviorArgs*>(event)->result = true; },
        EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    // The feature's listener is first registered here, after the one above. Newest runs first, so
    // its false is written before the older listener's true.
    PortFeature_RunCommitted(kFeatureKey);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(kFeatureBehaviour, 1)) << "the older listener has the last word";
}

TEST_F(FeatureSwitchTest, AnUnregisteredEventGetsNoListener) {
    ListenerID slot = LISTENER_ID_NONE;
    // The switch is asked to turn on, yet the slot stays empty because there is no event to listen
    // to.
    PortFeature_Switch(&slot, EVENT_ID_NONE, OnBehaviour, EVENT_PRIORITY_NORMAL, true, __FILE__, __LINE__);
    EXPECT_EQ(slot, LISTENER_ID_NONE);
}

} // namespace

}  // namespace feature_switch_test
