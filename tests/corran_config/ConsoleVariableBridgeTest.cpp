/*
 * Drives the CVar functions against a live context and then without one. The fixture tests set,
 * copy, save and load variables through the free functions, while the last test is a plain TEST
 * that runs with no context instance and checks that the same calls fall back to their defaults.
 */
#include "libquillon/bridge/consolevariablebridge.h"

#include "support/ContextFixture.h"
#include "corran/Context.h"

#include <cstring>

namespace console_variable_bridge_test {

// Declared with C linkage so that a C source can define it; the enclosing namespace does not
// change the symbol it links to.
extern "C" int CallConsoleVariablesFromC(void);

namespace {

using ConsoleVariableBridgeTest = qztest::ContextTest;

TEST_F(ConsoleVariableBridgeTest, IntegerLifeCycle) {
    EXPECT_EQ(CVarGetInteger("gSettings.Never", 8), 8);
    CVarSetInteger("gSettings.Never", 3);
    EXPECT_EQ(CVarGetInteger("gSettings.Never", 8), 3);
    CVarClear("gSettings.Never");
    EXPECT_EQ(CVarGetInteger("gSettings.Never", 8), 8);
}

TEST_F(ConsoleVariableBridgeTest, GetStringAnswersTheDefaultPointerItself) {
    static const char kDefault[] = "default";
    // Both sides are char pointers, so EXPECT_EQ compares addresses: answering a copy of the text
    // would fail here.
    EXPECT_EQ(CVarGetString("gMissing", kDefault), kDefault);
    CVarSetString("gText", "value");
    EXPECT_STREQ(CVarGetString("gText", kDefault), "value");
}

TEST_F(ConsoleVariableBridgeTest, ColourAndRegistration) {
    CVarSetColor24("gRgb", { 7, 8, 9 });
    // The value was stored without an alpha, so the read fills in 255 and not the 0 of the
    // default.
    EXPECT_EQ(CVarGetColor("gRgb", { 0, 0, 0, 0 }).a, 255);
    CVarSetFloat("gF", 2.0f);
    // Registering keeps a value that is already there, so 5.0 is dropped and the copy below
    // carries 2.0.
    CVarRegisterFloat("gF", 5.0f);
    EXPECT_EQ(CVarGetFloat("gF", 0), 2.0f);
    CVarCopy("gF", "gG");
    EXPECT_EQ(CVarGetFloat("gG", 0), 2.0f);
}

TEST_F(ConsoleVariableBridgeTest, SaveThenLoadGivesEverythingBack) {
    CVarSetInteger("gA.Int", 1);
    CVarSetString("gA.Text", "x");
    CVarSetColor("gA.Colour", { 1, 2, 3, 4 });
    CVarSave();
    // This 2 is never saved. Without it, the expectation of 1 would hold even if the load did
    // nothing.
    CVarSetInteger("gA.Int", 2);
    CVarLoad();
    EXPECT_EQ(CVarGetInteger("gA.Int", 0), 1);
    EXPECT_STREQ(CVarGetString("gA.Text", ""), "x");
    EXPECT_EQ(CVarGetColor("gA.Colour", { 0, 0, 0, 0 }).b, 3);
    CVarClearBlock("gA");
    EXPECT_EQ(CVarGetInteger("gA.Int", 0), 0);
}

TEST_F(ConsoleVariableBridgeTest, CallableFromC) {
    EXPECT_EQ(CallConsoleVariablesFromC(), 42 + 4);
}

// Feature hooks may run before the context exists or after it has ended (a start-up
// function run again in a later test): reads answer their default, writes do nothing.
TEST(ConsoleVariableBridgeWithoutContextTest, ReadsAnswerTheirDefaultAndWritesChangeNothing) {
    // An ASSERT ends the test here if a context exists, since the expectations below would then
    // prove nothing.
    ASSERT_EQ(Corran::Context::GetInstance(), nullptr);
    static const char kDefault[] = "default";
    CVarSetInteger("gSettings.Lost", 3);
    CVarSetString("gSettings.LostText", "value");
    CVarRegisterFloat("gSettings.LostFloat", 2.0f);
    CVarClearBlock("gSettings");
    CVarSave();
    EXPECT_EQ(CVarGetInteger("gSettings.Lost", 8), 8);
    EXPECT_EQ(CVarGetString("gSettings.LostText", kDefault), kDefault);
    EXPECT_EQ(CVarGetFloat("gSettings.LostFloat", 1.5f), 1.5f);
    EXPECT_EQ(CVarGetColor24("gSettings.LostColour", { 1, 2, 3 }).g, 2);
}

} // namespace

}  // namespace console_variable_bridge_test
