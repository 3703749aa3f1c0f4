// The themed widgets: rounding, wrapping, comboboxes and slider buttons, the widgets
// bound to console variables and their commit.
#include "support/ConfigWrites.h"
#include "support/HeadlessGui.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/window/gui/GuiWindow.h"
#include "port/Game.h"
#include "port/InitRegistry.h"
#include "port/UI/UIWidgets.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <unordered_map>

namespace widgets_test {

namespace {

// Draws the themed widgets without a screen, clicks at pixel positions worked out from their
// layout, and reads back the values, the item rectangles and the GUI library's window records.
// Widgets on plain variables run in WidgetFrames, one frame for each draw; those bound to console
// variables run in CVarWidgetTest, on a whole shell, because a commit is saved at the end of the
// frame and its functions wait in a queue for the game thread. A widget has to be drawn once
// before its place is known, and a click then takes two more frames. Draw functions therefore run
// several times in a test and gather their answers across frames.
TEST(ClampAndRoundFloat, RoundsToTheStepsDecimalsAndBoundsTheValue) {
    struct Case {
        float value;
        float step;
        float expected;
    };
    // A step sets the number of decimals, not a grid: with 0.05 the value 1.23456 becomes 1.23,
    // though the nearest multiple is 1.25. A half goes up, as 2.5 to 3. The last two cases lie
    // outside the bounds 0.5 to 10 used for all of them and land on the nearer one.
    const Case cases[] = {
        { 1.23456f, 0.05f, 1.23f },        { 1.23456789f, 0.000001f, 1.234568f }, { 1.4f, 1.0f, 1.0f },
        { 2.5f, 1.0f, 3.0f },              { 1.26f, 0.1f, 1.3f },                 { 1.2345f, 0.01f, 1.23f },
        { 1.23456f, 0.001f, 1.235f },      { 1.234567f, 0.0001f, 1.2346f },       { 1.234567f, 0.00001f, 1.23457f },
        { -3.0f, 0.05f, 0.5f },            { 11.0f, 0.05f, 10.0f },
    };
    for (const Case& c : cases) {
        float value = c.value;
        UIWidgets::ClampAndRoundFloat(&value, 0.5f, 10.0f, c.step);
        EXPECT_FLOAT_EQ(value, c.expected) << c.value << " step " << c.step;
    }
}

TEST(ThemeColors, TheTableHoldsTwentyTwoColoursAndRefusesOthers) {
    EXPECT_EQ(UIWidgets::ThemeColors().size(), 22u);
    const ImVec4 gray = UIWidgets::ThemeColors().at(ThemeColorId::Gray);
    EXPECT_FLOAT_EQ(gray.x, 0.45f);
    EXPECT_FLOAT_EQ(UIWidgets::ThemeColors().at(ThemeColorId::NoColor).w, 0.0f);
    qztest::HeadlessImGui gui;
    // 22 is refused as an id although the table has 22 entries, so the table's size is not itself
    // a usable id.
    gui.Frame([] { EXPECT_THROW(UIWidgets::PushStyleHeader(22), std::out_of_range); });
    // The lowest byte is red and the highest is alpha: 0x80402010 holds red 0x10 = 16, green 0x20
    // = 32, blue 0x40 = 64 and alpha 0x80 = 128.
    const ImVec4 color = UIWidgets::ColorFromU32(0x80402010);
    EXPECT_FLOAT_EQ(color.x, 16.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.w, 128.0f / 255.0f);
}

class WidgetFrames : public testing::Test {
  protected:
    // One frame inside a plain window at the top left.
    void Frame(const std::function<void()>& draw) {
        mGui.Frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f));
            ImGui::Begin("Widgets", nullptr, ImGuiWindowFlags_NoTitleBar);
            mStart = ImGui::GetCursorScreenPos();
            draw();
            // Has to be read before End, while the last item is still the one that draw made.
            mLast = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::End();
        });
    }

    // Clicks at position over two frames of draw.
    void Click(ImVec2 position, const std::function<void()>& draw) {
        // The position must come from an earlier frame, since the widget has to be under the mouse
        // when the button goes down. The release in the second frame is what completes the click.
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = position;
        io.MouseDown[0] = true;
        Frame(draw);
        io.MouseDown[0] = false;
        Frame(draw);
    }

    // Opens the combobox draw shows at the top and answers its list.
    ImGuiWindow* OpenCombo(const std::function<void()>& draw) {
        // The first frame finds the combobox, which must be the last item that draw makes, the
        // click opens it, and the last frame lays out its list. If the list is already open, the
        // click closes it instead and the answer is null.
        Frame(draw);
        Click(mLast.GetCenter(), draw);
        Frame(draw);
        // This is the GUI library's own name for a combobox list at the first level. The window is
        // reused and outlives its closing, so finding it is not enough and Active is asked too.
        ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
        return popup != nullptr && popup->Active ? popup : nullptr;
    }

    // Opens the combobox and clicks the row-th row of its list (rows 10 apart); false
    // when the list does not open.
    bool ChooseRow(size_t row, const std::function<void()>& draw) {
        ImGuiWindow* popup = OpenCombo(draw);
        if (popup == nullptr) {
            return false;
        }
        const float height = ImGui::GetFontSize();
        // Finds the middle of the row. With a 13 pixel font, rows are 23 pixels apart and row 2 is
        // centred 6.5 + 46 = 52.5 below the padding. Taking off the scroll keeps this right when
        // the list opens scrolled to its current entry.
        const float y = popup->InnerRect.Min.y + popup->WindowPadding.y + height * 0.5f +
                        static_cast<float>(row) * (height + 10.0f) - popup->Scroll.y;
        // Choosing a row also closes the list, which lets a test call this again for the next row.
        Click(ImVec2(popup->Pos.x + popup->Size.x * 0.5f, y), draw);
        return true;
    }

    qztest::HeadlessImGui mGui;
    // Where the first widget of the last frame's window begins; tests click a few pixels inside it
    // to hit a widget's left end.
    ImVec2 mStart;
    // The rectangle of the last item drawn. A draw function that makes several items leaves just
    // the last one here.
    ImRect mLast;
};

