#pragma once
/* The frame timer: the length of the current game frame. */

/* Seconds of game time that the current frame stands for (step times speed factor). */
float frametime_delta(void);
