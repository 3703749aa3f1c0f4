/*
 * Does the calculations behind the DXGI window: monitor matching, unpacking of message parameters,
 * raw mouse records, swap chain and present settings, frame pacing and latency planning. The
 * functions keep no state between calls; the caller passes in values such as the last present time
 * or the applied latency and stores the results. Only the pacing function waits.
 */
#include "yarro/backends/gfx_dxgi_rules.h"

#include <algorithm>
#include <cstring>

namespace Yarro {

namespace {

// Right and bottom are excluded, so a point on the edge between two monitors belongs to one of
// them.
bool Contains(const RECT& rect, int32_t x, int32_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Both extents must be positive: for rectangles apart in both directions, two negative values
// would multiply to a positive area.
int64_t IntersectionArea(const RECT& a, const RECT& b) {
    const int64_t width = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
    const int64_t height = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Records are 8-byte aligned in the buffered read on 64-bit systems.
constexpr size_t kRawInputAlignment = 8;

} // namespace

// Prefers the monitor under the centre of the window, then the one with the largest overlap, the
// first winning a tie. Otherwise it returns the primary monitor with found set to false, or an
// empty one if there is none.
DxgiMonitorMatch DxgiFindMonitor(const std::vector<DxgiMonitor>& monitors, int32_t x, int32_t y, int32_t width,
                                 int32_t height) {
    const int32_t centreX = x + width / 2;
    const int32_t centreY = y + height / 2;
    for (const auto& monitor : monitors) {
        if (Contains(monitor.rect, centreX, centreY)) {
            return { monitor, true };
        }
    }
    const RECT window = { x, y, x + width, y + height };
    const DxgiMonitor* best = nullptr;
    int64_t bestArea = 0;
    for (const auto& monitor : monitors) {
        const int64_t area = IntersectionArea(monitor.rect, window);
        if (area > bestArea) {
            best = &monitor;
            bestArea = area;
        }
    }
    if (best != nullptr) {
        return { *best, true };
    }
    DxgiMonitor fallback {};
    for (const auto& monitor : monitors) {
        if (monitor.primary) {
            fallback = monitor;
        }
    }
    return { fallback, false };
}

int32_t DxgiSignedHighWord(uint64_t param) {
    // The 16-bit cast restores the sign: 0xFFF6 becomes -10.
    return static_cast<int16_t>(static_cast<uint16_t>(param >> 16));
}

int32_t DxgiSignedLowWord(uint64_t param) {
    return static_cast<int16_t>(static_cast<uint16_t>(param));
}

uint32_t DxgiHighWord(uint64_t param) {
    return static_cast<uint16_t>(param >> 16);
}

uint32_t DxgiLowWord(uint64_t param) {
    return static_cast<uint16_t>(param);
}

float DxgiWheelNotches(WPARAM wParam) {
    // A notch is 120 units, so 240 gives 2 and -120 gives -1.
    return static_cast<float>(DxgiSignedHighWord(wParam) / 120);
}

int32_t DxgiExtraButton(WPARAM wParam) {
    const uint32_t button = DxgiHighWord(wParam);
    // Extra buttons 1 and 2 become 3 and 4, after the three main ones.
    return button == 1 || button == 2 ? static_cast<int32_t>(button) + 2 : -1;
}

int32_t DxgiKeyScancode(LPARAM lParam) {
    // Keeps nine bits, the scan code and the extended-key flag: 0x011D0001 gives 0x11D.
    return static_cast<int32_t>((static_cast<uint64_t>(lParam) >> 16) & 0x1FF);
}

void DxgiAddRawMouseMotion(const uint8_t* records, size_t size, uint32_t count, int32_t& x, int32_t& y) {
    size_t offset = 0;
    for (uint32_t i = 0; i < count && offset + sizeof(RAWINPUTHEADER) <= size; i++) {
        RAWINPUTHEADER header;
        std::memcpy(&header, records + offset, sizeof(header));
        // A size below the header's could stall the walk, and one beyond the remaining bytes would
        // read past the buffer.
        if (header.dwSize < sizeof(RAWINPUTHEADER) || header.dwSize > size - offset) {
            return;
        }
        if (header.dwType == RIM_TYPEMOUSE && header.dwSize >= sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE)) {
            RAWMOUSE mouse;
            std::memcpy(&mouse, records + offset + sizeof(RAWINPUTHEADER), sizeof(mouse));
            x += mouse.lLastX;
            y += mouse.lLastY;
        }
        // Rounds up to the next multiple of 8, so 45 becomes 48.
        offset = (offset + header.dwSize + kRawInputAlignment - 1) & ~(kRawInputAlignment - 1);
    }
}

RECT DxgiCaptureClipRect(int32_t x, int32_t y, uint32_t width, uint32_t height) {
    // A client area of 640 x 480 at (100, 100) gives 419..421 by 339..341.
    const LONG left = x + static_cast<LONG>(width / 2) - 1;
    const LONG top = y + static_cast<LONG>(height / 2) - 1;
    return { left, top, left + 2, top + 2 };
}

DXGI_SWAP_CHAIN_DESC1 DxgiSwapChainDesc(bool windows8OrLater, bool flipDiscard, bool waitableObject, bool tearing) {
    DXGI_SWAP_CHAIN_DESC1 desc {};
    // Zero width and height make DXGI use the window's client size.
    desc.Width = 0;
    desc.Height = 0;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.Stereo = FALSE;
    desc.SampleDesc.Count = 1;
    desc.SampleDesc.Quality = 0;
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 3;
    desc.Scaling = windows8OrLater ? DXGI_SCALING_NONE : DXGI_SCALING_STRETCH;
    desc.SwapEffect = flipDiscard ? DXGI_SWAP_EFFECT_FLIP_DISCARD : DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
    desc.AlphaMode = DXGI_ALPHA_MODE_UNSPECIFIED;
    desc.Flags = (waitableObject ? DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT : 0) |
                 (tearing ? DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING : 0);
    return desc;
}

DxgiPresentArgs DxgiPresentArgsFor(bool tearingSupported, bool vsync) {
    // DXGI accepts the tearing flag only with a sync interval of 0.
    if (tearingSupported && !vsync) {
        return { 0, DXGI_PRESENT_ALLOW_TEARING };
    }
    return { vsync ? 1u : 0u, 0 };
}

uint64_t DxgiPaceFrame(PacingClock& clock, uint64_t previousPresent, uint32_t targetFps) {
    if (targetFps == 0) {
        return clock.Now();
    }
    const uint64_t target = previousPresent + static_cast<uint32_t>(kPacingUnitsPerSecond) / targetFps;
    // Signed, so a target already past gives a negative value and no sleep. The margin is left for
    // the loop below, because a sleep may overrun.
    const int64_t remaining = static_cast<int64_t>(target) - static_cast<int64_t>(clock.Now()) - kPacingSpinMargin;
    if (remaining > 0) {
        clock.Sleep(remaining);
    }
    while (clock.Now() < target) {
        clock.Pause();
    }
    // Returns the actual time, so a late frame shifts the schedule and is not made up for.
    return clock.Now();
}

std::vector<DxgiLatencyStep> DxgiLatencySteps(uint32_t applied, uint32_t requested, bool hasWaitableObject) {
    std::vector<DxgiLatencyStep> steps;
    // Lowering the latency first drains the frames already queued: from 3 to 2 the steps are apply
    // 1, wait three times, apply 2.
    if (applied > requested) {
        steps.push_back({ DxgiLatencyStep::Apply, 1 });
        for (uint32_t i = 0; hasWaitableObject && i < applied; i++) {
            steps.push_back({ DxgiLatencyStep::Wait, 0 });
        }
        steps.push_back({ DxgiLatencyStep::Apply, requested });
        return steps;
    }
    if (applied != requested) {
        steps.push_back({ DxgiLatencyStep::Apply, requested });
    }
    if (hasWaitableObject) {
        steps.push_back({ DxgiLatencyStep::Wait, 0 });
    }
    return steps;
}

} // namespace Yarro
