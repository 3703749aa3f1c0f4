#pragma once
// Short messages shown in a corner of the screen; any thread may queue one.
#include <imgui.h>

#include <cstdint>
#include <string>

namespace Notification {

struct Options {
    int32_t id = 0;
    const char* itemIcon = nullptr;
    std::string prefix;
    ImVec4 prefixColor;
    std::string message;
    ImVec4 messageColor;
    std::string suffix;
    ImVec4 suffixColor;
    // Seconds left; 0 when emitted means the configured duration.
    float remainingTime = 0.0f;
};

void Emit(Options notification);

} // namespace Notification