// Where the words of a label or a button stand: beside an item that leaves too little
// room, in a narrow button, or in a button narrower than its words.
TEST_F(WidgetFrames, LabelsKeepTheirWordsWholeWhereTheirRoomIsTooNarrow) {
    float line = 0.0f;
    struct Case {
        const char* name;
        std::function<void()> draw;
        // The most lines its text may take.
        float lines;
    };
    bool ticked = false;
    const Case cases[] = {
        // The room the checkbox's box leaves on its line holds no word: its label keeps
        // one line instead of a letter a line.
        { "a checkbox beside an item that leaves it less than a word",
          [&] {
              // Leaves 50 pixels of the line, less the spacing before the next item, for the
              // checkbox with its box and label.
              ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x - 50.0f, 1.0f));
              ImGui::SameLine();
              UIWidgets::Checkbox("Hide built-in presets", &ticked);
          },
          1.0f },
        // One word is never broken into letters, however narrow its button.
        { "a one-word button narrower than its word",
          [] {
              UIWidgets::ButtonOptions narrow;
              narrow.size = ImVec2(30.0f, 0.0f);
              UIWidgets::Button("Unbreakable", narrow);
          },
          1.0f },
        // Words of a button narrower than its label wrap between them.
        { "a button of words narrower than its label",
          [] {
              UIWidgets::ButtonOptions narrow;
              narrow.size = ImVec2(120.0f, 0.0f);
              UIWidgets::Button("Add Language Pack from ROM", narrow);
          },
          3.0f },
    };
    for (const Case& c : cases) {
        Frame([&] {
            line = ImGui::GetFontSize();
            c.draw();
        });
        const float height = mLast.GetHeight();
        const float padding = 2.0f * 8.0f;
        // Frame padding of 8 above and 8 below comes on top of the lines, and one pixel is allowed
        // for rounding. With a 13 pixel font, three lines may take 39 + 16 + 1 = 56.
        EXPECT_LE(height, c.lines * line + padding + 1.0f) << c.name;
        // The lower bound catches an item that collapsed or was not drawn, which the upper bound
        // alone would accept.
        EXPECT_GE(height, line) << c.name;
    }
}

// A button as wide as its label, where its line has less room than that, wraps its words
// in what is left and stays inside the window.
TEST_F(WidgetFrames, AButtonAsWideAsItsLabelWrapsInTheRoomItsLineLeaves) {
    UIWidgets::ButtonOptions natural;
    natural.size = ImVec2(0.0f, 0.0f);
    const auto draw = [&] {
        // Of the 600 pixel window, 440 are taken, so less than 160 remain for the button, narrower
        // than its label on one line.
        ImGui::Dummy(ImVec2(440.0f, 1.0f));
        ImGui::SameLine();
        UIWidgets::Button("Generate Romhack from ROM", natural);
    };
    float line = 0.0f;
    Frame(draw);
    Frame([&] {
        line = ImGui::GetFontSize();
        draw();
    });
    ImGuiWindow* window = ImGui::FindWindowByName("Widgets");
    ASSERT_NE(window, nullptr);
    EXPECT_LE(mLast.Max.x, window->WorkRect.Max.x + 1.0f);
    EXPECT_GT(mLast.GetHeight(), 2.0f * line) << "its words take more than a line";
}

