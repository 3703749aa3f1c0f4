#pragma once
// The X display as a screenshot tool sees it: what a window shows, read back from the
// X server, so a test checks the picture the program presented, not what it meant to
// draw. The connection stays open while the object lives, which also keeps the
// server from resetting what the test set up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace qztest {

// An image in memory shared with the X server (WindowPicture.cpp).
struct SharedImage;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct WindowPicture {
    int width = 0;
    int height = 0;
    // Rows from the top, each left to right.
    std::vector<Rgb> pixels;

    // How many pixels have exactly that colour.
    size_t Count(Rgb colour) const;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    // Writes the picture as a PNG, making its folder; false when that fails.
    bool Save(const std::string& path) const;
};

class XScreen {
  public:
    // Connected to nothing, or to the display named; IsOpen answers whether that worked.
    XScreen();
    explicit XScreen(const std::string& displayName);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    // Whether the connection was lost (its server gone, or closing it): every request
    // since has done nothing.
    bool Lost() const { return mLost; }
    // Leaves the display for the one named, forgetting what it followed there.
    void Reconnect(const std::string& displayName);
    // Leaves the display; a connection must go before its server does.
    void Close();
    // From now on only windows that process made count (their _NET_WM_PID); 0: any.
    void FollowProcess(long pid);
    // Paints the root window white, so a new window whose program has not drawn yet
    // shows white where it has no picture of its own.
    void WhitenRoot();
    // The picture of the first mapped window whose title starts with titlePrefix;
    // nothing when there is no such window.
    std::optional<WindowPicture> Capture(const std::string& titlePrefix);
    // The same into picture, whose pixels keep their memory from one capture to the
    // next: a wait that looks at the window many times a second allocates it once.
    // False, and picture as it was, when there is no such window.
    bool Capture(const std::string& titlePrefix, WindowPicture& picture);
    // Delivers a key press or release (an X keysym) to that window, as the keyboard
    // would; false when there is no such window.
    bool SendKey(const std::string& titlePrefix, unsigned long keysym, bool press);
    // Moves the pointer to (x, y) of that window, as the mouse would; false when there
    // is no such window or the server has no test extension.
    bool MovePointer(const std::string& titlePrefix, int x, int y);
    // Presses or releases the left mouse button where the pointer is, as the mouse would.
    bool PressButton(bool press);
    // Turns the mouse wheel one notch where the pointer is: towards the user (down)
    // or away from the user (up).
    bool TurnWheel(bool down);
    // Fills the screen with that window, as a window manager does when the player
    // maximizes it; false when there is no such window.
    bool MaximizeWindow(const std::string& titlePrefix);
    // Gives that window the size where it stands, as a player dragging its lower right
    // corner does; false when there is no such window.
    bool ResizeWindow(const std::string& titlePrefix, int width, int height);
    // Asks that window to close, as a window manager does when the player clicks its
    // close button; false when there is no such window.
    bool CloseWindow(const std::string& titlePrefix);

    // How many whole pictures the window titled so has been given since this was first
    // asked (the program's buffer swaps, as the server's damage reports tell them): the
    // program's own count of frames presented, whatever the pace of the machine. It
    // counts from when the window first showed to this call, and keeps counting a window
    // that went away; -1 when the server reports no damage.
    int64_t FramesPresented(const std::string& titlePrefix);

  private:
    // Takes the damage reports queued for this connection into mFrames.
    void CountPresents();
    // Reads the window's picture into picture; false when the server gave none.
    bool ReadWindow(unsigned long window, WindowPicture& picture);
    void ReleaseSharedImage();

    _XDisplay* mDisplay = nullptr;
    bool mLost = false;
    long mPid = 0;
    // The window whose damage is followed, the server's damage object on it, and the
    // whole pictures it was given.
    unsigned long mDamageWindow = 0;
    unsigned long mDamage = 0;
    int64_t mFrames = 0;
    // The image the last window's picture was read into, kept for the next capture of a
    // window of its size and visual.
    std::unique_ptr<SharedImage> mShared;
    // Shared reads that failed in a row (a window gone between finding and reading it
    // fails one too); after a few every capture goes over the connection.
    static constexpr int kSharedFailuresToGiveUp = 3;
    int mSharedFailures = 0;
    bool mSharedRefused = false;
};

} // namespace qztest
