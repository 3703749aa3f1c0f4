#pragma once
// A stop asked of the whole process, by a termination or interrupt signal: the main
// loop ends on it, and the long reads of outside data (archives, language packs, the
// controller database, an extraction) look at it and give up, so that the program ends
// promptly at any point, start-up included, and writes nothing half-made.
namespace Corran {

// From now on SIGINT and SIGTERM request the stop instead of ending the process.
// Installed before SDL starts, which then leaves both signals alone.
void InstallStopSignalHandlers();

void RequestStop();
bool IsStopRequested();

// Forgets a requested stop (for tests that request one).
void ClearStopRequest();

} // namespace Corran
