#pragma once
// Messages logged before the log file exists (logging starts in the engine's second
// start-up phase) would reach only the console. Holding them keeps them for the file.
namespace Corran {

// From now until Context::InitLogging, the default logger also keeps its messages
// (the last 256); InitLogging then writes those at or above its level into the log
// file first, so what went wrong before the log file existed is found there.
void HoldEarlyLogMessages();

} // namespace Corran
