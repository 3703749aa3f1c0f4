#pragma once
// The co-op toasts: a prefix (a teammate's name or empty) and a message in the co-op
// colours, shown for the configured time. Any thread.
#include <string>

void Kelsto_Notify(const std::string& prefix, const std::string& message);
// A warning popup with one "OK" button, queued on the main thread (the game thread
// waits until it is). Any thread.
void Kelsto_ShowWarning(const std::string& title, const std::string& text);