TEST_F(WidgetFrames, ComboboxesLeaveOutEntriesOfOneCharacterOrNone) {
    int32_t value = 0;
    bool changed = false;
    UIWidgets::ComboboxOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    // The value is an index into this list, and entries that are left out still count: "Bb" is 1
    // and "Cc" is 3.
    const std::vector<const char*> entries = { "A", "Bb", "", "Cc" };
    // The widget stands before the "or". The other way round, a true changed would skip the call
    // and the widget would vanish from the following frames.
    const auto draw = [&] { changed = UIWidgets::ComboboxMap("Pick", &value, options, entries) || changed; };
    ImGuiWindow* popup = OpenCombo(draw);
    ASSERT_NE(popup, nullptr);
    const float row = ImGui::GetFontSize();
    EXPECT_FLOAT_EQ(popup->ContentSize.y, 2.0f * row + 10.0f) << "two rows, 10 apart";

    Click(ImVec2(popup->Pos.x + popup->Size.x * 0.5f, popup->InnerRect.Min.y + popup->WindowPadding.y + row * 0.5f),
          draw);
    EXPECT_TRUE(changed);
    EXPECT_EQ(value, 1) << "the first row is the first entry longer than one character";
}

TEST_F(WidgetFrames, AComboboxOfAMapListsItsEntriesByKey) {
    const std::vector<int32_t> keys = { 30, 3, 17, 0, 22, 9 };
    std::vector<std::string> texts;
    for (int32_t key : keys) {
        texts.push_back("Entry " + std::to_string(key));
    }
    std::unordered_map<int32_t, const char*> entries;
    // The pointers are taken in a second loop, once texts has its final size: a vector that grows
    // moves its strings, and pointers into short ones would be left dangling.
    for (size_t i = 0; i < keys.size(); i++) {
        entries[keys[i]] = texts[i].c_str();
    }
    std::vector<int32_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // No entry has the key -1, so even the first choice has to change the value.
    int32_t value = -1;
    UIWidgets::ComboboxOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    const auto draw = [&] { UIWidgets::Combobox("Pick", &value, options, entries); };
    // The row-th row of the open list holds the row-th key.
    for (size_t row = 0; row < sorted.size(); row++) {
        // An unordered map promises no order of its own, so this holds just because the widget
        // sorts the keys: row 0 must give 0 and row 1 must give 3.
        ASSERT_TRUE(ChooseRow(row, draw));
        EXPECT_EQ(value, sorted[row]) << "row " << row;
    }
}

TEST_F(WidgetFrames, AComboboxListsItsEntriesInTheOrderTheyWereAdded) {
    const UIWidgets::ComboValueMap entries = { { 30, "Thirty" }, { 3, "Three" }, { 17, "Seventeen" },
                                               { 3, "Again" },   { 0, "Zero" } };
    ASSERT_EQ(entries.size(), 4u) << "a value given twice keeps its first entry";
    EXPECT_STREQ(entries.at(3), "Three");
    int32_t value = -1;
    UIWidgets::ComboboxOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    const auto draw = [&] { UIWidgets::Combobox("Pick", &value, options, entries); };
    // Neither rising nor falling, so a list sorted by key could not pass. The second entry for 3
    // adds no row, which leaves 0 in row 3.
    const int32_t added[] = { 30, 3, 17, 0 };
    for (size_t row = 0; row < std::size(added); row++) {
        ASSERT_TRUE(ChooseRow(row, draw));
        EXPECT_EQ(value, added[row]) << "row " << row;
    }
}

