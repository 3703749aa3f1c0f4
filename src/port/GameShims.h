#pragma once
/* Small port answers for the game: its printf-style messages, a wall clock, questions
 * about its state and settings, its collected-piece bits, names for display and the
 * GUI's item icons. */
#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Formats printf-style (cut to 511 characters) and logs with the default logger at
 * level (0 trace, 1 debug, 2 info, 3 warn, 4 error). A null format logs nothing. */
void port_vlog(int32_t level, const char* format, va_list args);
void port_printfDebug(const char* format, ...);
void port_printfWarn(const char* format, ...);
void port_printfError(const char* format, ...);
/* Wall-clock milliseconds since 1970-01-01 UTC, truncated to 32 bits. */
int32_t port_getTicksMs(void);

/* The game is not in normal play (game mode other than 3). */
bool port_isGameNotInPlay(void);
/* The text is null or empty. */
bool port_isNullOrEmpty(const char* text);
/* Whether an app mode was chosen on the command line instead of the game. */
bool Game_HasAppMode(void);
/* 2 (straight to the file select) while a romhack is active, else the setting
 * "gSettings.BootSequence" (default 0). */
int32_t port_getBootSequence(void);
/* The strength factor of the game's rumble pulses, from the rumble mapping of the
 * controller on port 0; 0.5 without one. */
float port_getRumbleStrength(void);
/* Whether bonus piece n (1 to 24) / plinket n (1 to 100) is set in the game's piece
 * bit array; false outside the range. */
bool port_isFlagBit24(int32_t n);
bool port_isFlagBit100(int32_t n);
/* "File Select" for map 145, else the display name of the map's level. */
const char* port_getMapDisplayName(int32_t mapId);

/* GUI layout: moves the cursor's x by (width - font size + 5) / 2; the second moves it
 * for a width of 32 and draws the text. */
void port_textCenteredX(float width);
void port_textCentered(const char* text);
/* Loads the GUI's item icon textures; called once at start-up. */
void port_loadItemIconTextures(void);

#ifdef __cplusplus
}

#include <string>

/* "h:mm:ss" of a play time in tenths of seconds. */
std::string port_formatPlayTime(uint64_t tenths);
/* 32-bit FNV-1a of the text's bytes, each sign-extended from 8 bits; the text is
 * consumed. */
int32_t port_fnv1a32String(std::string text);
/* Display text for an enum-style identifier: "RC_" and a world prefix dropped, words
 * at "_", each capitalised ("hp" becomes "HP"). */
std::string port_humanizeIdentifier(const std::string& identifier);
#endif
