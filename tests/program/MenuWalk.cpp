#include "MenuWalk.h"

#include "port/Enhancements/Cosmetics/PlayerColorMath.h"
#include "port/Rando/CheckTrackerColors.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace qztest {

namespace {

constexpr Rgb kThemeButton = kMenuThemeButton;
constexpr Rgb kWhite { 255, 255, 255 };
constexpr Rgb kScrollGrab { 79, 79, 79 };
// The About and Close buttons right of the header row.
constexpr Rgb kGrayButton { 115, 115, 115 };
// A combo box's frame in the default theme, and the chosen entry of its open list.
constexpr Rgb kComboFrame { 0, 49, 163 };
constexpr Rgb kChosenEntry { 9, 40, 111 };

// The headers of the header row and the most columns a page has.
constexpr int kHeaders = 5;
constexpr int kMostColumns = 3;
// Wheel notches that bring the longest column to its end at the largest scale.
constexpr int kMostNotches = 120;
// A click on a page's or a header's button shows it within these looks.
constexpr int kLooksForAPage = 12;
// The presets' page, Settings' last, whose "New Preset" opens the preset editor.
constexpr int kSettingsHeader = 0;
constexpr int kPresetsPage = 9;
// The pointer's steps down a view while it holds the tooltips, at the default scale:
// less than a control's height at any scale, which grows with it.
constexpr float kTooltipStep = 24.0f;
// The sizes of each scale, in "ImGui Menu Scaling"'s order.
constexpr float kScaleFactors[] = { 0.75f, 1.0f, 1.5f, 2.0f };
// The share of a view, in hundredths, that a notch of the wheel may bring into it, and
// a row more.
constexpr int kNewShareOfAView = 72;
// A window opened over the page changes at least this share of the picture, in
// thousandths; a page scrolled on changes more than the other: a page whose numbers
// change on their own (a frame counter) changes less.
constexpr size_t kOpenedShare = 15;
constexpr size_t kScrolledShare = 5;
// A list of rows alike may look as it did a notch on: its end is two notches that
// changed no more than that.
constexpr int kStillNotchesAtTheEnd = 2;
// Half the height of the band around a column's foot where a region scrolling on its
// own would show, at the default scale: more than the spacing between two rows at any
// scale, which grows with it.
constexpr float kFootBand = 12.0f;
// A window narrower than this shows a page's columns one below the other.
constexpr int kColumnsWidth = 800;
// A notch of the wheel shows in the program's next frame; one more lets a frame that
// was under way when it came pass.
constexpr int kFramesPerNotch = 2;
// A tooltip's window is laid out unseen in the first frame that sees the pointer over
// its control and shows in the next; one more lets a frame under way pass.
constexpr int kFramesForATooltip = 3;
// A tooltip held whole: the pointer reaches the GUI once a game frame, which the
// program draws twice at its default rate, and a tooltip window kept from the control
// before shows the new text in the old size for a frame. Two frames under way, the one
// that takes the pointer, the one that sizes the window to the text and one more.
constexpr int kFramesToHoldATooltip = 5;

Box Empty() {
    return { 0, 0, -1, -1 };
}

Box HeaderBand(const MenuLayout& layout) {
    return { 0, 0, layout.width - 1, layout.barTop - 1 };
}

// The selected header's button in the header row.
Box SelectedHeader(const WindowPicture& picture) {
    const auto layout = MenuOf(picture);
    return layout.has_value() ? BoxOfIn(picture, kThemeButton, HeaderBand(*layout)) : Empty();
}

// The right end of the header row's view: the About button, a run of its colour longer
// than a letter's edge, stands a spacing right of it.
int HeaderRowRight(const WindowPicture& picture, const Box& selected) {
    constexpr int kButtonRun = 8;
    const int y = (selected.top + selected.bottom) / 2;
    int run = 0;
    for (int x = selected.right + 1; x < picture.width; x++) {
        run = picture.At(x, y) == kGrayButton ? run + 1 : 0;
        if (run == kButtonRun) {
            return x - kButtonRun - 4;
        }
    }
    return picture.width - 1;
}

// The grab of the header row's scroll bar, the lowest band of its colour above the
// bar under the row; empty when the row fits.
Box HeaderGrab(const WindowPicture& picture) {
    const auto layout = MenuOf(picture);
    if (!layout.has_value()) {
        return Empty();
    }
    const std::vector<RowBand> bands = RowBandsIn(picture, kScrollGrab, HeaderBand(*layout));
    return bands.empty() ? Empty()
                         : BoxOfIn(picture, kScrollGrab, { 0, bands.back().top, picture.width - 1, bands.back().bottom });
}

// The selected sidebar entry's button, left of the bar right of the sidebar.
Box SelectedSidebarEntry(const WindowPicture& picture) {
    const auto layout = MenuOf(picture);
    if (!layout.has_value()) {
        return Empty();
    }
    return BoxOfIn(picture, kThemeButton, { 0, layout->barBottom + 1, layout->sidebarBarRight - 5, picture.height - 1 });
}

size_t Differing(const WindowPicture& one, const WindowPicture& other) {
    if (one.pixels.size() != other.pixels.size()) {
        return one.pixels.size();
    }
    size_t differing = 0;
    for (size_t i = 0; i < one.pixels.size(); i++) {
        differing += one.pixels[i] == other.pixels[i] ? 0 : 1;
    }
    return differing;
}

bool DiffersIn(const WindowPicture& one, const WindowPicture& other, const Box& region) {
    for (int y = region.top; y <= region.bottom; y++) {
        for (int x = region.left; x <= region.right; x++) {
            if (one.At(x, y) != other.At(x, y)) {
                return true;
            }
        }
    }
    return false;
}

bool OfOneColour(const WindowPicture& picture, const Box& region) {
    const Rgb colour = picture.At(region.left, region.top);
    for (int y = region.top; y <= region.bottom; y++) {
        for (int x = region.left; x <= region.right; x++) {
            if (picture.At(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

bool SameRows(const Box& one, const Box& other) {
    return one.top == other.top && one.bottom == other.bottom;
}

// The smallest box around the pixels that differ.
Box DifferingBox(const WindowPicture& one, const WindowPicture& other) {
    Box box { one.width, one.height, -1, -1 };
    for (int y = 0; y < one.height; y++) {
        for (int x = 0; x < one.width; x++) {
            if (one.At(x, y) != other.At(x, y)) {
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y) };
            }
        }
    }
    return box;
}

uint32_t Packed(Rgb colour) {
    return uint32_t { colour.r } << 16 | uint32_t { colour.g } << 8 | colour.b;
}

Rgb Opaque(ColorRGBA colour) {
    return { colour.r, colour.g, colour.b };
}

// The colours the pickers of the menu show before anything is chosen: the check
// tracker's and the player parts'.
std::vector<Rgb> PickerColours() {
    std::vector<Rgb> colours;
    for (const CheckTrackerColorRow& row : kCheckTrackerColors) {
        colours.push_back(Opaque(row.defaultColor));
    }
    for (const PlayerColorMath::PartRule& rule : PlayerColorMath::PartRules()) {
        colours.push_back({ rule.reference.r, rule.reference.g, rule.reference.b });
    }
    return colours;
}

// The colours among those that the region shows, read in one pass over it: a page
// holds a picker seldom, and the walk asks at every notch.
std::vector<Rgb> ColoursShownIn(const WindowPicture& picture, const std::vector<Rgb>& colours, const Box& region) {
    std::vector<bool> shown(colours.size(), false);
    for (int y = std::max(region.top, 0); y <= std::min(region.bottom, picture.height - 1); y++) {
        const Rgb* row = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        // A run of one colour, most of a page, is looked up once.
        std::optional<Rgb> last;
        for (int x = std::max(region.left, 0); x <= std::min(region.right, picture.width - 1); x++) {
            if (row[x] == last) {
                continue;
            }
            last = row[x];
            const auto found = std::find(colours.begin(), colours.end(), row[x]);
            if (found != colours.end()) {
                shown[found - colours.begin()] = true;
            }
        }
    }
    std::vector<Rgb> present;
    for (size_t i = 0; i < colours.size(); i++) {
        if (shown[i]) {
            present.push_back(colours[i]);
        }
    }
    return present;
}

// A picker's swatch of the colour inside the region: a filled square of it.
Box SwatchIn(const WindowPicture& picture, Rgb colour, const Box& region) {
    const Box box = BoxOfIn(picture, colour, region);
    const int width = box.right - box.left + 1;
    const int height = box.bottom - box.top + 1;
    if (box.Area() == 0 || width < 12 || std::abs(width - height) > 3) {
        return Empty();
    }
    size_t filled = 0;
    for (int y = box.top; y <= box.bottom; y++) {
        for (int x = box.left; x <= box.right; x++) {
            filled += picture.At(x, y) == colour ? 1 : 0;
        }
    }
    return filled * 10 >= size_t(box.Area()) * 8 ? box : Empty();
}

} // namespace

void MenuDriver::DragFromTo(int fromX, int fromY, int toX, int toY) {
    ASSERT_TRUE(mScreen.MovePointer("Quorvane", fromX, fromY));
    LetLooksPass(3);
    ASSERT_TRUE(mScreen.PressButton(true));
    LetLooksPass(3);
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; step++) {
        ASSERT_TRUE(mScreen.MovePointer("Quorvane", fromX + (toX - fromX) * step / kSteps,
                                        fromY + (toY - fromY) * step / kSteps));
        LetLooksPass(2);
    }
    ASSERT_TRUE(mScreen.PressButton(false));
    LetLooksPass(3);
}

void MenuDriver::Click(int x, int y) {
    ASSERT_TRUE(mScreen.MovePointer("Quorvane", x, y));
    LetLooksPass(1);
    ASSERT_TRUE(mScreen.PressButton(true));
    LetLooksPass(1);
    ASSERT_TRUE(mScreen.PressButton(false));
    LetLooksPass(1);
}

std::optional<WindowPicture> MenuDriver::ParkedMenu() {
    auto shown = mScreen.Capture("Quorvane");
    auto layout = shown.has_value() ? MenuOf(*shown) : std::nullopt;
    // A tooltip of the control under the pointer may hide what the menu is known by:
    // the pointer goes where it was last parked first.
    if (!layout.has_value() && shown.has_value() && mParkedAt.has_value() && shown->width == mParkedAt->width) {
        EXPECT_TRUE(mScreen.MovePointer("Quorvane", mParkedAt->x, mParkedAt->y));
        shown = CaptureAfter(3);
        layout = shown.has_value() ? MenuOf(*shown) : std::nullopt;
    }
    if (!layout.has_value()) {
        return std::nullopt;
    }
    mParkedAt = ParkingPoint { layout->width, layout->width / 2, (layout->barTop + layout->barBottom) / 2 };
    EXPECT_TRUE(mScreen.MovePointer("Quorvane", mParkedAt->x, mParkedAt->y));
    return CaptureAfterFrames(kFramesForATooltip);
}

void MenuWalkHarness::StartWithTheMenuOpen(ScreenSize window) {
    std::filesystem::copy_file(BuildPath("src/quorvane.v2k"), "quorvane.v2k",
                               std::filesystem::copy_options::overwrite_existing);
    WriteFile("quorvane.cfg.json",
              R"({"CVars": {"gOpenWindows": {"Menu": 1}, "gSettings": {"Menu": {"ActiveHeader": "Settings"}}}, )"
              R"("Window": {"PositionX": 0, "PositionY": 0, "Width": )" + std::to_string(window.width) +
                  R"(, "Height": )" + std::to_string(window.height) + "}}");
    setenv("CORRAN_GUI_TEXT_BOUNDS", "1", 1);
    Start();
    unsetenv("CORRAN_GUI_TEXT_BOUNDS");
    ASSERT_TRUE(WaitForLog("The GUI's text is watched")) << ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture& shown) {
        return shown.width == window.width && SelectedSidebarEntry(shown).Area() > 0;
    })) << WaitFailure();
}

