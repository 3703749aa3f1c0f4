#include "WindowPicture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <stb_image_write.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace qztest {

namespace {

// The process id a window's client set on it (_NET_WM_PID); 0 when it set none.
long WindowPid(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) {
        return 0;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &value) == Success &&
        value != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<long*>(value);
        }
        XFree(value);
    }
    return pid;
}

bool IsViewableWindowTitled(Display* display, Window window, const std::string& prefix, long pid) {
    // The title's bytes whatever its encoding (SDL writes UTF-8): the prefix is ASCII.
    XTextProperty name {};
    if (XGetWMName(display, window, &name) == 0 || name.value == nullptr) {
        return false;
    }
    const bool match = std::string(reinterpret_cast<const char*>(name.value), name.nitems).rfind(prefix, 0) == 0;
    XFree(name.value);
    XWindowAttributes attributes;
    return match && (pid == 0 || WindowPid(display, window) == pid) &&
           XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The window below parent (parent included) whose title starts with prefix and, unless
// pid is 0, whose client is that process; 0 if none.
Window FindWindow(Display* display, Window parent, const std::string& prefix, long pid) {
    if (IsViewableWindowTitled(display, parent, prefix, pid)) {
        return parent;
    }
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; i++) {
        found = FindWindow(display, children[i], prefix, pid);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Where a channel sits in a pixel value: its mask, the mask's lowest bit and width.
struct ChannelLayout {
    explicit ChannelLayout(unsigned long channelMask)
        : mask(channelMask), shift(channelMask == 0 ? 0 : std::countr_zero(channelMask)),
          bits(std::popcount(channelMask)) {}

    // The channel of a pixel value, widened to 8 bits.
    uint8_t Of(unsigned long pixel) const {
        if (bits == 0) {
            return 0;
        }
        const unsigned long value = (pixel & mask) >> shift;
        return static_cast<uint8_t>(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
    }

    unsigned long mask;
    int shift;
    int bits;
};

} // namespace

size_t WindowPicture::Count(Rgb colour) const {
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

bool WindowPicture::Save(const std::string& path) const {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    static_assert(sizeof(Rgb) == 3, "the pixels are packed rows of red, green and blue");
    // Written at nearly every step of a case and looked at seldom: the quickest
    // compression, one filter for every row instead of the best of five tried on each.
    stbi_write_png_compression_level = 1;
    stbi_write_force_png_filter = 1;
    return !pixels.empty() && stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

XScreen::XScreen() = default;

XScreen::XScreen(const std::string& displayName) {
    Reconnect(displayName);
}

void XScreen::Reconnect(const std::string& displayName) {
    Close();
    // The server resets when its last client leaves, as the previous test's did, and
    // refuses connections while it does: a few tries bridge the reset.
    mDisplay = XOpenDisplay(displayName.c_str());
    for (int attempt = 0; attempt < 50 && mDisplay == nullptr && !displayName.empty(); attempt++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        mDisplay = XOpenDisplay(displayName.c_str());
    }
    // A window that goes away between finding and reading it is not an error of the
    // test: the capture simply finds nothing.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // A connection lost is this screen's, and the case's failure (the harness tells
    // it): Xlib's own handlers would print and end the whole test process, its other
    // cases unrun and its servers left running.
    XSetIOErrorHandler([](Display*) { return 0; });
    if (mDisplay != nullptr) {
        XSetIOErrorExitHandler(
            mDisplay, [](Display*, void* screen) { static_cast<XScreen*>(screen)->mLost = true; }, this);
    }
}

XScreen::~XScreen() {
    Close();
}

void XScreen::Close() {
    ReleaseSharedImage();
    mSharedRefused = false;
    mSharedFailures = 0;
    mLost = false;
    if (mDisplay != nullptr) {
        XCloseDisplay(mDisplay);
        mDisplay = nullptr;
    }
    mDamageWindow = 0;
    mDamage = 0;
    mFrames = 0;
}

void XScreen::WhitenRoot() {
    const Window root = DefaultRootWindow(mDisplay);
    XSetWindowBackground(mDisplay, root, WhitePixel(mDisplay, DefaultScreen(mDisplay)));
    XClearWindow(mDisplay, root);
    XSync(mDisplay, False);
}

namespace {

// The shared-memory extension: the server writes a window's picture straight into memory
// the case has mapped, instead of sending it over the connection (8 MB a look at
// 1920x1080). Its library is opened when first needed, as the other extensions' are.
struct SharedMemory {
    using Query = Bool (*)(Display*);
    using Create = XImage* (*)(Display*, Visual*, unsigned int, int, char*, XShmSegmentInfo*, unsigned int,
                               unsigned int);
    using Attach = Bool (*)(Display*, XShmSegmentInfo*);
    using Read = Bool (*)(Display*, Drawable, XImage*, int, int, unsigned long);
    Query query = nullptr;
    Create create = nullptr;
    Attach attach = nullptr;
    Attach detach = nullptr;
    Read get = nullptr;

    SharedMemory() {
        void* library = dlopen("libXext.so.6", RTLD_NOW);
        if (library != nullptr) {
            query = reinterpret_cast<Query>(dlsym(library, "XShmQueryExtension"));
            create = reinterpret_cast<Create>(dlsym(library, "XShmCreateImage"));
            attach = reinterpret_cast<Attach>(dlsym(library, "XShmAttach"));
            detach = reinterpret_cast<Attach>(dlsym(library, "XShmDetach"));
            get = reinterpret_cast<Read>(dlsym(library, "XShmGetImage"));
        }
    }
    static const SharedMemory& Get() {
        static const SharedMemory shared;
        return shared;
    }
    static bool On(Display* display) {
        const SharedMemory& shared = Get();
        return shared.query != nullptr && shared.create != nullptr && shared.attach != nullptr &&
               shared.detach != nullptr && shared.get != nullptr && shared.query(display);
    }
};

// Converts the image's pixels into picture's, reusing its memory.
void ReadPixels(XImage* image, WindowPicture& picture) {
    picture.width = image->width;
    picture.height = image->height;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    const ChannelLayout red(image->red_mask);
    const ChannelLayout green(image->green_mask);
    const ChannelLayout blue(image->blue_mask);
    // The usual 32-bit pixels are read straight from the rows, and the usual 24-bit
    // colour in them (blue in the lowest byte) is copied byte by byte: a case reads the
    // whole window at nearly every look. Other layouts go through the library, a call
    // per pixel.
    const bool rowsOf32Bits = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    const bool bytesOfRgb =
        rowsOf32Bits && image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
    Rgb* out = picture.pixels.data();
    for (int y = 0; y < picture.height; y++) {
        const auto* row =
            reinterpret_cast<const unsigned char*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
        for (int x = 0; x < picture.width; x++) {
            const unsigned char* bytes = rowsOf32Bits ? row + static_cast<size_t>(x) * 4 : nullptr;
            if (bytesOfRgb) {
                *out++ = { bytes[2], bytes[1], bytes[0] };
                continue;
            }
            const unsigned long pixel =
                rowsOf32Bits ? bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<unsigned long>(bytes[3]) << 24
                             : XGetPixel(image, x, y);
            *out++ = { red.Of(pixel), green.Of(pixel), blue.Of(pixel) };
        }
    }
}

} // namespace

struct SharedImage {
    XShmSegmentInfo segment {};
    XImage* image = nullptr;
    VisualID visual = 0;
    int depth = 0;
};

namespace {

// An image of that size and visual in a segment the server has attached; nothing when
// the server or the system refused one.
std::unique_ptr<SharedImage> MakeSharedImage(Display* display, Visual* visual, int depth, int width, int height) {
    auto shared = std::make_unique<SharedImage>();
    shared->image = SharedMemory::Get().create(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                               &shared->segment, static_cast<unsigned>(width),
                                               static_cast<unsigned>(height));
    if (shared->image == nullptr) {
        return nullptr;
    }
    shared->visual = XVisualIDFromVisual(visual);
    shared->depth = depth;
    shared->segment.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(shared->image->bytes_per_line) * height, IPC_CREAT | 0600);
    void* memory = shared->segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(shared->segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        if (shared->segment.shmid >= 0) {
            shmctl(shared->segment.shmid, IPC_RMID, nullptr);
        }
        XDestroyImage(shared->image);
        return nullptr;
    }
    shared->segment.shmaddr = shared->image->data = static_cast<char*>(memory);
    shared->segment.readOnly = False;
    SharedMemory::Get().attach(display, &shared->segment);
    XSync(display, False);
    // Marked for removal at once: the segment goes when both sides have let it go, even
    // if the case ends without closing the screen.
    shmctl(shared->segment.shmid, IPC_RMID, nullptr);
    return shared;
}

} // namespace

std::optional<WindowPicture> XScreen::Capture(const std::string& titlePrefix) {
    WindowPicture picture;
    if (!Capture(titlePrefix, picture)) {
        return std::nullopt;
    }
    return picture;
}

bool XScreen::Capture(const std::string& titlePrefix, WindowPicture& picture) {
    const Window window = FindWindow(mDisplay, DefaultRootWindow(mDisplay), titlePrefix, mPid);
    return window != 0 && ReadWindow(window, picture);
}

bool XScreen::ReadWindow(unsigned long window, WindowPicture& picture) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(mDisplay, window, &attributes) == 0) {
        return false;
    }
    if (!mSharedRefused && SharedMemory::On(mDisplay)) {
        if (mShared != nullptr &&
            (mShared->image->width != attributes.width || mShared->image->height != attributes.height ||
             mShared->visual != XVisualIDFromVisual(attributes.visual) || mShared->depth != attributes.depth)) {
            ReleaseSharedImage();
        }
        if (mShared == nullptr) {
            mShared = MakeSharedImage(mDisplay, attributes.visual, attributes.depth, attributes.width, attributes.height);
        }
        if (mShared != nullptr &&
            SharedMemory::Get().get(mDisplay, window, mShared->image, 0, 0, AllPlanes) != False) {
            mSharedFailures = 0;
            ReadPixels(mShared->image, picture);
            return true;
        }
        // A window that went between finding and reading it fails here too; a server
        // that never reads into the segment fails every time, so it is asked no more.
        mSharedRefused = mShared == nullptr || ++mSharedFailures >= kSharedFailuresToGiveUp;
    }
    XImage* image = XGetImage(mDisplay, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    ReadPixels(image, picture);
    XDestroyImage(image);
    return true;
}

void XScreen::ReleaseSharedImage() {
    if (mShared == nullptr) {
        return;
    }
    if (mDisplay != nullptr && !mLost) {
        SharedMemory::Get().detach(mDisplay, &mShared->segment);
        XSync(mDisplay, False);
    }
    shmdt(mShared->segment.shmaddr);
    // The segment's memory is not the library's to free.
    mShared->image->data = nullptr;
    XDestroyImage(mShared->image);
    mShared.reset();
}

bool XScreen::SendKey(const std::string& titlePrefix, unsigned long keysym, bool press) {
    const Window window = FindWindow(mDisplay, DefaultRootWindow(mDisplay), titlePrefix, mPid);
    if (window == 0) {
        return false;
    }
    XKeyEvent event {};
    event.type = press ? KeyPress : KeyRelease;
    event.display = mDisplay;
    event.window = window;
    event.root = DefaultRootWindow(mDisplay);
    event.subwindow = None;
    event.time = CurrentTime;
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(mDisplay, static_cast<KeySym>(keysym));
    const long mask = press ? KeyPressMask : KeyReleaseMask;
    const bool sent = XSendEvent(mDisplay, window, True, mask, reinterpret_cast<XEvent*>(&event)) != 0;
    XSync(mDisplay, False);
    return sent;
}

namespace {

// The X server's test extension makes pointer input as a real mouse does; the library
// is opened when first needed, so the tests link no further library.
struct FakeInput {
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned int, int, unsigned long);
    Motion motion = nullptr;
    Button button = nullptr;

    FakeInput() {
        void* library = dlopen("libXtst.so.6", RTLD_NOW);
        if (library != nullptr) {
            motion = reinterpret_cast<Motion>(dlsym(library, "XTestFakeMotionEvent"));
            button = reinterpret_cast<Button>(dlsym(library, "XTestFakeButtonEvent"));
        }
    }
    static const FakeInput& Get() {
        static const FakeInput input;
        return input;
    }
};

} // namespace

namespace {

// The server's damage reports, through the extension's library opened when first
// needed (as the test extension's is); the report's layout is that library's.
struct DamageReports {
    struct Notify {
        int type;
        unsigned long serial;
        Bool sendEvent;
        Display* display;
        Drawable drawable;
        unsigned long damage;
        int level;
        Bool more;
        Time timestamp;
        XRectangle area;
        XRectangle geometry;
    };
    using Query = Bool (*)(Display*, int*, int*);
    using Create = unsigned long (*)(Display*, Drawable, int);
    using Destroy = void (*)(Display*, unsigned long);
    // Every drawing into the window reported as its own rectangle.
    static constexpr int kRawRectangles = 0;
    Query query = nullptr;
    Create create = nullptr;
    Destroy destroy = nullptr;

    DamageReports() {
        void* library = dlopen("libXdamage.so.1", RTLD_NOW);
        if (library != nullptr) {
            query = reinterpret_cast<Query>(dlsym(library, "XDamageQueryExtension"));
            create = reinterpret_cast<Create>(dlsym(library, "XDamageCreate"));
            destroy = reinterpret_cast<Destroy>(dlsym(library, "XDamageDestroy"));
        }
    }
    static const DamageReports& Get() {
        static const DamageReports reports;
        return reports;
    }
    // The event type of a damage report on this connection; -1 without the extension.
    static int EventType(Display* display) {
        const DamageReports& reports = Get();
        int eventBase = 0;
        int errorBase = 0;
        if (reports.query == nullptr || reports.create == nullptr || reports.destroy == nullptr ||
            !reports.query(display, &eventBase, &errorBase)) {
            return -1;
        }
        return eventBase;
    }
};

} // namespace

void XScreen::FollowProcess(long pid) {
    if (pid == mPid) {
        return;
    }
    mPid = pid;
    // The server may give a new program's window the id an ended one's had: the damage
    // followed is made anew for whatever window the new process shows.
    if (mDamage != 0 && DamageReports::EventType(mDisplay) >= 0) {
        CountPresents();
        DamageReports::Get().destroy(mDisplay, mDamage);
    }
    mDamage = 0;
    mDamageWindow = 0;
}

int64_t XScreen::FramesPresented(const std::string& titlePrefix) {
    if (DamageReports::EventType(mDisplay) < 0) {
        return -1;
    }
    const Window window = FindWindow(mDisplay, DefaultRootWindow(mDisplay), titlePrefix, mPid);
    if (window != 0 && window != mDamageWindow) {
        if (mDamage != 0) {
            DamageReports::Get().destroy(mDisplay, mDamage);
        }
        mDamage = DamageReports::Get().create(mDisplay, window, DamageReports::kRawRectangles);
        mDamageWindow = window;
        XSync(mDisplay, False);
    }
    CountPresents();
    return mFrames;
}

void XScreen::CountPresents() {
    const int damageEvent = DamageReports::EventType(mDisplay);
    XSync(mDisplay, False);
    while (XPending(mDisplay) > 0) {
        XEvent event;
        XNextEvent(mDisplay, &event);
        DamageReports::Notify notify {};
        static_assert(sizeof(notify) <= sizeof(event));
        std::memcpy(&notify, &event, sizeof(notify));
        // A swap puts the whole picture, in one piece or in bands from the top: the
        // piece that spans the width and reaches the bottom row ends a frame.
        if (event.type == damageEvent && notify.damage == mDamage && notify.area.x == 0 &&
            notify.area.width == notify.geometry.width &&
            notify.area.y + notify.area.height == notify.geometry.height) {
            mFrames++;
        }
    }
}

bool XScreen::MovePointer(const std::string& titlePrefix, int x, int y) {
    const Window window = FindWindow(mDisplay, DefaultRootWindow(mDisplay), titlePrefix, mPid);
    if (window == 0 || FakeInput::Get().motion == nullptr) {
        return false;
    }
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), x, y, &rootX, &rootY, &child);
    FakeInput::Get().motion(mDisplay, DefaultScreen(mDisplay), rootX, rootY, 0);
    XSync(mDisplay, False);
    return true;
}

