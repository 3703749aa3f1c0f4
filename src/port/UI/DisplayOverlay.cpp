// The display overlay's timer window.
#include "DisplayOverlay.h"

#include "port/Enhancements/GameServices.h"
#include "port/GameShims.h"
#include "port/Save/SaveManager.h"
#include "port/Save/SaveRecordLayout.h"

#include "core2/state/gamestate.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

namespace DisplayOverlay {

namespace {

constexpr int32_t kFileSelectMap = 145;
constexpr int32_t kRealTimeMode = 1;
constexpr int32_t kInGameTimeMode = 2;
// Has to stay equal to the array length in the header's declaration of TenthsOf, or the definition
// no longer matches it.
constexpr int32_t kTimedLevels = 12;

// The loaded file's creation stamp; now while no file is in play, which shows no time.
uint64_t CreatedStampOr(uint64_t now) {
    const uint8_t* area = SaveManager_GetActiveSlotSave();
    if (area == nullptr) {
        return now;
    }
    uint64_t created = 0;
    // The area begins at the record's kFileType field, so the stamp's offset is taken relative to
    // that. memcpy is used since the address need not be aligned for a 64-bit read.
    std::memcpy(&created, area + (SaveRecord::kCreatedAt - SaveRecord::kFileType), sizeof(created));
    return created;
}

} // namespace

// Works on its arguments alone; the caller fetches the clock, the stamp and the level times.
uint64_t TenthsOf(int32_t mode, uint64_t nowMs, uint64_t createdMs, const int32_t (&levelSeconds)[kTimedLevels]) {
    if (mode == kRealTimeMode) {
        // The stamps come from a 32-bit millisecond clock: its difference modulo 2^32
        // stays right across the clock's wrap.
        const uint32_t elapsed = static_cast<uint32_t>(nowMs) - static_cast<uint32_t>(createdMs);
        // With a stamp of 4294967000 and a clock that has wrapped to 1000, elapsed is 1296 ms,
        // which gives 12 tenths.
        return elapsed / 100u;
    }
    if (mode == kInGameTimeMode) {
        uint64_t seconds = 0;
        for (const int32_t level : levelSeconds) {
            // Only the low 16 bits of a level's time count, so 65541 adds 5 seconds. The 64-bit
            // sum leaves ample room for twelve such values.
            seconds += static_cast<uint16_t>(level);
        }
        return 10u * seconds;
    }
    return 0;
}

std::string FormatTenths(uint64_t tenths) {
    // The division drops the tenths: 37259 becomes 3725 seconds and prints as 1:02:05. Hours are
    // neither padded nor wrapped at 24.
    const uint32_t seconds = static_cast<uint32_t>(tenths / 10u);
    char text[32];
    std::snprintf(text, sizeof(text), "%u:%02u:%02u", seconds / 3600u, (seconds / 60u) % 60u, seconds % 60u);
    return text;
}

void DisplayOverlayWindow::Draw() {
    if (GameServices_Get()->currentMap() == kFileSelectMap) {
        return;
    }
    const int32_t mode = CVarGetInteger("gDisplayOverlay.Mode", 0);
    if (mode == 0) {
        return;
    }
    const float setScale = CVarGetFloat("gDisplayOverlay.Scale", 1.0f);
    // Settings below 1 are raised to 1, so the text can be enlarged but not shrunk.
    const float scale = setScale > 1.0f ? setScale : 1.0f;
    const bool hideBackground = CVarGetInteger("gDisplayOverlay.Background", 0) != 0;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, hideBackground ? 0.0f : 0.5f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 4.0f);
    ImGui::Begin("Overlay", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNavInputs |
                     ImGuiWindowFlags_NoNavFocus);
    // The font scale belongs to the current window, so it can only be set after Begin.
    ImGui::SetWindowFontScale(scale);
    int32_t levelSeconds[kTimedLevels] = {};
    if (mode == kInGameTimeMode) {
        // The game numbers its levels from 1 and the array from 0. In the other modes the array
        // stays zero, as TenthsOf does not read it.
        for (int32_t level = 1; level <= kTimedLevels; level++) {
            levelSeconds[level - 1] = gamestate_level_time_get(level);
        }
    }
    const uint64_t now = static_cast<uint64_t>(static_cast<int64_t>(port_getTicksMs()));
    // The same now goes in as clock and as fallback stamp, so without a loaded file the difference
    // is exactly 0 and the text reads 0:00:00.
    const uint64_t tenths = TenthsOf(mode, now, mode == kRealTimeMode ? CreatedStampOr(now) : now, levelSeconds);
    ImGui::TextUnformatted(FormatTenths(tenths).c_str());
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
}

} // namespace DisplayOverlay