void MenuWalkHarness::WalkEveryPage(const std::string& walk, bool holdTooltips) {
    for (int header = 0; header < kHeaders; header++) {
        if (header > 0) {
            ASSERT_TRUE(SelectTheNextHeader()) << walk << ": header " << header + 1 << " was never selected";
        }
        WalkTheHeader(walk, header, holdTooltips);
        ASSERT_FALSE(HasFatalFailure());
    }
}

bool MenuWalkHarness::SelectTheNextHeader() {
    for (int step = 0; step < 40 && mPid > 0; step++) {
        const auto shown = ParkedMenu();
        const Box selected = shown.has_value() ? SelectedHeader(*shown) : Empty();
        if (selected.Area() == 0) {
            return false;
        }
        // The next header's button starts a spacing right of the selected one's.
        const int x = selected.right + 24;
        if (x + 8 <= HeaderRowRight(*shown, selected)) {
            Click(x, (selected.top + selected.bottom) / 2);
            // A hovered button shows another colour.
            EXPECT_TRUE(ParkedMenu().has_value());
            return WaitForPicture(
                       [&](const WindowPicture& next) {
                           const Box box = SelectedHeader(next);
                           return box.Area() > 0 && box.left > selected.right;
                       },
                       kLooksForAPage)
                .has_value();
        }
        // The row scrolls on by half its view.
        const Box grab = HeaderGrab(*shown);
        if (grab.Area() == 0) {
            return false;
        }
        const int y = (grab.top + grab.bottom) / 2;
        DragFromTo((grab.left + grab.right) / 2, y, grab.right + (grab.right - grab.left) / 2, y);
    }
    return false;
}

