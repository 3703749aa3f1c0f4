#pragma once
// The running program against the tests' own room server on 127.0.0.1: the server
// started, the program's configuration naming it and a room, the menu open on its
// co-op page over a flat map, and the client enabled with the pointer.
#include "CheckeredFlatMap.h"
#include "SizedScreen.h"

#include "support/IdleConnections.h"
#include "support/KelstoTestServer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace qztest {

// The program's log line once it joined the room server.
inline constexpr const char* kCoopConnected = "[Network] Connection to server established!";

// The map an existing game starts in, and game 1's file as an earlier run left it,
// written by hand, which starts it there.
inline constexpr int kStartMap = 1;
inline constexpr const char* kGameOneFile = R"({"savedItems": {"zorbleTokens": 0, "eggs": 0, "redFeathers": 0,
    "goldFeathers": 0, "plinketTotal": 0}, "corran": {"fileType": 0}})";

// Over the flat map (pure green and blue under a black sky), the only light grey is a
// toast's text, the only pale red its "Server:" before a server message, and the only
// pale blue a teammate's name before a co-op toast; the edges of the scaled glyphs
// blend, so a shade counts by its hue. They are objects, not functions, so that the
// counts below, which ask them of every pixel of every look, inline them.
inline constexpr auto IsToastText = [](Rgb pixel) {
    return pixel.r >= 96 && std::abs(pixel.r - pixel.g) <= 8 && std::abs(pixel.r - pixel.b) <= 8;
};
inline constexpr auto IsServerPrefix = [](Rgb pixel) {
    return pixel.r >= 128 && pixel.g + 48 < pixel.r && std::abs(pixel.g - pixel.b) <= 8;
};
// Over the green tiles its edges turn green, never red; the grey text's edges over the
// blue tiles are bluish too, but never this blue.
inline constexpr auto IsTeammatePrefix = [](Rgb pixel) {
    return pixel.r >= 72 && pixel.r <= pixel.g + 8 && pixel.b >= 200 && pixel.b >= pixel.g + 48;
};

// The co-op page's "Enable" and "Disable" buttons at rest, in the green and red theme
// colours.
constexpr Rgb kEnableButton { 0, 140, 0 };
constexpr Rgb kDisableButton { 140, 0, 0 };

// The pixels of a kind, in all or within a box, and the smallest box around them
// (empty: left past right).
template <typename Kind> size_t CountOf(const WindowPicture& picture, Kind kind) {
    return static_cast<size_t>(std::count_if(picture.pixels.begin(), picture.pixels.end(), kind));
}
template <typename Kind> size_t CountOfIn(const WindowPicture& picture, Kind kind, Box box) {
    size_t count = 0;
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, picture.height - 1); y++) {
        for (int x = std::max(box.left, 0); x <= std::min(box.right, picture.width - 1); x++) {
            count += kind(picture.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}
template <typename Kind> Box BoxOf(const WindowPicture& picture, Kind kind) {
    Box box { picture.width, picture.height, -1, -1 };
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            if (kind(picture.At(x, y))) {
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y) };
            }
        }
    }
    return box;
}

// The runs of rows holding a pixel of the kind: the lines of text.
template <typename Kind> int RowRunsOf(const WindowPicture& picture, Kind kind) {
    int runs = 0;
    bool previous = false;
    for (int y = 0; y < picture.height; y++) {
        bool held = false;
        for (int x = 0; x < picture.width && !held; x++) {
            held = kind(picture.At(x, y));
        }
        runs += held && !previous ? 1 : 0;
        previous = held;
    }
    return runs;
}

// The blocks of rows holding a pixel of the kind: the toasts, each of one or more lines.
// Thin strokes that blend with the floor break a line into runs of rows, so a gap no
// taller than twice a block's first run joins the next run to it.
template <typename Kind> int RowBlocksOf(const WindowPicture& picture, Kind kind) {
    int blocks = 0;
    int blockLineHeight = 0;
    int runTop = -1;
    int lastBottom = -1;
    for (int y = 0; y <= picture.height; y++) {
        bool held = false;
        for (int x = 0; y < picture.height && x < picture.width && !held; x++) {
            held = kind(picture.At(x, y));
        }
        if (held && runTop < 0) {
            runTop = y;
        } else if (!held && runTop >= 0) {
            if (lastBottom < 0 || runTop - lastBottom > 2 * blockLineHeight) {
                blocks++;
                blockLineHeight = y - runTop;
            }
            lastBottom = y;
            runTop = -1;
        }
    }
    return blocks;
}