bool XScreen::MaximizeWindow(const std::string& titlePrefix) {
    const Window window = FindWindow(mDisplay, DefaultRootWindow(mDisplay), titlePrefix, mPid);
    if (window == 0) {
        return false;
    }
    const int screen = DefaultScreen(mDisplay);
    XMoveResizeWindow(mDisplay, window, 0, 0, static_cast<unsigned>(DisplayWidth(mDisplay, screen)),
                      static_cast<unsigned>(DisplayHeight(mDisplay, screen)));
    XSync(mDisplay, False);
    return true;
}

bool XScreen::ResizeWindow(const std::string& titlePrefix, int width, int height) {
    const Window window = FindWindow(mDisplay, DefaultRootWindow(mDisplay), titlePrefix, mPid);
    if (window == 0) {
        return false;
    }
    XResizeWindow(mDisplay, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(mDisplay, False);
    return true;
}

bool XScreen::CloseWindow(const std::string& titlePrefix) {
    const Window window = FindWindow(mDisplay, DefaultRootWindow(mDisplay), titlePrefix, mPid);
    if (window == 0) {
        return false;
    }
    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(mDisplay, window, False, NoEventMask, &close);
    XSync(mDisplay, False);
    return true;
}

bool XScreen::PressButton(bool press) {
    if (FakeInput::Get().button == nullptr) {
        return false;
    }
    FakeInput::Get().button(mDisplay, Button1, press ? True : False, 0);
    XSync(mDisplay, False);
    return true;
}

bool XScreen::TurnWheel(bool down) {
    if (FakeInput::Get().button == nullptr) {
        return false;
    }
    // The X server reports the wheel as buttons 4 (up) and 5 (down), each a press and a release.
    const unsigned int button = down ? Button5 : Button4;
    FakeInput::Get().button(mDisplay, button, True, 0);
    FakeInput::Get().button(mDisplay, button, False, 0);
    XSync(mDisplay, False);
    return true;
}

} // namespace qztest
