#pragma once
// HD letters of the bold dialog font. The game composes each letter from a chunk of
// the alpha-mask sprite and a colour sprite; this module gives each built letter an HD
// path: an HD pack's own letter under "alt/assets/boldfont/", or a letter it composes
// from the HD copies of the two chunks the same way. Before the letters are composed
// the mask's HD copies are prepared at an exact multiple of the console size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Yarro {
class Texture;
}

// Init hook: listens to "OnBoldFontLetterBuilt", "ResolveBoldFontHd" and "OnBoldFontReset".
void AltBoldFont_Register();
void AltBoldFont_OnLetterBuilt(void* event);
void AltBoldFont_OnResolveHd(void* event);
// Forgets the letters' paths; the keys of HD letters once made are kept.
void AltBoldFont_OnReset(void* event);
void AltBoldFont_BuildLetter(const void* letter, const void* maskChunk, const void* colourChunk);
// Writes the letter's HD path into *answer when alternate assets are on and it has one.
void AltBoldFont_ResolveHd(const void* letter, const char** answer);
// The text past a leading "__VRK__".
std::string AltBoldFont_StripPathPrefix(const std::string& text);
// "assets/boldfont/" + the mask chunk's file name + "_" + the colour sprite's id.
std::string AltBoldFont_LetterKey(const std::string& maskChunkName, const std::string& colourChunkName);
std::shared_ptr<Yarro::Texture> AltBoldFont_LoadTexture(const char* path);
// Puts a 32-bit texture of texels (used as they stand) into the resource cache at path.
void AltBoldFont_CacheTexture(const std::string& path, uint16_t width, uint16_t height, float lineScale, float rowScale,
                              const std::vector<uint8_t>& texels);

// Stores, for every chunk texture of the alpha-mask sprite, its best HD candidate under
// "alt/" + the chunk's path, scaled to an exact multiple of the chunk. Once per path.
void AltBoldFont_PrepareMask();
// The path, or the alpha-mask sprite's default path when it is empty.
std::string AltBoldFont_MaskSpritePath(const std::string& path);
// The path under the region's language directory; empty unless it starts "assets/".
std::string AltBoldFont_RegionPath(const std::string& path);
std::shared_ptr<Yarro::Texture> AltBoldFont_LoadResource(const std::string& path, bool exact);
std::shared_ptr<Yarro::Texture> AltBoldFont_FindHdCandidate(const std::string& chunkPath,
                                                            const std::string& symbolChunkPath,
                                                            const std::shared_ptr<Yarro::Texture>& console,
                                                            bool* fallback);
bool AltBoldFont_PrepareMaskChunk(const std::string& chunkPath, const std::string& symbolChunkPath);