void MenuWalkHarness::SelectTheFirstHeader() {
    const auto shown = ParkedMenu();
    ASSERT_TRUE(shown.has_value()) << "no menu shown";
    // The header row's buttons keep their height as it scrolls, the selected one out of view.
    const Box selected = SelectedHeader(*shown);
    ASSERT_GT(selected.Area(), 0) << "no header selected";
    const Box grab = HeaderGrab(*shown);
    if (grab.Area() > 0) {
        const int y = (grab.top + grab.bottom) / 2;
        DragFromTo((grab.left + grab.right) / 2, y, 0, y);
    }
    const auto start = ParkedMenu();
    ASSERT_TRUE(start.has_value()) << "no menu shown";
    const Box bar = BoxOfIn(*start, kWhite, { 0, MenuOf(*start)->barTop, start->width - 1,
                                                        MenuOf(*start)->barBottom });
    Click(bar.left + 16, (selected.top + selected.bottom) / 2);
    ASSERT_TRUE(ParkedMenu().has_value()) << "no menu shown";
    ASSERT_TRUE(WaitForPicture(
        [&](const WindowPicture& next) {
            const Box box = SelectedHeader(next);
            return box.Area() > 0 && box.left <= bar.left + 16;
        },
        kLooksForAPage))
        << "the first header was never selected: " << WaitFailure();
}