// Over the game alone: a room's reason for shutting the client out after "Server:" on
// its line, in the only toast (no connection was made, so none is told lost).
bool ShowsTheRoomsReasonAlone(const WindowPicture& shown);

// The co-op page's yellow words on why the client is not in the room yet (a host not
// found, a room server that does not answer, a room's refusal); the glyphs' edges blend
// with the dark page, so a shade counts by its hue.
bool IsPageNoticeText(Rgb pixel);
// The notice's pixels on the menu's page (0 with no menu shown).
size_t PageNoticeTextCount(const WindowPicture& shown);
// The connect button in either colour, at rest or under the pointer, which lightens it
// and lets the floor through: by its hue.
bool IsDisableButton(Rgb pixel);
bool IsEnableButton(Rgb pixel);
// The box around the menu page's pixels of a kind (empty: left past right, also with
// no menu shown).
Box PageBoxOf(const WindowPicture& shown, bool (*kind)(Rgb));
// The last row of the page in view: where the white bar right of the sidebar ends; -1
// with no menu shown.
int PageBottom(const WindowPicture& shown);
// The page's notice shows whole: words the page cuts short reach its lower edge.
bool ShowsThePageNoticeWhole(const WindowPicture& shown);

// How many times the part appears in the text (the program's log lines of a kind).
size_t Occurrences(const std::string& text, const std::string& part);

class CoopProgramHarness : public SizedDisplayHarness {
  protected:
    void TearDown() override;

    // Starts the room server on the clock (which times its joins), then the program with
    // the menu on its co-op page, the server's address (or the host given instead, on
    // the ClientPort) and the room filled in.
    void StartWithTheCoopPage(const std::string& room, std::shared_ptr<HostOs::Clock> clock = HostOs::SteadyClock(),
                              const std::string& host = "127.0.0.1");
    // The port the program connects to, once the server has started: the server's own,
    // unless a case puts a link between.
    virtual uint16_t ClientPort() { return mServer->Port(); }
    // The size the program's window opens at: the display's, unless a case resizes it.
    virtual ScreenSize FirstWindow() const { return Size(); }

    // Presses "Enable" (or "Disable") on the co-op page, turning the wheel over the page
    // until it is in view; the page as it showed before the click.
    std::optional<WindowPicture> PressEnable();
    std::optional<WindowPicture> PressDisable();
    // PressEnable, then closes the menu with Escape so that the game shows whole.
    void EnableTheClient();

    // The page turned with the wheel, a turn at a time, until it shows what the case
    // expects; nothing when it never did.
    template <typename Shows> std::optional<WindowPicture> TurnUntil(bool down, Shows shows) {
        for (int turn = 0; turn < 20; turn++) {
            if (auto shown = WaitForPicture(shows, 20)) {
                return shown;
            }
            EXPECT_TRUE(mScreen.TurnWheel(down));
        }
        return std::nullopt;
    }
    // Clicks the page's "Disable" button, turning the page back up until it is in view;
    // false when it never showed.
    bool ClickDisableOnThePage();

    // Opens connections that never join until the server holds as many as it serves.
    void FillTheServer();

    void StopTheProgram();

    // The program's handshake as the server received it (null before it came): its
    // client state is what teammates take as their own, so that the program hears them
    // (the same game and version).
    nlohmann::json ProgramHandshake();
    // The map the program last told the room it loaded (0 before it told of one).
    int ProgramMap();

    std::unique_ptr<KelstoTestServer> mServer;
    // What StartWithTheCoopPage writes besides: the game archive's rows and entries (the
    // flat map when it has none), and members added to the configuration's "CVars" and
    // to its "gSettings", each followed by a comma.
    GameArchiveParts mArchive;
    std::string mMoreCVars;
    std::string mMoreSettings;

  private:
    std::optional<WindowPicture> PressButton(Rgb button, const char* label);

    std::unique_ptr<IdleConnections> mIdle;
};

} // namespace qztest
