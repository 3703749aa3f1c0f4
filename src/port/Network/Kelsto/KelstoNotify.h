#pragma once
// The co-op toasts: a prefix (a teammate's name or empty) and a message in the co-op
// colours, shown for the configured time. Any thread.
#include <string>

void Kelsto_Notify(const std::string& prefix, const std::string& message);