void MenuWalkHarness::WalkTheHeader(const std::string& walk, int header, bool holdTooltips) {
    auto page = WaitForPicture([](const WindowPicture& shown) { return SelectedSidebarEntry(shown).Area() > 0; });
    ASSERT_TRUE(page.has_value()) << walk << " header " << header + 1 << ": no page shown: " << WaitFailure();
    // The walk leaves each header on its first page.
    const Box first = SelectedSidebarEntry(*page);
    for (int number = 1; page.has_value(); number++) {
        const std::string name = walk + "-" + std::to_string(header + 1) + "-" + std::to_string(number);
        const Box content = MenuOf(*page)->Content();
        EXPECT_TRUE(page->Save(ScreenshotPath(name + "-top.png")));
        WalkThePage(name, content, holdTooltips, header == kSettingsHeader && number == kPresetsPage);
        ASSERT_FALSE(HasFatalFailure());
        // Without a tooltip over the sidebar.
        auto end = ParkedMenu();
        if (!end.has_value()) {
            const auto lost = mScreen.Capture("Quorvane");
            ASSERT_TRUE(lost.has_value()) << name << ": the program ended";
            EXPECT_TRUE(lost->Save(ScreenshotPath(name + "-no-menu.png")));
            FAIL() << name << ": no menu shown at the page's end";
        }
        EXPECT_TRUE(end->Save(ScreenshotPath(name + ".png")));
        // The next entry's button starts a spacing below this one's, less than half the
        // height of a button of one line, as the first entry's is; the sidebar scrolls
        // it into view first, its view ending short of the window's foot.
        Box entry = SelectedSidebarEntry(*end);
        ASSERT_GT(entry.Area(), 0) << name << ": the sidebar entry went out of view";
        const int rowHeight = first.bottom - first.top + 1;
        // The wheel over the sidebar's scroll bar, beside the entry: hovered, the entry
        // shows another colour.
        const int sidebarScrollX = MenuOf(*end)->sidebarBarRight - 8;
        for (int notch = 0; notch < kMostNotches && entry.bottom + 3 * rowHeight > content.bottom; notch++) {
            ASSERT_TRUE(mScreen.MovePointer("Quorvane", sidebarScrollX, (entry.top + entry.bottom) / 2));
            ASSERT_TRUE(mScreen.TurnWheel(true));
            end = CaptureAfter(1);
            ASSERT_TRUE(end.has_value()) << name << ": the program ended";
            Box scrolled = SelectedSidebarEntry(*end);
            // A notch that took the entry out of view is turned back.
            if (scrolled.Area() == 0) {
                ASSERT_TRUE(mScreen.TurnWheel(false));
                end = CaptureAfter(1);
                ASSERT_TRUE(end.has_value()) << name << ": the program ended";
                scrolled = SelectedSidebarEntry(*end);
                ASSERT_GT(scrolled.Area(), 0) << name << ": the sidebar entry went out of view";
            }
            if (scrolled.top == entry.top) {
                break;
            }
            entry = scrolled;
        }
        // The sidebar may show its last notch a frame late: the click waits for two
        // pictures in a row that show the entry at one place.
        for (int look = 0; look < kLooksForAPage; look++) {
            end = CaptureAfter(1);
            ASSERT_TRUE(end.has_value()) << name << ": the program ended";
            const Box shown = SelectedSidebarEntry(*end);
            ASSERT_GT(shown.Area(), 0) << name << ": the sidebar entry went out of view";
            if (SameRows(shown, entry)) {
                break;
            }
            entry = shown;
        }
        // The last page: no entry's white name below the selected one.
        if (BoxOfIn(*end, kWhite, { first.left, entry.bottom + 2, first.right, content.bottom }).Area() == 0) {
            break;
        }
        Click((entry.left + entry.right) / 2, entry.bottom + rowHeight / 2);
        ASSERT_TRUE(mScreen.MovePointer("Quorvane", (content.left + content.right) / 2, content.bottom - 2));
        page = WaitForPicture(
            [&](const WindowPicture& shown) {
                const Box next = SelectedSidebarEntry(shown);
                return next.Area() > 0 && next.top > entry.bottom;
            },
            kLooksForAPage);
        ASSERT_TRUE(page.has_value()) << name << ": the next page was never shown: " << WaitFailure();
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    ReturnToTheFirstPage(first);
}

void MenuWalkHarness::ReturnToTheFirstPage(const Box& first) {
    const auto shown = ParkedMenu();
    ASSERT_TRUE(shown.has_value()) << "no menu shown";
    const Box entry = SelectedSidebarEntry(*shown);
    TurnUntilStill((first.left + first.right) / 2, (first.top + first.bottom) / 2, false);
    // The sidebar's scroll bar, where it comes and goes, moves the entries' middle.
    const auto isFirst = [&](const Box& box) { return box.Area() > 0 && std::abs(box.top - first.top) <= 2; };
    if (isFirst(entry)) {
        return;
    }
    Click((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    // A hovered button shows another colour.
    ASSERT_TRUE(ParkedMenu().has_value()) << "no menu shown";
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture& next) { return isFirst(SelectedSidebarEntry(next)); },
                               kLooksForAPage))
        << "the first page was never shown again: " << WaitFailure();
}

