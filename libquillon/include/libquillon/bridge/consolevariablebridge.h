#pragma once
/* Console variables for plain code: each call forwards to the context's store.
 * Gets answer the default for a missing name or another kind and allocate nothing.
 * Call only while the context holds its console variables. */
#include "corran/color.h"
#include "libquillon/bridge/export.h"

#include <stdint.h>

QUILLON_EXPORT int32_t CVarGetInteger(const char* name, int32_t defaultValue);
QUILLON_EXPORT float CVarGetFloat(const char* name, float defaultValue);
/* The variable's own text, or defaultValue itself. */
QUILLON_EXPORT const char* CVarGetString(const char* name, const char* defaultValue);
QUILLON_EXPORT ColorRGBA CVarGetColor(const char* name, ColorRGBA defaultValue);
QUILLON_EXPORT ColorRGB CVarGetColor24(const char* name, ColorRGB defaultValue);

QUILLON_EXPORT void CVarSetInteger(const char* name, int32_t value);
QUILLON_EXPORT void CVarSetFloat(const char* name, float value);
/* value must not be null; the store keeps its own copy. */
QUILLON_EXPORT void CVarSetString(const char* name, const char* value);
QUILLON_EXPORT void CVarSetColor(const char* name, ColorRGBA value);
QUILLON_EXPORT void CVarSetColor24(const char* name, ColorRGB value);

/* Registrations set the default only when the name has no variable yet. */
QUILLON_EXPORT void CVarRegisterInteger(const char* name, int32_t defaultValue);
QUILLON_EXPORT void CVarRegisterFloat(const char* name, float defaultValue);
QUILLON_EXPORT void CVarRegisterString(const char* name, const char* defaultValue);
QUILLON_EXPORT void CVarRegisterColor(const char* name, ColorRGBA defaultValue);
QUILLON_EXPORT void CVarRegisterColor24(const char* name, ColorRGB defaultValue);

QUILLON_EXPORT void CVarClear(const char* name);
QUILLON_EXPORT void CVarClearBlock(const char* prefix);
QUILLON_EXPORT void CVarCopy(const char* from, const char* to);
QUILLON_EXPORT void CVarLoad(void);
QUILLON_EXPORT void CVarSave(void);
