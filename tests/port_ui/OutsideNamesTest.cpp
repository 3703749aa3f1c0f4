// Names from outside on the screen: the log form, and an ID that no "###" inside the
// name can make equal to another name's.
#include "port/UI/OutsideNames.h"
#include "support/HeadlessGui.h"

#include <gtest/gtest.h>

namespace outside_names_test {

namespace {

TEST(OutsideNames, ANameIsShownOnOneLine) {
    EXPECT_EQ(QuorvaneGui::ShownName("mods/plain name.v2k"), "mods/plain name.v2k");
    EXPECT_EQ(QuorvaneGui::ShownName("a\n[error] b\x1b[2J%n%s\xFF"), "a\\n[error] b\\x1B[2J%n%s\\xFF");
}

TEST(OutsideNames, TheIdOfANameIsItsAloneWhateverItHolds) {
    qztest::HeadlessImGui gui;
    const auto idOf = [](const char* name) {
        QuorvaneGui::PushNameId(name);
        const ImGuiID id = ImGui::GetID("button");
        ImGui::PopID();
        return id;
    };
    gui.Frame([&] {
        ImGui::Begin("Probe");
        // "###" starts an ID afresh in a label; in a name it is just bytes.
        EXPECT_NE(idOf("a###row"), idOf("b###row"));
        EXPECT_NE(idOf("a##"), idOf("a"));
        EXPECT_EQ(idOf("a###row"), idOf("a###row"));
        ImGui::End();
    });
}

} // namespace

}  // namespace outside_names_test