// Entries may be names from outside: each is shown escaped on one line and known by
// its value, whatever "###" it holds.
TEST_F(WidgetFrames, AComboboxShowsForgedEntriesEscapedAndKeepsThemApart) {
    // Both names end in the same "###pack". As labels of the GUI library they would share one ID,
    // since "###" makes it from what follows.
    const UIWidgets::ComboValueMap entries = { { 4, "Fr\nench\x1b###pack" }, { 8, "German###pack" } };
    int32_t value = 4;
    UIWidgets::ComboboxOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    const auto draw = [&] { UIWidgets::Combobox("Pick", &value, options, entries); };
    const std::string shown = mGui.LoggedText(draw);
    EXPECT_NE(shown.find("Fr\\nench\\x1B"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    // The second row has to answer for itself: if its ID equalled the first row's, the click could
    // go to the wrong entry or be lost.
    ASSERT_TRUE(ChooseRow(1, draw));
    EXPECT_EQ(value, 8);
}

TEST_F(WidgetFrames, AComboboxShowsNamesHoldingDoubleHashesWhole) {
    const UIWidgets::ComboValueMap entries = { { 4, "left##right" }, { 8, "pack###id" } };
    int32_t value = 4;
    UIWidgets::ComboboxOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    const auto draw = [&] { UIWidgets::Combobox("Pick", &value, options, entries); };
    EXPECT_NE(mGui.LoggedText(draw).find("left##right"), std::string::npos);
    ASSERT_TRUE(ChooseRow(1, draw));
    EXPECT_EQ(value, 8);
    // After the choice the closed box shows the second name, so "###" is checked in the preview as
    // "##" was before.
    EXPECT_NE(mGui.LoggedText(draw).find("pack###id"), std::string::npos);
}

TEST_F(WidgetFrames, AComboboxListsNamesHoldingDoubleHashesWhole) {
    // What the open list draws, with nothing chosen: as much for names with hashes as
    // for names as long without.
    const auto listDrawn = [&](const UIWidgets::ComboValueMap& entries) {
        // No entry has the value 99, so no row is drawn as selected and the counts differ by the
        // text alone.
        int32_t value = 99;
        UIWidgets::ComboboxOptions options;
        options.labelPosition = UIWidgets::LabelPosition::None;
        const auto draw = [&] { UIWidgets::Combobox("Pick", &value, options, entries); };
        ImGuiWindow* list = OpenCombo(draw);
        // -1 stands for a list that did not open. The check that the first count is above 0 keeps
        // two failures from passing as equal.
        const int vertices = list != nullptr ? list->DrawList->VtxBuffer.Size : -1;
        // Clicking the box again closes the list, so that the next call's click opens one instead
        // of closing this.
        Click(mLast.GetCenter(), draw);
        return vertices;
    };
    // These names match the ones with hashes in length, and a drawn glyph takes four vertices. If
    // "left##right" were cut at its hashes, 7 glyphs would be missing and its list would be 28
    // vertices short.
    const int plain = listDrawn({ { 4, "leftXXright" }, { 8, "packXXXid" } });
    EXPECT_GT(plain, 0);
    EXPECT_EQ(listDrawn({ { 4, "left##right" }, { 8, "pack###id" } }), plain);
}

TEST_F(WidgetFrames, ChoosingTheCurrentEntryAnswersTrueAndWritesTheSameValue) {
    const UIWidgets::ComboValueMap entries = { { 4, "Four" }, { 8, "Eight" } };
    int32_t value = 4;
    int choices = 0;
    UIWidgets::ComboboxOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    // Counts the frames that answered true. The answer means that an entry was clicked, not that
    // the value changed, so a caller that cares must compare the values itself.
    const auto draw = [&] { choices += UIWidgets::Combobox("Pick", &value, options, entries) ? 1 : 0; };
    ImGuiWindow* popup = OpenCombo(draw);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(choices, 0) << "opening chooses nothing";
    Click(ImVec2(popup->Pos.x + popup->Size.x * 0.5f,
                 popup->InnerRect.Min.y + popup->WindowPadding.y + ImGui::GetFontSize() * 0.5f),
          draw);
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(value, 4);
}

TEST_F(WidgetFrames, AValueOutsideTheMapShowsAnEmptyPreviewAndIsLeftAsItIs) {
    UIWidgets::ComboValueMap entries = { { 1, "Lantern" }, { 2, "Q" } };
    UIWidgets::ComboboxOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    int vertices = 0;
    const auto verticesShownFor = [&](int32_t shown) {
        int32_t value = shown;
        bool changed = false;
        const auto draw = [&] {
            changed = UIWidgets::Combobox("Pick", &value, options, entries) || changed;
            // Read inside the frame, right after the combobox, so the count covers the window up
            // to this widget. Everything but the preview stays the same, so a larger count means
            // more visible text.
            vertices = ImGui::GetWindowDrawList()->VtxBuffer.Size;
        };
        Frame(draw);
        Frame(draw);
        EXPECT_FALSE(changed);
        EXPECT_EQ(value, shown) << "nothing is written until the player chooses";
        return vertices;
    };
    // An entry with an empty text gives the count that the unknown value is compared with.
    entries[3] = "";
    const int emptyPreview = verticesShownFor(3);
    EXPECT_EQ(verticesShownFor(99), emptyPreview) << "an unknown value previews as an empty text";
    EXPECT_GT(verticesShownFor(1), emptyPreview);
    EXPECT_GT(verticesShownFor(2), emptyPreview) << "a one-character text is still its value's preview";
    // The lookup of 99 must not add an entry, as indexing a map with a missing key would.
    EXPECT_EQ(entries.size(), 3u) << "the map is not changed";
}

TEST_F(WidgetFrames, AComboboxIsAsWideAsItsLongestTextNeeds) {
    struct Case {
        const char* name;
        UIWidgets::ComboValueMap entries;
        ImGuiComboFlags flags;
        const char* measured;
        bool arrow;
    };
    // The longest entry is the one with the most characters, not the most pixels, and the first
    // wins a tie: "WWW" and "iii" both have three. A tail hidden behind "##" counts when the entry
    // is picked, but just the visible "Tide" is measured.
    const Case cases[] = {
        { "longest entry", { { 0, "Bb" }, { 1, "Quarry" }, { 2, "Fen" } }, 0, "Quarry", true },
        { "first of equals", { { 0, "WWW" }, { 1, "iii" } }, 0, "WWW", true },
        { "one character counts", { { 0, "W" } }, 0, "W", true },
        { "hidden part", { { 0, "Tide##a very long hidden tail" }, { 1, "Harbour" } }, 0, "Tide", true },
        { "no arrow", { { 0, "Quarry" } }, ImGuiComboFlags_NoArrowButton, "Quarry", false },
        { "empty map", {}, 0, "", true },
    };
    for (const Case& c : cases) {
        int32_t value = 0;
        UIWidgets::ComboboxOptions options;
        options.labelPosition = UIWidgets::LabelPosition::None;
        options.comboFlags = c.flags;
        float expected = 0.0f;
        Frame([&] {
            UIWidgets::Combobox("Pick", &value, options, c.entries);
            // The combobox style's frame padding is 10 by 6.
            const float frameHeight = ImGui::GetFontSize() + 12.0f;
            // The arrow is a square as wide as the frame is high, and the text has 10 pixels of
            // padding on both sides. With a 13 pixel font that is 25 + text + 20, so an empty map
            // still gives a box 45 wide.
            expected = (c.arrow ? frameHeight : 0.0f) + ImGui::CalcTextSize(c.measured).x + 20.0f;
        });
        EXPECT_FLOAT_EQ(mLast.GetWidth(), expected) << c.name;
    }
}

TEST_F(WidgetFrames, TheMinusButtonStopsAtTheMinimumUnlessClampingIsOff) {
    int32_t value = 1;
    bool changed = false;
    UIWidgets::IntSliderOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    const auto draw = [&] { changed = UIWidgets::SliderInt("Count", &value, options) || changed; };
    Frame(draw);
    // The minus button comes first in the widget, so five pixels in from the start are inside it.
    // The frame above has to run first to fill mStart.
    const ImVec2 minus(mStart.x + 5.0f, mStart.y + 5.0f);
    Click(minus, draw);
    // At the minimum the click does nothing and the answer stays false, so a caller does not
    // commit an unchanged value.
    EXPECT_FALSE(changed);
    EXPECT_EQ(value, 1);

    value = 2;
    options.step = 5;
    options.clamp = false;
    Click(minus, draw);
    EXPECT_TRUE(changed);
    // Without clamping the whole step is taken: 2 - 5 = -3, below the minimum of 1.
    EXPECT_EQ(value, -3);

    value = 2;
    options.clamp = true;
    Click(minus, draw);
    // The step is still 5, so the result passes through -3 before it is raised to 1.
    EXPECT_EQ(value, 1) << "clamping raises it to the minimum";
}

TEST_F(WidgetFrames, LabelsBecomeIdsAsTheyAreShown) {
    bool value = false;
    UIWidgets::CheckboxOptions hidden;
    hidden.labelPosition = UIWidgets::LabelPosition::None;
    Frame([&] {
        UIWidgets::Checkbox("Quiet", &value, hidden);
        // Compared inside the frame and the same window, because GetID mixes in the current ID
        // stack.
        EXPECT_EQ(ImGui::GetItemID(), ImGui::GetID("##Quiet")) << "no label: the id hides it";
    });
}

TEST_F(WidgetFrames, TheFloatSliderRoundsWhatItsButtonsStore) {
    float value = 0.5f;
    UIWidgets::FloatSliderOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    options.step = 0.05f;
    // A minimum of 0 keeps clamping out of the result: 0.5 - 0.05 = 0.45 comes from the step and
    // its two decimals alone.
    options.min = 0.0f;
    const auto draw = [&] { UIWidgets::SliderFloat("Scale", &value, options); };
    Frame(draw);
    Click(ImVec2(mStart.x + 5.0f, mStart.y + 5.0f), draw);
    EXPECT_FLOAT_EQ(value, 0.45f);
}

class CVarWidgetTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Bind();
        mShell.Step();
    }

    // One GUI frame in which draw runs inside a window at the top left.
    void Frame(const std::function<void()>& draw) {
        // The function stays in mDraw after this frame, so any later step draws it again. What it
        // captures by reference must live until it is replaced or cleared.
        mDraw = draw;
        mShell.Step();
    }

    std::shared_ptr<Corran::ConsoleVariable> CVars() { return mShell.Context().CVars(); }

    // Runs the fixture's current draw function inside the shell's own frame. It holds pointers
    // into the fixture, so a test can exchange the function between frames without adding another
    // window. Tests add the window themselves; without it their draw functions do not run.
    class DrawingWindow : public Corran::GuiWindow {
      public:
        DrawingWindow(std::function<void()>* draw, ImVec2* start)
            : GuiWindow("", true, "Widgets"), mDraw(draw), mStart(start) {}
        void Draw() override {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f));
            ImGui::Begin("Widgets", nullptr, ImGuiWindowFlags_NoTitleBar);
            *mStart = ImGui::GetCursorScreenPos();
            // The function is empty until a test sets it and after a test clears it, and calling
            // an empty std::function throws.
            if (*mDraw) {
                (*mDraw)();
            }
            ImGui::End();
        }

      protected:
        void DrawElement() override {}
        void InitElement() override {}
        void UpdateElement() override {}

      private:
        std::function<void()>* mDraw;
        ImVec2* mStart;
    };

    // Declared before mShell and so destroyed after it: a window still held by the shell does not
    // outlive what its pointers lead to.
    std::function<void()> mDraw;
    ImVec2 mStart;
    qztest::HeadlessShell mShell;
};

