#pragma once
/* The frame timer: the length of the current game frame. Game thread. */

/* Seconds of the current game frame (step times speed factor). */
float frametime_delta(void);
