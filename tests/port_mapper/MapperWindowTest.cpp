// The gamepad mapper window under the headless GUI, with SDL virtual joysticks.
#include "MapperFixture.h"

#include "Controller/Mapper/MapperWindow.h"
#include "Controller/Mapper/MappingStrings.h"
#include "Controller/Mapper/UserMappingsFile.h"

#include "support/DeckFixtures.h"
#include "support/HeadlessGui.h"
#include "support/KilledWrites.h"
#include "support/LogCapture.h"
#include "support/TemporaryNames.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace mapper_window_test {

namespace {

using Mapper::Binding;
using Mapper::BindingKind;

// Drives the real window frame by frame on a clock of its own: the window reads mNow through the
// function it is given, and mNow moves only when a test adds to it. Time limits can therefore be
// tried to the millisecond, however long the frames really take.
class MapperWindowTest : public testing::Test {
  protected:
    MapperWindowTest() {
        // The deck's installation starts SDL's game controller subsystem.
        mShell.Context().Get()->InitControlDeck(std::make_shared<qztest::TestDeck>());
        // The pad needs the running subsystem, and the update that follows comes before a test can
        // move an axis, so every axis gets 0 as its rest value.
        mPad = std::make_unique<qztest::VirtualJoystick>();
        SDL_JoystickUpdate();
        mWindow = std::make_shared<Mapper::MapperWindow>([this] { return mNow; });
    }