TEST_F(CVarWidgetTest, ACheckboxOnTwoShowsCheckedAndTogglingWritesZero) {
    mShell.Gui().AddGuiWindow(std::make_shared<DrawingWindow>(&mDraw, &mStart));
    // Any value but 0 counts as ticked. Starting from 2 tells a toggle to 0 from one that merely
    // flips between 0 and 1.
    CVars()->SetInteger("gTest.Box", 2);
    bool changed = false;
    const auto draw = [&] { changed = UIWidgets::CVarCheckbox("Box", "gTest.Box") || changed; };
    Frame(draw);
    // Counting starts after the variable is set and the box is first drawn, so just the click's
    // writes are counted.
    qztest::ConfigWrites writes;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(mStart.x + 5.0f, mStart.y + 5.0f);
    io.MouseDown[0] = true;
    Frame(draw);
    io.MouseDown[0] = false;
    Frame(draw);
    EXPECT_TRUE(changed);
    EXPECT_EQ(CVars()->GetInteger("gTest.Box", -1), 0);
    EXPECT_EQ(writes.Take(), 1);
    // The commit queued work for the game thread. Running it here keeps it from waiting until
    // another test drains the queue.
    Game_DrainGameThreadTasks();
}

TEST_F(CVarWidgetTest, AComboboxShowsTheDefaultEntryForAStoredValueItDoesNotList) {
    mShell.Gui().AddGuiWindow(std::make_shared<DrawingWindow>(&mDraw, &mStart));
    // The two texts differ in their number of glyphs, so the vertex count tells which of them is
    // shown.
    const std::unordered_map<int32_t, const char*> entries = { { 0, "Lighthouse" }, { 1, "Ox" } };
    UIWidgets::ComboboxOptions options;
    options.defaultIndex = 0;
    int vertices = 0;
    // The preview's glyphs are what differs between the entries' frames.
    const auto verticesShownFor = [&](int32_t stored) {
        CVars()->SetInteger("gTest.Pick", stored);
        mDraw = [&] {
            UIWidgets::CVarCombobox("Pick", "gTest.Pick", entries, options);
            vertices = ImGui::GetWindowDrawList()->VtxBuffer.Size;
        };
        Frame(mDraw);
        return vertices;
    };
    const int defaultShown = verticesShownFor(0);
    // Without this difference, the comparison for the unlisted value 30 below would pass whatever
    // was drawn.
    EXPECT_NE(verticesShownFor(1), defaultShown) << "the two entries draw differently";
    qztest::ConfigWrites writes;
    EXPECT_EQ(verticesShownFor(30), defaultShown);
    EXPECT_EQ(CVars()->GetInteger("gTest.Pick", -1), 30) << "showing the default stores nothing";
    EXPECT_EQ(writes.Take(), 0);
    // The function refers to locals that end with this test, while the fixture and its window live
    // on a little longer.
    mDraw = nullptr;
}

