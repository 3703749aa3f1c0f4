#pragma once
// While start-up runs, a read that holds it up (an archive, a language pack, the
// controller database, a ROM) is logged with what it reads once it has taken a second,
// so that a user who waits knows why; a read that goes on is logged again every 5 s.

// Starts the watch's thread.
void StartupWatch_Begin();
// Ends it, before start-up returns or ends the process; the process's read watch
// forgets the last read. Nothing when the watch is not running.
void StartupWatch_End();
