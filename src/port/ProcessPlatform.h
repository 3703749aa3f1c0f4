#pragma once
// What the program asks of the operating system for itself.

// The process locale becomes UTF-8 in every category.
void Process_SetUtf8Locale();
// The system timer's resolution is 1 ms while the program runs (Windows); no effect
// where the timers are that fine already.
void Process_BeginTimerResolution();
void Process_EndTimerResolution();
// Starts the program's own executable again, without arguments, and does not wait
// for it. 0 on success, else the system's error code.
int Process_StartNewInstance();