TEST_F(CVarWidgetTest, ACommitSavesOnceAtTheEndOfTheFrameAndRunsTheInitFunctionsOnTheGameThread) {
    // Static because the registered functions are static as well and outlast this test; having no
    // captures, they can reach just what is static.
    static std::vector<int> calls;
    static std::vector<std::thread::id> threads;
    static RegisterInitFunc first([] { calls.push_back(1), threads.push_back(std::this_thread::get_id()); },
                                  { "gTest.Committed" });
    static RegisterInitFunc second([] { calls.push_back(2), threads.push_back(std::this_thread::get_id()); },
                                   { "gTest.Committed" });
    qztest::ConfigWrites writes;
    mDraw = [] {
        // Two commits in one frame, the second under a name that no function is registered for.
        // They must share one write, and the unknown name must be harmless.
        UIWidgets::CommitCVar("gTest.Committed");
        UIWidgets::CommitCVar("gTest.Nothing");
    };
    mShell.Gui().AddGuiWindow(std::make_shared<DrawingWindow>(&mDraw, &mStart));
    mShell.Step();
    // With nothing drawn, the next step has no commit to save. That is what the later count of 0
    // relies on.
    mDraw = nullptr;
    EXPECT_EQ(writes.Take(), 1) << "one write for the frame's commits";
    EXPECT_TRUE(calls.empty()) << "nothing runs inside the GUI frame";
    mShell.Step();
    EXPECT_EQ(writes.Take(), 0);

    // A thread of its own plays the game thread, so the recorded ids can show that the functions
    // ran where the queue was drained and not where the commit was made.
    std::thread game([] { Game_DrainGameThreadTasks(); });
    // Taken before join, after which the thread object no longer has an id.
    const auto gameId = game.get_id();
    game.join();
    // Both functions hang on the same variable and run in the order they were registered, once
    // each.
    EXPECT_EQ(calls, (std::vector<int> { 1, 2 }));
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0], gameId);
    EXPECT_EQ(threads[1], gameId);
    EXPECT_FALSE(InitRegistry::GetMap().contains("gTest.Nothing")) << "a commit files nothing";
}

