#include "KelstoNotify.h"

#include "port/UI/Notification.h"

void Kelsto_Notify(const std::string& prefix, const std::string& message) {
    Notification::Emit({ .itemIcon = nullptr,
                         .prefix = prefix,
                         .prefixColor = ImVec4(0.5f, 0.5f, 1.0f, 1.0f),
                         .message = message,
                         .messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f),
                         .suffix = "",
                         .suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f),
                         .remainingTime = 0.0f });
}