void MenuWalkHarness::WalkThePage(const std::string& name, const Box& content, bool holdTooltips, bool presets) {
    mPickersOpened.clear();
    if (presets) {
        OpenThePresetEditor(content, name);
        ASSERT_FALSE(HasFatalFailure());
    }
    // Each column from its top (a page keeps where it was left, and a window of another
    // size or scale ends it elsewhere) to its end, the tooltips held in the first; then
    // a scrolling region at the foot of the page's end, from its top to its end too.
    const int columns = content.right < kColumnsWidth ? 1 : kMostColumns;
    const int columnWidth = (content.right - content.left + 1) / columns;
    for (int column = 0; column < columns; column++) {
        const Box box { content.left + column * columnWidth + 4, content.top, content.left + (column + 1) * columnWidth - 5,
                        content.bottom };
        // A column that shows nothing holds nothing: a window scrolls no further than
        // its content's end. (Columns that scroll together were seen with the first.)
        if (column > 0) {
            const auto shown = mScreen.Capture("Quorvane");
            ASSERT_TRUE(shown.has_value()) << name << ": the program ended";
            if (OfOneColour(*shown, box)) {
                continue;
            }
        }
        const int x = (box.left + box.right) / 2;
        const int middle = (content.top + content.bottom) / 2;
        Scroll(content, x, middle, false, false, name);
        Scroll(content, x, middle, true, holdTooltips && column == 0, name);
        ScrollTheRegionAtTheFoot(content, box, name);
        ASSERT_FALSE(HasFatalFailure());
    }
}

