#pragma once
/* The port's resource functions for the game: assets by the game's numeric ids,
 * language and romhack overrides of those ids, display-list command writers that
 * understand resource path pointers, and the name of the running game. */
#include "yarro/Gfx.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Assets by id. Ids are 32-bit slot numbers of the game's asset table. */

/* The data of the id's resource, or null. A cached id answers at once; otherwise the
 * id is resolved, loaded and cached. An id with no path is reported once. */
void* ResourceMgr_LoadByAssetId(uint32_t id);
/* A freshly loaded copy of the id's resource (the cached copy and the resource
 * manager's copy are dropped first); null when it does not load. */
void* ResourceHelpers_ReloadAsset(uint32_t id);
/* The size of the id's cached resource; 0 when the id is not cached. */
uint64_t ResourceHelpers_GetCachedAssetSize(uint32_t id);
/* True when the id is cached and its resource is a model. */
bool ResourceHelpers_IsModelAsset(uint32_t id);
/* Loads the resource at path and, when it has data, caches it under id. */
void ResourceHelpers_PreloadAsset(uint32_t id, const char* path);
/* Releases every cached game asset (shutdown). */
void ResourceHelpers_ClearCache(void);

/* Language overrides and romhack overlays. */

/* Re-points asset ids onto the entries of the loaded romhack overlays; run once the
 * archives, mods and language packs are loaded. */
void ResourceHelpers_BuildOverlayRepoints(void);
int32_t ResourceHelpers_GetLanguageIndex(void);
/* The number of languages in the active dialog source (1 before any is applied). */
int32_t ResourceHelpers_GetLanguageCount(void);
/* The overlay language slot when a language pack overrides the re-pointed id, else
 * fallback. */
int32_t ResourceHelpers_GetAssetLanguageSlot(uint32_t id, int32_t fallback);
/* Counts language applications; text caches compare it to notice a change. */
uint32_t ResourceHelpers_GetLanguageGeneration(void);
/* True when the active language pack replaces the id. */
bool ResourceHelpers_HasAssetOverride(uint32_t id);
/* True while a language pack overrides any asset. */
bool ResourceHelpers_IsLanguageOverrideActive(void);
/* True while the active language uses the game's Japanese text handling. */
bool ResourceHelpers_IsJapaneseTextMode(void);
bool ResourceHelpers_IsMultiLanguage(void);

/* Display-list commands. A path pointer is "__VRK__" followed by a resource path,
 * kept where the console kept a ROM address. */

/* Calls display list dl (a path pointer is replaced by the named list's commands);
 * answers the pointer written. */
const void* port_gfxDisplayList(Gfx* cmd, const void* dl);
/* Sets the base of a segment. */
void port_gfxSegment(Gfx* cmd, int32_t segment, const void* base);
/* Loads n 24-byte vertices into slots from first on (a path pointer is replaced by
 * the named vertex data). */
void port_gfxVertex(Gfx* cmd, const void* v, int32_t n, int32_t first);
/* The same from a segmented address. */
void port_gfxVertexSegmented(Gfx* cmd, int32_t segment, uint32_t offset, int32_t n, int32_t first);
void port_gfxSetTextureImage(Gfx* cmd, int32_t fmt, int32_t siz, int32_t width, const void* image);
/* The command array of the display-list resource at path; null when none loads. */
Gfx* ResourceMgr_ResolvePathPointer(const char* path);
/* The data of the resource at path, loading it when needed; null when none. */
void* ResourceMgr_GetDataByName(const char* path);
/* The texture number of a texture path pointer ("..._tex_<n>", or "..._tex_<n>_TLUT"
 * for its palette), -1 for anything else. With isPaletteOut, palettes answer their
 * number and set the flag; without it they answer -1. */
int32_t ResourceHelpers_ParseTexturePathPointer(const void* pointer, bool* isPaletteOut);

#ifdef __cplusplus
}

#include <memory>
#include <string>
#include <unordered_map>

namespace Corran {
class IResource;
}

/* Asset id to the path of the archive entry that replaces it. */
using LanguageOverrideTable = std::unordered_map<uint32_t, std::string>;

// The asset table's id-to-path map, read on first use from the newest archive file (never
// a mod folder) that holds it, at most 0x10000 entries.
const std::unordered_map<uint32_t, std::string>& ResourceHelpers_GetSymbolMap();
// The id's path in the asset table alone; empty when unknown.
std::string ResourceHelpers_GetSymbolPath(uint32_t id);
// The path to load for an id after the overlay and language overrides; empty when none.
std::string ResourceHelpers_ResolveAssetPath(uint32_t id);
// The resource at path; null when it does not load (a reader's failure is logged).
std::shared_ptr<Corran::IResource> GetResourceByName(const std::string& path);
// Loads path and caches it under id when it has data; answers that data or null.
void* ResourceHelpers_CacheAsset(const std::string& path, uint32_t id);

// False when no romhack overlay re-points id; else the overlay archive's file path and
// the entry path.
bool ResourceHelpers_GetOverlayRepoint(uint32_t id, std::string& archivePathOut, std::string& entryPathOut);
// Installs a language: the pack's replacements for ids no overlay re-points, those for
// re-pointed ids, whether it uses Japanese text handling, the number of languages of
// its dialog source, the index among them and the slot inside the overlay's texts.
void ResourceHelpers_ApplyLanguage(LanguageOverrideTable languageTable, LanguageOverrideTable overlayLanguageTable,
                                   bool japaneseText, int32_t languageCount, int32_t languageIndex,
                                   int32_t overlaySlot);
// Drops the cached resources of every id of table.
void ResourceHelpers_EvictTableIds(const LanguageOverrideTable& table);

// "Vanilla", or the name of the running romhack.
std::string port_getLoadedGameName();
// Empty when both sides run the same game; else the line the co-op client shows.
std::string Kelsto_DescribeGameMismatch(bool localIsRomhack, const std::string& localName, bool serverIsRomhack,
                                        const std::string& serverName);
#endif
