#pragma once
// The port menu walked as a player walks it, with the pointer alone: each header of the
// header row in turn, each page of its sidebar from the first down and back to the
// first, each page scrolled column by column to its end (and the scrolling region at
// its foot), the tooltips of its controls held on the way where asked, and the windows
// its buttons open (the preset editor, the colour pickers) opened and closed again.
// What each page shows is judged by the program's own watch of the GUI's bounds
// (CORRAN_GUI_TEXT_BOUNDS), whose lines a case reads from the log once it stopped.
#include "MenuPicture.h"
#include "SizedScreen.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qztest {

// The entries of "ImGui Menu Scaling", in its list's order.
enum class MenuScale { Small, Normal, Large, XLarge };

class MenuDriver : public SizedDisplayHarness {
  protected:
    // Drags with the left button from one point to another in steps the frames see.
    void DragFromTo(int fromX, int fromY, int toX, int toY);
    // ClickAt's click, each step held over the frames of one look: the menu's every
    // frame reads the pointer.
    void Click(int x, int y);
    // The picture with the pointer parked on the bar under the header row, where it
    // hovers nothing.
    std::optional<WindowPicture> ParkedMenu();

  private:
    struct ParkingPoint {
        int width, x, y;
    };
    // Where the pointer was last parked, in a window of that width.
    std::optional<ParkingPoint> mParkedAt;
};

class MenuWalkHarness : public MenuDriver {
  protected:
    // Starts the program with the menu open on Settings' first page, its window of
    // that size at the screen's top left, the GUI's bounds watched.
    void StartWithTheMenuOpen(ScreenSize window);
    // Walks every page of every header from the header shown (the first), each page
    // left at its first page again; the screenshots are named after the walk.
    void WalkEveryPage(const std::string& walk, bool holdTooltips);
    // Sets the menu scale through its combo box on the page shown, Settings' first,
    // then scrolls that page back to its top.
    void ChooseMenuScale(MenuScale scale);
    // Closes the menu (its windows are then judged), gives the window that size and
    // opens the menu again.
    void ResizeWithTheMenuClosed(ScreenSize window);
    // Brings the header row back to its start and selects its first header.
    void SelectTheFirstHeader();
    // The lines of the program's log where its watch told a text cut or never shown.
    std::vector<std::string> WatchLines() const;
    // Ends the program as the window's owner does; it exits 0.
    void Stop();

  private:
    void WalkTheHeader(const std::string& walk, int header, bool holdTooltips);
    void WalkThePage(const std::string& name, const Box& content, bool holdTooltips, bool presets);
    // Turns the wheel down (or up) with the pointer at (x, y) until two notches running
    // leave the picture as it was; on each view, the tooltips held where asked and the colour pickers
    // shown opened.
    void Scroll(const Box& content, int x, int y, bool down, bool holdTooltips, const std::string& name);
    // At the column's foot, after the page's end: a region scrolling on its own there
    // is scrolled up and down.
    void ScrollTheRegionAtTheFoot(const Box& content, const Box& column, const std::string& name);
    // Turns the wheel with the pointer at (x, y) until two notches running leave the
    // picture as it was.
    void TurnUntilStill(int x, int y, bool down);
    // Holds the pointer over each control of the view, or of the part of it a notch of
    // the wheel brought in, until its tooltip shows.
    void HoldTheTooltips(const Box& content, bool wholeView);
    // True when one was opened (the pointer then stands elsewhere).
    bool OpenThePickersShown(const WindowPicture& shown, const Box& content, const std::string& name);
    void OpenThePresetEditor(const Box& content, const std::string& name);
    // Clicks at (x, y), waits for a window to open over the picture before, keeps its
    // screenshot, scrolls it to its end and closes it with a click on the bar under the
    // header row; false when nothing opened.
    bool OpenAndClose(int x, int y, const WindowPicture& before, const std::string& screenshot);
    bool SelectTheNextHeader();
    void ReturnToTheFirstPage(const Box& first);

    // The colours of the pickers opened on the page being walked.
    std::set<uint32_t> mPickersOpened;
    MenuScale mScale = MenuScale::Normal;
};

} // namespace qztest