TEST_F(CVarWidgetTest, AWindowButtonShowsWhetherItsWindowIsOpen) {
    mShell.Gui().AddGuiWindow(std::make_shared<DrawingWindow>(&mDraw, &mStart));
    std::string expectedLabel;
    mDraw = [&] {
        UIWidgets::WindowButton("Target", "gOpenWindows.Target", nullptr);
        // The ID is made from the whole label, so equal IDs mean that the button carried the bytes
        // in front of the name as well. Those bytes are what changes when the window opens.
        EXPECT_EQ(ImGui::GetItemID(), ImGui::GetID(expectedLabel.c_str()));
    };
    expectedLabel = "\xef\x85\x8c Target";
    Frame(mDraw);
    CVars()->SetInteger("gOpenWindows.Target", 1);
    expectedLabel = "\xef\x8b\x93 Target";
    Frame(mDraw);
}

// The colour's name, then Reset and Random, each as wide as its text: where the line
// does not hold a button beside the name, it starts the next; a name longer than the
// line wraps; none is pushed past the window's edge.
TEST_F(CVarWidgetTest, AColourPickersNameAndButtonsStayInsideItsWindow) {
    mShell.Gui().AddGuiWindow(std::make_shared<DrawingWindow>(&mDraw, &mStart));
    // The same picker is laid out for a name that leaves room beside it, one that sends the
    // buttons below, and one that has to wrap itself.
    for (const char* name : { "Tint", "A Colour Named At Such Length That Its Buttons Go Below It",
                              "A Colour Named At Such Length That Its Name Alone Runs Past The Edge Of The Window "
                              "It Stands In Unless It Wraps" }) {
        std::vector<ImRect> items;
        mDraw = [&] {
            // The function runs for two frames and just the last one's rectangle is wanted;
            // without this the size check below would find two.
            items.clear();
            ImGui::PushID(name);
            UIWidgets::CVarColorPicker(name, "gTest.Tint", { 255, 255, 255, 255 }, true,
                                       UIWidgets::ColorPickerResetButton | UIWidgets::ColorPickerRandomButton,
                                       ThemeColorId::Gray);
            ImGui::PopID();
            items.emplace_back(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        };
        // Drawn twice so that the checks read a frame whose window already existed and had its
        // layout.
        Frame(mDraw);
        Frame(mDraw);
        ImGuiWindow* window = ImGui::FindWindowByName("Widgets");
        ASSERT_NE(window, nullptr);
        // The last item is Random.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_LE(items[0].Max.x, window->WorkRect.Max.x + 1.0f) << name;
        // CursorMaxPos is the furthest point that the layout reached, so this also catches a name
        // or a Reset button past the edge when Random itself is inside.
        EXPECT_LE(window->DC.CursorMaxPos.x, window->WorkRect.Max.x + 1.0f) << name << ": laid out past the edge";
        EXPECT_LT(items[0].GetWidth(), 0.5f * window->WorkRect.GetWidth()) << name << ": Random fills its line";
    }
    mDraw = nullptr;
}

TEST_F(CVarWidgetTest, ColourPickerResetAndRandom) {
    mShell.Gui().AddGuiWindow(std::make_shared<DrawingWindow>(&mDraw, &mStart));
    // The picker keeps its state in several variables below one name. Setting them first shows
    // which ones each button changes or removes.
    CVars()->SetColor("gTest.Tint.Value", { 1, 2, 3, 128 });
    CVars()->SetInteger("gTest.Tint.Rainbow", 1);
    CVars()->SetInteger("gTest.Tint.R", 9);
    // The button drawn last is the one clicked.
    ImRect button;
    const auto draw = [&] {
        UIWidgets::CVarColorPicker("Tint", "gTest.Tint", { 255, 255, 255, 255 }, true,
                                   UIWidgets::ColorPickerRandomButton, ThemeColorId::Gray);
        // Just one of the two buttons is asked for at a time, which makes it the last item and its
        // rectangle the one to click.
        button = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    };
    Frame(draw);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = button.GetCenter();
    io.MouseDown[0] = true;
    Frame(draw);
    io.MouseDown[0] = false;
    Frame(draw);
    // A random colour comes with an alpha of 0, so the picker has to put the stored 128 back
    // before it writes the value.
    EXPECT_EQ(CVars()->GetColor("gTest.Tint.Value", {}).a, 128) << "Random keeps the alpha";
    // A random pick turns the rainbow off by writing 0; the variable is not removed.
    EXPECT_EQ(CVars()->GetInteger("gTest.Tint.Rainbow", -1), 0);
    Game_DrainGameThreadTasks();

    const auto reset = [&] {
        UIWidgets::CVarColorPicker("Tint", "gTest.Tint", { 255, 255, 255, 255 }, true,
                                   UIWidgets::ColorPickerResetButton, ThemeColorId::Gray);
        button = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    };
    Frame(reset);
    io.MousePos = button.GetCenter();
    io.MouseDown[0] = true;
    Frame(reset);
    io.MouseDown[0] = false;
    Frame(reset);
    // Reset removes the variables instead of storing the default, so reading them afterwards falls
    // back to whatever default the reader gives.
    EXPECT_EQ(CVars()->Get("gTest.Tint.Value"), nullptr);
    EXPECT_EQ(CVars()->Get("gTest.Tint.R"), nullptr);
}

TEST(RandomColor, ChannelsStayBelowOneAndAlphaIsZero) {
    for (int i = 0; i < 50; i++) {
        const ImVec4 color = UIWidgets::RandomColor();
        for (const float channel : { color.x, color.y, color.z }) {
            EXPECT_GE(channel, 0.0f);
            // The highest channel is 254 / 255, so a full 1.0 does not occur. Fifty draws sample
            // the range and do not prove that each value can come up.
            EXPECT_LE(channel, 254.0f / 255.0f);
        }
        // The alpha is not random: a caller that wants a visible colour has to set its own.
        EXPECT_EQ(color.w, 0.0f);
    }
}

} // namespace

}  // namespace widgets_test