void MenuWalkHarness::ScrollTheRegionAtTheFoot(const Box& content, const Box& column, const std::string& name) {
    const int x = (column.left + column.right) / 2;
    const int foot = content.top + 5 * (content.bottom - content.top) / 6;
    // Both pictures are taken with the pointer parked: the tooltip of a control at the
    // foot, shown over the page above it, would pass for the page moving.
    const auto before = ParkedMenu();
    ASSERT_TRUE(before.has_value()) << name << ": the program ended";
    // Nothing drawn across the column there: no region that could scroll stands there.
    const int band = static_cast<int>(kFootBand * kScaleFactors[static_cast<int>(mScale)]);
    if (OfOneColour(*before, { column.left, foot - band, column.right, foot + band })) {
        return;
    }
    ASSERT_TRUE(mScreen.MovePointer("Quorvane", x, foot));
    WaitForFrames(kFramesPerNotch);
    ASSERT_TRUE(mScreen.TurnWheel(false));
    WaitForFrames(kFramesPerNotch);
    const auto after = ParkedMenu();
    ASSERT_TRUE(after.has_value()) << name << ": the program ended";
    // Where no region of its own stands there, the notch moved the page, its top too:
    // the page, seen to its end already, goes back there. A notch that moved nothing
    // found a region at its top, or none.
    const Box top { column.left, column.top, column.right, column.top + (column.bottom - column.top) / 3 };
    if (DiffersIn(*before, *after, top)) {
        TurnUntilStill(x, foot, true);
        return;
    }
    if (after->pixels != before->pixels) {
        Scroll(content, x, foot, false, false, name);
    }
    Scroll(content, x, foot, true, false, name);
}

void MenuWalkHarness::Scroll(const Box& content, int x, int y, bool down, bool holdTooltips, const std::string& name) {
    // Where the tooltips are held, the pointer comes back to (x, y) before each notch:
    // the tooltip there has shown when the picture is taken.
    const int frames = holdTooltips ? kFramesForATooltip : kFramesPerNotch;
    ASSERT_TRUE(mScreen.MovePointer("Quorvane", x, y));
    std::optional<WindowPicture> before = CaptureAfterFrames(frames);
    int stillNotches = 0;
    for (int notch = 0; notch < kMostNotches && before.has_value(); notch++) {
        if (holdTooltips) {
            HoldTheTooltips(content, notch == 0);
        }
        if (OpenThePickersShown(*before, content, name) || holdTooltips) {
            ASSERT_TRUE(mScreen.MovePointer("Quorvane", x, y));
            before = CaptureAfterFrames(frames);
        }
        ASSERT_TRUE(mScreen.TurnWheel(down));
        std::optional<WindowPicture> after = CaptureAfterFrames(frames);
        const bool moved =
            after.has_value() && Differing(*after, *before) * 1000 >= after->pixels.size() * kScrolledShare;
        stillNotches = moved ? 0 : stillNotches + 1;
        if (!after.has_value() || stillNotches == kStillNotchesAtTheEnd) {
            break;
        }
        before = std::move(after);
    }
    ASSERT_GT(mPid, 0) << name << ": the program ended";
}

void MenuWalkHarness::HoldTheTooltips(const Box& content, bool wholeView) {
    // A notch of the wheel scrolls a window at most two thirds of its view (the GUI
    // library's rule): after one, what came into view stands in the view's lower part.
    const int height = content.bottom - content.top;
    const int from = wholeView ? content.top : content.bottom - height * kNewShareOfAView / 100;
    // The pointer over the left part of the column: the box of a checkbox, the first
    // button of a slider, the start of a combo box or a button.
    const int step = static_cast<int>(kTooltipStep * kScaleFactors[static_cast<int>(mScale)]);
    for (int y = from + step / 2; y < content.bottom; y += step) {
        ASSERT_TRUE(mScreen.MovePointer("Quorvane", content.left + 20, y));
        WaitForFrames(kFramesToHoldATooltip);
    }
}