    ~MapperWindowTest() override {
        // The window lets go of its joystick before the pad is detached, and both come before the
        // subsystem is quit. Tests that have already reset the pad are fine, as a second reset
        // does nothing.
        mWindow->CloseDevice();
        mPad.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Binds the shell with the window shown and runs its first frame.
    void Open() {
        mShell.Bind({ mWindow });
        mWindow->SetVisible(true);
        Step();
    }

    void Step() {
        // SDL is updated first, so that inputs set since the last step are seen by this very
        // frame.
        SDL_JoystickUpdate();
        mShell.Step();
    }

    // Steps frames until done holds: the user file loads on a thread of its own. False
    // when it still does not after many frames.
    bool StepUntil(const std::function<bool()>& done) {
        // With 5 ms of sleep after each miss, 2000 frames give the loading thread at least ten
        // real seconds. mNow stands still during the wait, so no time limit of the window runs out
        // because of it.
        for (int frame = 0; frame < 2000; frame++) {
            Step();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    bool Blocked() { return mShell.Context().Get()->GetControlDeck()->IsBlockingGameInput(); }

    static void WriteUserFile(const std::string& text) {
        std::ofstream(Mapper::GetUserMappingsPath(), std::ios::binary) << text;
    }

    // Builds a line in SDL's mapping form: GUID, name, then the bindings. The name differs from
    // the pad's own, so a test can tell whether the window took its name from the file or from the
    // device.
    std::string PadLine(const std::string& body) const {
        return Mapper::NormalizeGuid(mPad->GuidText()) + ",Saved Name," + body;
    }

    qztest::HeadlessShell mShell;
    std::unique_ptr<qztest::VirtualJoystick> mPad;
    std::shared_ptr<Mapper::MapperWindow> mWindow;
    uint32_t mNow = 1000;
};

TEST_F(MapperWindowTest, ListsTheJoystickAndOpensItUnmapped) {
    Open();
    ASSERT_EQ(mWindow->Devices().size(), 1u);
    const Mapper::DeviceEntry& entry = mWindow->Devices()[0];
    EXPECT_EQ(entry.name, "Mapper Test Pad");
    EXPECT_EQ(entry.guidText, mPad->GuidText());
    EXPECT_FALSE(entry.hasSdlMapping);
    EXPECT_FALSE(entry.hasUserMapping);
    // The only joystick is selected and opened without any choice by the user.
    EXPECT_EQ(mWindow->Selected(), 0);
    EXPECT_NE(mWindow->Joystick(), nullptr);
    EXPECT_EQ(mWindow->ControllerName(), "Mapper Test Pad");
    EXPECT_EQ(mWindow->Bindings(), Mapper::BindingTable {});
}

TEST_F(MapperWindowTest, AButtonHeldAtTheStartIsNotTakenUntilPressedAgain) {
    Open();
    mPad->SetButton(4, true);
    // This step makes the press old before the walk starts: the capture has to see a button go
    // down, not merely find it down.
    Step();
    mWindow->StartCapture(Mapper::kMapAllSteps);
    Step();
    EXPECT_EQ(mWindow->Capture().bindings[0], Binding {});

    mPad->SetButton(4, false);
    Step();
    mPad->SetButton(4, true);
    Step();
    EXPECT_EQ(mWindow->Capture().bindings[0], (Binding { BindingKind::BUTTON, 4, 0, 0, true }));
    EXPECT_EQ(mWindow->Capture().currentStep, 0);

    // The walk moves on 100 ms after the binding was complete.
    mNow += 99;
    Step();
    EXPECT_EQ(mWindow->Capture().currentStep, 0);
    // The binding was complete at 1000, so the frame at 1099 still waits and the one at 1100 moves
    // on: the limit itself counts as reached.
    mNow += 1;
    Step();
    EXPECT_EQ(mWindow->Capture().currentStep, 1);
}

TEST_F(MapperWindowTest, AStickLetGoMovesTheWalkOnAndSpaceSkips) {
    Open();
    mWindow->StartCapture({ 22, 23, 24 });
    mPad->SetAxis(0, 30000);
    Step();
    EXPECT_FALSE(mWindow->Capture().bindings[22].complete);
    // A held stick leaves its binding incomplete, and the wait starts at completion, so even 500
    // ms do not move the walk.
    mNow += 500;
    Step();
    EXPECT_EQ(mWindow->Capture().currentStep, 0);

    mPad->SetAxis(0, 0);
    Step();
    EXPECT_TRUE(mWindow->Capture().bindings[22].complete);
    mNow += 100;
    Step();
    EXPECT_EQ(mWindow->Capture().currentStep, 1);

    // Skipping takes effect in the same frame, with no 100 ms wait, and leaves slot 23 empty while
    // slot 22 keeps what it caught.
    mShell.Press(SDL_SCANCODE_SPACE);
    Step();
    EXPECT_EQ(mWindow->Capture().currentStep, 2);
    EXPECT_EQ(mWindow->Capture().bindings[22].kind, BindingKind::AXIS);
    EXPECT_EQ(mWindow->Capture().bindings[23], Binding {});

    // A frame with the key up, so that the next press is a new one.
    Step();
    mShell.Press(SDL_SCANCODE_SPACE);
    Step();
    EXPECT_FALSE(mWindow->Capture().capturing);
    EXPECT_EQ(mWindow->Status(), "Mapping captured. Check the diagram, then Save Mapping.");
    // The end of the walk, even one reached by a skip, hands the captured table to the window's
    // own bindings, where it waits as an unsaved change.
    EXPECT_EQ(mWindow->Bindings()[22], (Binding { BindingKind::AXIS, 0, 0, Mapper::kAxisMax, true }));
    EXPECT_TRUE(mWindow->HasUnsavedChanges());
}

TEST_F(MapperWindowTest, EscapeLeavesTheBindingsAsTheyWereAndInputReturnsTwentyFramesLater) {
    // Written before the window opens, so the first frame already finds a saved mapping for the
    // pad.
    WriteUserFile(PadLine("a:b1,b:b2,leftx:a0,"));
    Open();
    const Mapper::BindingTable before = mWindow->Bindings();
    ASSERT_EQ(before[0], (Binding { BindingKind::BUTTON, 1, 0, 0, true }));
    EXPECT_EQ(mWindow->ControllerName(), "Saved Name");
    EXPECT_FALSE(Blocked());

    mWindow->StartCapture(Mapper::kMapAllSteps);
    // Blocking starts with the call itself, before another frame runs.
    EXPECT_TRUE(Blocked());
    mPad->SetButton(7, true);
    Step();
    EXPECT_EQ(mWindow->Capture().bindings[0].index, 7);

    mShell.Press(SDL_SCANCODE_ESCAPE);
    Step();
    EXPECT_FALSE(mWindow->Capture().capturing);
    // The walk writes to the capture's own table, so the button 7 it caught for slot 0 never
    // reached the window's bindings.
    EXPECT_EQ(mWindow->Bindings(), before);
    EXPECT_FALSE(mWindow->HasUnsavedChanges());
    EXPECT_EQ(mWindow->Status(), "Mapping cancelled; nothing was changed.");

    // Counted from the frame that took Escape, the next 19 frames still block and the twentieth
    // releases the input.
    for (int frame = 1; frame < 20; frame++) {
        Step();
        EXPECT_TRUE(Blocked()) << frame;
    }
    Step();
    EXPECT_FALSE(Blocked());
}

TEST_F(MapperWindowTest, SavingWritesTheLineAndSavingNothingRemovesIt) {
    Open();
    mWindow->StartCapture({ 0 });
    mPad->SetButton(2, true);
    Step();
    // A walk of one step ends when its binding has been complete for 100 ms, and that is what
    // makes the change pending.
    mNow += 100;
    Step();
    ASSERT_TRUE(mWindow->HasUnsavedChanges());
    // Commas separate the fields of a mapping line, so one inside a name would break it. It is
    // saved as a space, which together with the space already there gives the two spaces looked
    // for below.
    mWindow->SetControllerName("My, Pad");

    mWindow->SaveMapping();
    EXPECT_EQ(mWindow->Status(), "Saved to usergamepadmappings.txt.");
    EXPECT_FALSE(mWindow->HasUnsavedChanges());
    const std::string line = Mapper::FindUserMappingLine(mPad->GuidText());
    EXPECT_NE(line.find(",My  Pad,"), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with(",a:b2,")) << line;
    ASSERT_EQ(mWindow->Devices().size(), 1u);
    EXPECT_TRUE(mWindow->Devices()[0].hasUserMapping);
    EXPECT_TRUE(mWindow->Devices()[0].hasSdlMapping);

    // Saving an empty table takes the pad's line out of the file. SDL keeps the mapping it was
    // given earlier, as the status tells the user.
    mWindow->ClearAllBindings();
    mWindow->SaveMapping();
    EXPECT_EQ(mWindow->Status(),
              "Removed from usergamepadmappings.txt. SDL keeps the device registered until you restart.");
    EXPECT_EQ(Mapper::FindUserMappingLine(mPad->GuidText()), "");
    EXPECT_FALSE(mWindow->Devices()[0].hasUserMapping);

    // The line is already gone, so a second removal reports that there was nothing to remove.
    mWindow->DeleteSavedMapping();
    EXPECT_EQ(mWindow->Status(), "No saved mapping to remove.");
}

TEST_F(MapperWindowTest, TheFirstFrameLoadsTheUserFileIntoSdlWhileTheWindowIsHidden) {
    const std::string guid = Mapper::NormalizeGuid(mPad->GuidText());
    WriteUserFile(PadLine("a:b3,b:b2,platform:Linux,"));
    ASSERT_FALSE(SDL_IsGameController(0));
    // Bound but never made visible: the load must not depend on the window being drawn.
    mShell.Bind({ mWindow });
    EXPECT_TRUE(StepUntil([] { return SDL_IsGameController(0) == SDL_TRUE; }));
    EXPECT_FALSE(mWindow->IsVisible());
    // SDL returns a string that the caller owns, hence the SDL_free at the end.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("a:b3,"), std::string::npos) << mapping;
    SDL_free(mapping);
}

TEST_F(MapperWindowTest, AFileEditedByHandIsReloadedWithinASecondUnlessEditsArePending) {
    qztest::LogCapture log;
    // Counts finished loads by their log message, so the capture has to exist before the first
    // frame.
    const auto loads = [&] { return log.CountContaining(spdlog::level::info, "user gamepad mapping(s) from"); };
    WriteUserFile(PadLine("a:b1,"));
    Open();
    ASSERT_EQ(mWindow->Bindings()[0].index, 1);

    WriteUserFile(PadLine("a:b5,"));
    // The time is set ahead by hand because two writes in quick succession could otherwise carry
    // the same time stamp, and the change would go unnoticed. The later edit uses ten seconds to
    // differ from this one too.
    std::filesystem::last_write_time(Mapper::GetUserMappingsPath(),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    // 999 ms after the first look the file is not examined again; one more millisecond makes it
    // due.
    mNow += 999;
    Step();
    EXPECT_EQ(mWindow->Bindings()[0].index, 1);
    mNow += 1;
    EXPECT_TRUE(StepUntil([&] { return mWindow->Bindings()[0].index == 5; }));

    // Changing the name is enough to count as a pending edit.
    mWindow->SetControllerName("Pending");
    WriteUserFile(PadLine("a:b6,"));
    std::filesystem::last_write_time(Mapper::GetUserMappingsPath(),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
    mNow += 1000;
    // The first load came with the opening and the second with b5. Waiting for the third proves
    // that the file with b6 was really read, so the checks below show the edits being kept rather
    // than a load still under way.
    ASSERT_TRUE(StepUntil([&] { return loads() == 3; })) << "the file is loaded a third time";
    Step();
    EXPECT_EQ(mWindow->Bindings()[0].index, 5);
    EXPECT_EQ(mWindow->ControllerName(), "Pending");
}

TEST_F(MapperWindowTest, WithoutAPadAnOversizedFileIsReadOnceAndNotEveryFrame) {
    mPad.reset();
    SDL_JoystickUpdate();
    // One byte over the limit is enough for the file to be refused.
    WriteUserFile(std::string(Mapper::kMaxUserMappingsBytes + 1, '#'));
    qztest::LogCapture log;
    const auto refusals = [&] { return log.CountContaining(spdlog::level::err, "is not read"); };
    Open();
    // Once by the load into SDL, once for the device list.
    ASSERT_TRUE(StepUntil([&] { return refusals() == 2; }));
    // Thirty frames 600 ms apart cover 18 seconds of the window's clock, many times the one-second
    // interval, so a repeated read would show up as a third refusal.
    for (int frame = 0; frame < 30; frame++) {
        mNow += 600;
        Step();
    }
    EXPECT_EQ(refusals(), 2u);
    EXPECT_TRUE(mWindow->Devices().empty());
}

// A named pipe in place of the user's file: the window keeps drawing, reports it, and
// closing the window (as the program's shutdown does) waits on no reader.
TEST_F(MapperWindowTest, ANamedPipeInPlaceOfTheUserFileHoldsNothingUp) {
    const std::string path = Mapper::GetUserMappingsPath();
    // Opening a named pipe for reading normally blocks until a writer opens it, and no writer
    // comes here.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    qztest::LogCapture log;
    Open();
    for (int frame = 0; frame < 5; frame++) {
        mNow += 1000;
        Step();
    }
    EXPECT_GE(log.CountContaining(spdlog::level::err, "not a regular file"), 1u) << log.Text();
    // The fixture's end destroys the window: a reader still waiting on the pipe would hold it there.
    std::filesystem::remove(path);
}

TEST_F(MapperWindowTest, ExtraButtonsAreWalkedOnlyWhenIncludedAndKeepTheirBindingsOtherwise) {
    WriteUserFile(PadLine("a:b1,guide:b9,"));
    Open();
    // The guide button is slot 5, one of the extra buttons that the usual walk leaves out.
    ASSERT_EQ(mWindow->Bindings()[5].index, 9);
    mWindow->StartCapture(mWindow->MapAllSteps());
    // One press skips one of the 24 usual steps. The second frame runs with the key up, so that
    // the next press counts as a new one.
    for (int step = 0; step < 24; step++) {
        mShell.Press(SDL_SCANCODE_SPACE);
        Step();
        Step();
    }
    EXPECT_FALSE(mWindow->Capture().capturing);
    // A step clears its slot on entry, so skipping slot 0 loses the saved b1, while slot 5 was
    // never visited and keeps b9.
    EXPECT_EQ(mWindow->Bindings()[0], Binding {});
    EXPECT_EQ(mWindow->Bindings()[5], (Binding { BindingKind::BUTTON, 9, 0, 0, true }));

    mWindow->SetIncludeExtraButtons(true);
    const std::vector<int32_t> steps = mWindow->MapAllSteps();
    // The 24 usual steps come first and the 7 extra ones are appended, which makes 31.
    ASSERT_EQ(steps.size(), 31u);
    EXPECT_EQ(std::vector<int32_t>(steps.begin() + 24, steps.end()), Mapper::kExtraButtonSteps);
}

TEST_F(MapperWindowTest, HidingTheWindowEndsTheCaptureAndClosesTheDevice) {
    Open();
    mWindow->StartCapture(Mapper::kMapAllSteps);
    // Hiding is noticed at the next frame, which ends the walk and empties the device list as
    // well.
    mWindow->SetVisible(false);
    Step();
    EXPECT_FALSE(mWindow->Capture().capturing);
    EXPECT_EQ(mWindow->Joystick(), nullptr);
    EXPECT_TRUE(mWindow->Devices().empty());
    EXPECT_EQ(mWindow->Selected(), -1);

    // Showing the window again lists and opens the pad anew; the selection does not have to be
    // made by hand.
    mWindow->SetVisible(true);
    Step();
    EXPECT_NE(mWindow->Joystick(), nullptr);
}

TEST_F(MapperWindowTest, AnUnpluggedPadEndsTheCaptureAndLeavesNoDevice) {
    Open();
    mWindow->StartCapture(Mapper::kMapAllSteps);
    // The pad goes while the window still holds it open, in the middle of a walk.
    mPad.reset();
    Step();
    EXPECT_FALSE(mWindow->Capture().capturing);
    EXPECT_EQ(mWindow->Status(), "Device disconnected during mapping.");
    // The message outlives the frame that noticed the loss and is gone once the device list has
    // been refreshed.
    mNow += 500;
    Step();
    EXPECT_TRUE(mWindow->Devices().empty());
    EXPECT_EQ(mWindow->Joystick(), nullptr);
    EXPECT_EQ(mWindow->Status(), "");
}

// Opened on the smallest screen, the window fits it whole and its content scrolls.
TEST_F(MapperWindowTest, OnAScreenSmallerThanItsDefaultSizeTheWindowFitsAndScrolls) {
    mShell.Bind({ mWindow });
    mShell.Window().width = 640;
    mShell.Window().height = 480;
    mWindow->SetVisible(true);
    // Two frames, because ImGui works out the scroll range from the content size measured in the
    // frame before.
    Step();
    Step();
    const ImGuiWindow* window = ImGui::FindWindowByName("Gamepad Mapper");
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->Pos.x, 0.0f);
    EXPECT_GE(window->Pos.y, 0.0f);
    EXPECT_LE(window->Pos.x + window->Size.x, 640.0f);
    EXPECT_LE(window->Pos.y + window->Size.y, 480.0f);
    EXPECT_GT(window->ScrollMax.y, 0.0f) << "the pad and its buttons lie below the first screen";
}

} // namespace

namespace {

// The GUI library window whose name ends with the child name the mapper gave it.
ImGuiWindow* ChildOf(ImGuiWindow* parent, const std::string& childName) {
    // ImGui names a child window after its parent, a slash, the given name, an underscore and an
    // id. Windows of earlier frames stay in the list, so Active leaves out a child that is no
    // longer drawn. Null means that the parent has no such child now.
    for (ImGuiWindow* window : GImGui->Windows) {
        if (window->ParentWindow == parent &&
            std::string(window->Name).find("/" + childName + "_") != std::string::npos && window->Active) {
            return window;
        }
    }
    return nullptr;
}

// A window width and whether the diagram should need its own scrolling region there: at 420 and
// 700 it does not fit, at 1600 it does.
struct WidthCase {
    float width;
    bool scrolls;
};

class MapperWidthTest : public MapperWindowTest, public testing::WithParamInterface<WidthCase> {};

// Whatever the window's width, nothing reaches past its right edge: a diagram wider
// than the window scrolls sideways in a region of the window's width, and the action
// buttons go on a new line where they would not fit.
TEST_P(MapperWidthTest, NothingReachesPastTheWindowsRightEdge) {
    Open();
    // A screen that holds the widest window tried: a window is never larger than it.
    mShell.Window().width = 1920;
    mShell.Window().height = 1080;
    // Resizing by name works only on a window that exists, so it follows Open. Two frames then let
    // the layout and the scroll ranges settle at the new size.
    ImGui::SetWindowSize("Gamepad Mapper", ImVec2(GetParam().width, 1000.0f));
    Step();
    Step();
    ImGuiWindow* window = ImGui::FindWindowByName("Gamepad Mapper");
    ASSERT_NE(window, nullptr);
    const float right = window->ContentRegionRect.Max.x;
    // CursorMaxPos is the furthest point the items of the last frame reached; half a pixel is
    // allowed for rounding.
    EXPECT_LE(window->DC.CursorMaxPos.x, right + 0.5f) << "an item reaches past the edge";
    ImGuiWindow* diagram = ChildOf(window, "##mapperDiagram");
    // The scrolling region exists just where the diagram is too wide, so at 1600 finding none is
    // the expected result.
    ASSERT_EQ(diagram != nullptr, GetParam().scrolls);
    if (diagram != nullptr) {
        EXPECT_LE(diagram->Pos.x + diagram->Size.x, right + 0.5f);
        EXPECT_GT(diagram->ScrollMax.x, 0.0f);
        EXPECT_TRUE(diagram->ScrollbarX);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, MapperWidthTest,
                         testing::Values(WidthCase { 420.0f, true }, WidthCase { 700.0f, true },
                                         WidthCase { 1600.0f, false }),
                         [](const testing::TestParamInfo<WidthCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // float is cut to a whole number such as 420. Two widths with the
                             // same whole part would clash.
                             return std::to_string(static_cast<int>(info.param.width));
                         });

// Saves of the mappings killed before their move, sixteen times, hold every temporary
// name: a save then fails. The mapper's start removes them, and the next save succeeds.
TEST_F(MapperWindowTest, SavesSucceedOnceTheWindowsStartRemovedSixteenKilledSavesLeftovers) {
    const std::string line = PadLine("a:b0,platform:Linux,");
    // Each killed save leaves its temporary file behind, so kill 1 occupies the first name, kill 2
    // the next, until none is free.
    for (int kill = 1; kill <= qztest::kTemporaryNameCount; kill++) {
        ASSERT_TRUE(qztest::WriteKilledBeforeItsMove([&] { Mapper::WriteUserMappingLines({ line }); })) << kill;
        ASSERT_TRUE(std::filesystem::exists(qztest::TemporaryName(Mapper::GetUserMappingsPath(), kill))) << kill;
    }
    {
        qztest::LogCapture log;
        // With every name taken the save reports failure, and the log has to give the cause.
        EXPECT_FALSE(Mapper::SaveUserMapping(line));
        EXPECT_TRUE(log.Contains("File exists")) << log.Text();
    }
    Open();
    for (int index = 1; index <= qztest::kTemporaryNameCount; index++) {
        EXPECT_FALSE(std::filesystem::exists(qztest::TemporaryName(Mapper::GetUserMappingsPath(), index))) << index;
    }
    EXPECT_TRUE(Mapper::SaveUserMapping(line));
    // The whole line comes back unchanged, so the save that succeeded also wrote the right
    // content.
    EXPECT_EQ(Mapper::FindUserMappingLine(mPad->GuidText()), line);
}

} // namespace

}  // namespace mapper_window_test
