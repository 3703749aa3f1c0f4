// Menu actions: one that throws is logged and the settings it wrote are put back, in
// memory and in the configuration file; one that returns keeps what it wrote.
#include "port/UI/GuiAction.h"

#include "corran/config/Config.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gui_action_test {

namespace {

class GuiActionTest : public qztest::ContextTest {
  protected:
    // Reads the configuration instead of the variables in memory; -1 stands for a key that is not
    // there.
    int32_t SavedValue(const char* key) { return mContext.Config()->GetInt(key, -1); }
};

TEST_F(GuiActionTest, AnActionThatThrowsIsLoggedAndItsSettingsPutBack) {
    CVarSetInteger("gA.Kept", 1);
    // Saved before the action runs, so that both memory and the configuration hold a 1 to go back
    // to.
    CVarSave();
    // A standard exception is logged with its own message, while any other thrown type, here an
    // int, gets a fixed text.
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* reason;
    } cases[] = {
        { "std", [] { throw std::runtime_error("type_error.312"); }, "type_error.312" },
        { "other", [] { throw 7; }, "an unknown error" },
    };
    for (const auto& entry : cases) {
        qztest::LogCapture log;
        const bool ran = QuorvaneGui::RunGuiAction("Applying a preset", [&] {
            CVarSetInteger("gA.Kept", 2);
            CVarSetInteger("gA.New", 5);
            // The action saves before it throws, so the new values are already in the
            // configuration and putting back memory alone would not pass.
            CVarSave();
            entry.fail();
        });
        EXPECT_FALSE(ran) << entry.name;
        EXPECT_TRUE(log.Has(spdlog::level::err, std::string("[Menu] Applying a preset failed: ") + entry.reason +
                                                    "; the settings are left as they were"))
            << log.Text();
        EXPECT_EQ(CVarGetInteger("gA.Kept", 0), 1) << entry.name;
        // This key did not exist before the action, so it has to be gone again: the -1 is the
        // default passed in.
        EXPECT_EQ(CVarGetInteger("gA.New", -1), -1) << entry.name;
        EXPECT_EQ(SavedValue("CVars.gA.Kept"), 1) << entry.name;
        EXPECT_EQ(SavedValue("CVars.gA.New"), -1) << entry.name;
    }
}

TEST_F(GuiActionTest, AnActionThatReturnsKeepsWhatItWrote) {
    EXPECT_TRUE(QuorvaneGui::RunGuiAction("Saving", [] {
        CVarSetInteger("gA.Kept", 9);
        CVarSave();
    }));
    EXPECT_EQ(CVarGetInteger("gA.Kept", 0), 9);
    // The value must survive in the configuration as well as in memory once the action returns.
    EXPECT_EQ(SavedValue("CVars.gA.Kept"), 9);
}

// With no settings saved yet, a failed action leaves none behind.
TEST_F(GuiActionTest, AFailedActionOnAnEmptyConfigurationLeavesNoSettings) {
    EXPECT_FALSE(QuorvaneGui::RunGuiAction("First", [] {
        CVarSetInteger("gA.New", 5);
        CVarSave();
        throw std::logic_error("x");
    }));
    EXPECT_EQ(CVarGetInteger("gA.New", -1), -1);
    // The whole group must be missing, not merely empty, as it was before the action saved.
    EXPECT_FALSE(mContext.Config()->GetJsonRoot().contains("CVars"));
}

} // namespace

}  // namespace gui_action_test