bool MenuWalkHarness::OpenThePickersShown(const WindowPicture& shown, const Box& content, const std::string& name) {
    bool opened = false;
    // Each picker is found afresh, with the pointer parked: on the page as the last one
    // left it, or as the last notch of the wheel did, which may have shown a frame late.
    static const std::vector<Rgb> kPickerColours = PickerColours();
    for (const Rgb colour : ColoursShownIn(shown, kPickerColours, content)) {
        if (mPickersOpened.contains(Packed(colour)) || SwatchIn(shown, colour, content).Area() == 0) {
            continue;
        }
        const std::optional<WindowPicture> page = ParkedMenu();
        const Box swatch = page.has_value() ? SwatchIn(*page, colour, content) : Box { 0, 0, -1, -1 };
        if (swatch.Area() == 0) {
            continue;
        }
        mPickersOpened.insert(Packed(colour));
        opened = true;
        EXPECT_TRUE(OpenAndClose((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2, *page,
                                 name + "-picker-" + std::to_string(mPickersOpened.size()) + ".png"))
            << name << ": the picker of colour " << int(colour.r) << "," << int(colour.g) << "," << int(colour.b)
            << " opened nothing";
    }
    return opened;
}

void MenuWalkHarness::OpenThePresetEditor(const Box& content, const std::string& name) {
    const auto shown = ParkedMenu();
    ASSERT_TRUE(shown.has_value()) << name << ": the program ended";
    // "New Preset", the first button of the page in the theme's colour.
    const std::vector<RowBand> bands = RowBandsIn(*shown, kThemeButton, content);
    ASSERT_FALSE(bands.empty()) << name << ": no New Preset button";
    const Box button = BoxOfIn(*shown, kThemeButton, { content.left, bands.front().top, content.right, bands.front().bottom });
    ASSERT_TRUE(OpenAndClose((button.left + button.right) / 2, (button.top + button.bottom) / 2, *shown,
                             name + "-preset-editor.png"))
        << name << ": New Preset opened no editor";
}

bool MenuWalkHarness::OpenAndClose(int x, int y, const WindowPicture& before, const std::string& screenshot) {
    Click(x, y);
    auto opened = WaitForPicture(
        [&](const WindowPicture& shown) {
            return shown.pixels.size() == before.pixels.size() &&
                   Differing(shown, before) * 1000 >= before.pixels.size() * kOpenedShare;
        },
        kLooksForAPage);
    if (!opened.has_value()) {
        return false;
    }
    // The button shows its press a frame or more before the window it opens.
    opened = CaptureAfter(3);
    if (!opened.has_value()) {
        return false;
    }
    EXPECT_TRUE(opened->Save(ScreenshotPath(screenshot)));
    // What the window holds beyond its view comes into it under the wheel, where it has
    // a scroll bar at its right.
    const Box window = DifferingBox(*opened, before);
    const bool scrolls =
        BoxOfIn(*opened, kScrollGrab, { window.right - 40, window.top, window.right, window.bottom }).Area() > 0;
    EXPECT_TRUE(mScreen.MovePointer("Quorvane", (window.left + window.right) / 2, (window.top + window.bottom) / 2));
    std::optional<WindowPicture> last = CaptureAfter(1);
    for (int notch = 0; scrolls && notch < kMostNotches && last.has_value(); notch++) {
        EXPECT_TRUE(mScreen.TurnWheel(true));
        std::optional<WindowPicture> after = CaptureAfter(1);
        if (!after.has_value() || Differing(*after, *last) == 0) {
            break;
        }
        last = std::move(after);
    }
    if (last.has_value()) {
        EXPECT_TRUE(last->Save(ScreenshotPath("end-" + screenshot)));
    }
    // A click beside the window, on the bar under the header row where no control is,
    // closes it: at the bar's first pixel left or right of the window that it leaves
    // white.
    const auto layout = MenuOf(before);
    EXPECT_TRUE(layout.has_value());
    const int barY = layout.has_value() ? (layout->barTop + layout->barBottom) / 2 : 0;
    int barX = -1;
    for (int x = 2; x < before.width - 2 && barX < 0 && last.has_value(); x++) {
        const bool beside = x < window.left - 2 || x > window.right + 2;
        barX = beside && last->At(x, barY) == kWhite && before.At(x, barY) == kWhite ? x : -1;
    }
    if (barX < 0) {
        ADD_FAILURE() << screenshot << ": the window covers the whole bar under the header row";
        return true;
    }
    Click(barX, barY);
    const auto closed = WaitForPicture(
        [&](const WindowPicture& shown) {
            return shown.pixels.size() == last->pixels.size() &&
                   Differing(shown, *last) * 1000 >= last->pixels.size() * kOpenedShare;
        },
        kLooksForAPage);
    EXPECT_TRUE(closed.has_value()) << screenshot << ": the window never closed: " << WaitFailure();
    return true;
}

void MenuWalkHarness::ChooseMenuScale(MenuScale scale) {
    const auto top = ParkedMenu();
    ASSERT_TRUE(top.has_value()) << "no menu shown";
    const Box content = MenuOf(*top)->Content();
    const int x = (content.left + content.right) / 2;
    // The scale's combo box is the page's last control.
    Scroll(content, x, (content.top + content.bottom) / 2, true, false, "scale");
    ASSERT_FALSE(HasFatalFailure());
    const auto end = ParkedMenu();
    ASSERT_TRUE(end.has_value()) << "no menu shown";
    const std::vector<RowBand> frames = RowBandsIn(*end, kComboFrame, content);
    ASSERT_FALSE(frames.empty()) << "no combo box on the page";
    const Box combo = BoxOfIn(*end, kComboFrame, { content.left, frames.back().top, content.right, frames.back().bottom });
    Click((combo.left + combo.right) / 2, (combo.top + combo.bottom) / 2);
    // The list marks the scale chosen now; its entries are as high as that mark.
    const auto list = WaitForPicture(
        [](const WindowPicture& shown) { return BoxOf(shown, kChosenEntry).Area() > 0; }, kLooksForAPage);
    ASSERT_TRUE(list.has_value()) << "the scale's list never opened: " << WaitFailure();
    EXPECT_TRUE(list->Save(ScreenshotPath("scale-list.png")));
    const Box chosen = BoxOf(*list, kChosenEntry);
    const int pitch = chosen.bottom - chosen.top + 1;
    Click((chosen.left + chosen.right) / 2,
            (chosen.top + chosen.bottom) / 2 + (static_cast<int>(scale) - static_cast<int>(mScale)) * pitch);
    mScale = scale;
    LetLooksPass(3);
    TurnUntilStill(x, (content.top + content.bottom) / 2, false);
}

void MenuWalkHarness::TurnUntilStill(int x, int y, bool down) {
    ASSERT_TRUE(mScreen.MovePointer("Quorvane", x, y));
    std::optional<WindowPicture> before = CaptureAfterFrames(kFramesPerNotch);
    int stillNotches = 0;
    for (int notch = 0; notch < kMostNotches && before.has_value(); notch++) {
        ASSERT_TRUE(mScreen.TurnWheel(down));
        std::optional<WindowPicture> after = CaptureAfterFrames(kFramesPerNotch);
        stillNotches = after.has_value() && after->pixels == before->pixels ? stillNotches + 1 : 0;
        if (!after.has_value() || stillNotches == kStillNotchesAtTheEnd) {
            break;
        }
        before = std::move(after);
    }
}

void MenuWalkHarness::ResizeWithTheMenuClosed(ScreenSize window) {
    TapKey(XK_Escape);
    ASSERT_TRUE(WaitForPicture([](const WindowPicture& shown) { return !MenuOf(shown).has_value(); }, kLooksForAPage))
        << "the menu never closed: " << WaitFailure();
    ASSERT_TRUE(mScreen.ResizeWindow("Quorvane", window.width, window.height));
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture& shown) { return shown.width == window.width; }))
        << "the window never took its new size: " << WaitFailure();
    TapKey(XK_Escape);
    const auto opened =
        WaitForPicture([](const WindowPicture& shown) { return SelectedSidebarEntry(shown).Area() > 0; });
    ASSERT_TRUE(opened.has_value()) << "the menu never opened again: " << WaitFailure();
    EXPECT_TRUE(opened->Save(ScreenshotPath("reopened-" + std::to_string(window.width) + ".png")));
}

std::vector<std::string> MenuWalkHarness::WatchLines() const {
    const std::string log = ReadFile("logs/Quorvane.log");
    std::vector<std::string> lines;
    for (size_t at = log.find("[GuiTextBounds]"); at != std::string::npos; at = log.find("[GuiTextBounds]", at + 1)) {
        lines.push_back(log.substr(at, log.find('\n', at) - at));
    }
    return lines;
}

void MenuWalkHarness::Stop() {
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace qztest
