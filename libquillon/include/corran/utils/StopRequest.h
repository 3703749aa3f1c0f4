#pragma once
// A stop asked of the whole process, by a termination or interrupt signal or by the
// close of the program's window: the main loop ends on it, and the long reads of outside
// data (archives, language packs, the controller database, an extraction) look at it
// and give up, so that the program ends promptly at any point, start-up included, and
// writes nothing half-made. Where no loop can look (a thread held in the graphics
// driver, in a file's open, in a message box), the last resort (LastResortStop.h) ends
// the process.
namespace Corran {

// From now on SIGINT and SIGTERM request the stop instead of ending the process.
// Installed before SDL starts, which then leaves both signals alone.
void InstallStopSignalHandlers();

// The stop the window's close asks for (and tests).
void RequestStop();
bool IsStopRequested();
// While set, RequestStop calls it once the stop is noted: a crash's box ends the process
// there as its fault does. Null: nothing more.
using StopListener = void (*)();
void SetStopListener(StopListener listener);
// The signal that requested the stop; 0 when none did.
int StopSignal();

// Forgets a requested stop (for tests that request one).
void ClearStopRequest();

} // namespace Corran
