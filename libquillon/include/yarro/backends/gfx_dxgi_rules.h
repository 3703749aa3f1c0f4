#pragma once
// The decisions of the DXGI window back-end as plain functions: which monitor a
// window is on, how mouse messages map to buttons and wheel steps, how buffered raw
// input is walked, the swap chain's description, presentation flags, the pacing
// wait and the frame-latency sequence. No system calls; they build on every host.
#include "yarro/backends/d3d11_host/platform.h"
#include "yarro/backends/gfx_pacing.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Yarro {

struct DxgiMonitor {
    bool primary;
    RECT rect;
    HMONITOR handle;
};

struct DxgiMonitorMatch {
    DxgiMonitor monitor;
    bool found;
};

// The monitor holding the centre of the rectangle (x, y, width, height), else the
// one it overlaps most (the earlier on equal areas); not found when it overlaps
// none, and the answer is then the last primary monitor or an all-zero record.
DxgiMonitorMatch DxgiFindMonitor(const std::vector<DxgiMonitor>& monitors, int32_t x, int32_t y, int32_t width,
                                 int32_t height);

// The signed high and low words of a message parameter.
int32_t DxgiSignedHighWord(uint64_t param);
int32_t DxgiSignedLowWord(uint64_t param);
uint32_t DxgiHighWord(uint64_t param);
uint32_t DxgiLowWord(uint64_t param);

// Whole wheel notches of a wheel message (120 units each, truncated towards 0).
float DxgiWheelNotches(WPARAM wParam);
// The mouse button of an extra-button message: 3 backward, 4 forward; -1 for
// anything else.
int32_t DxgiExtraButton(WPARAM wParam);
// The set-1 scancode of a key message: its scan code and extended-key bit.
int32_t DxgiKeyScancode(LPARAM lParam);

// Adds the motion of every mouse record among count records laid out as the
// buffered raw-input read returns them (each record starts where the previous one
// ends, aligned up to 8 bytes). Stops at the end of size bytes or at a record
// that would pass it.
void DxgiAddRawMouseMotion(const uint8_t* records, size_t size, uint32_t count, int32_t& x, int32_t& y);

// The 2 by 2 rectangle in the middle of the client area that holds a captured cursor.
RECT DxgiCaptureClipRect(int32_t x, int32_t y, uint32_t width, uint32_t height);

// The flip-model swap chain for the window: its client size, RGBA8, three buffers.
DXGI_SWAP_CHAIN_DESC1 DxgiSwapChainDesc(bool windows8OrLater, bool flipDiscard, bool waitableObject, bool tearing);

struct DxgiPresentArgs {
    UINT syncInterval;
    UINT flags;
};
DxgiPresentArgs DxgiPresentArgsFor(bool tearingSupported, bool vsync);

// Waits until one frame period at targetFps has passed since previousPresent
// (sleeping for all but the last 1.5 ms, then spinning) and answers the clock's
// reading afterwards, the new presentation time. A rate of 0 does not wait.
uint64_t DxgiPaceFrame(PacingClock& clock, uint64_t previousPresent, uint32_t targetFps);

// One step of bringing the swap chain's frame latency to the requested value.
struct DxgiLatencyStep {
    enum Kind { Apply, Wait } kind;
    // For Apply: the latency set (without waiting).
    uint32_t latency;
};
// What follows a presentation: a lowered latency first drains the frames queued
// under the old one; a changed latency is applied; a waitable object is waited on
// once so the frame loop does not run ahead.
std::vector<DxgiLatencyStep> DxgiLatencySteps(uint32_t applied, uint32_t requested, bool hasWaitableObject);

} // namespace Yarro
