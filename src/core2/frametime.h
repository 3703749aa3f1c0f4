#pragma once
/* The frame timer: the length of the current game frame. Game thread. */

/* Seconds of game time that the current frame stands for (step times speed factor). */
float frametime_delta(void);
