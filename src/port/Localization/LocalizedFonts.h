#pragma once
// Fonts that follow the dialog language. Game thread.
#include <stdint.h>

// "GameFrameUpdate": reloads the fonts a language change replaced.
void LocalizedFonts_OnGameFrame(void* event);
// "ResolveBoldFontSlot": a slot without a sprite falls back to the dialog font.
void LocalizedFonts_OnResolveBoldFontSlot(void* event);

#ifdef __cplusplus
extern "C" {
#endif
/* Called by the zoom box after each line it adds, with the text scale the
 * "VanillaBehavior" behaviour 2 left: the line's print request takes it. */
void Localization_ApplyTextScale(float scale);
#ifdef __cplusplus
}
#endif
