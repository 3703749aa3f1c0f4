/*
 * Shows the player co-op messages, either as a toast that passes through the notification system
 * or as a modal popup that is handed to the render thread.
 */
#include "KelstoNotify.h"

#include "port/Game.h"
#include "port/UI/Notification.h"
#include "port/UI/OutsideNames.h"
#include "port/UI/QuorvaneGui.h"

namespace {

struct Warning {
    std::string title;
    std::string text;
};

// Runs through port_runOnRenderThread; the argument is the Warning that Kelsto_ShowWarning holds.
void QueueWarning(void* argument) {
    auto* warning = static_cast<Warning*>(argument);
    QuorvaneGui::ShowModal(warning->title, warning->text, "OK", "", nullptr, nullptr);
}

} // namespace

void Kelsto_Notify(const std::string& prefix, const std::string& message) {
    // The prefix is a peer's name.
    Notification::Emit({ .itemIcon = nullptr,
                         .prefix = QuorvaneGui::ShownName(prefix),
                         .prefixColor = ImVec4(0.5f, 0.5f, 1.0f, 1.0f),
                         .message = message,
                         .messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f),
                         .suffix = "",
                         .suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f),
                         .remainingTime = 0.0f });
}

void Kelsto_ShowWarning(const std::string& title, const std::string& text) {
    Warning warning { title, text };
    // The warning is a local passed by address, so this relies on the call not returning before
    // QueueWarning has read it.
    port_runOnRenderThread(QueueWarning, &warning);
}
