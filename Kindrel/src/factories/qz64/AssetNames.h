#pragma once
// How the game's slot assets are named in an archive: the extractor writes these
// names and the port reads asset ids, kinds and languages back from them, so both
// build and take them apart here. Standard library only, so that the port can use it
// and the extractor stays free of the framework.
//
//   base archive   "assets/" + symbol
//   language pack  "assets/lang/" + region + "/" + symbol
//   symbol         "<kind folder>/ASSET_<asset id, upper-case hex>_<KIND WORD>",
//                  e.g. "dialog/ASSET_4D2_DIALOG"; a name the configuration gives a
//                  slot replaces it and keeps the "ASSET_<hex>_" part
//   sub-assets     the owner's path + "_" + a suffix ("_GEO", "_VTX", "_0_1", ...)
//
// Entries outside "assets/lang/" that carry an id are a romhack overlay's re-points.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QZ64::AssetNames {

inline constexpr std::string_view kAssetFolder = "assets/";
inline constexpr std::string_view kLanguageFolder = "lang/";
// Where a language pack keeps its entries.
inline constexpr std::string_view kLanguageEntryFolder = "assets/lang/";
inline constexpr std::string_view kIdPrefix = "ASSET_";

// The folders of the slot kinds, below "assets/" (and below a pack's region).
inline constexpr std::string_view kAnimFolder = "anim";
inline constexpr std::string_view kBlobFolder = "bin";
inline constexpr std::string_view kDemoFolder = "demo";
inline constexpr std::string_view kDialogFolder = "dialog";
inline constexpr std::string_view kModelFolder = "model";
inline constexpr std::string_view kSpriteFolder = "sprite";
inline constexpr std::string_view kMapFolder = "setup";
inline constexpr std::string_view kMusicFolder = "music";
inline constexpr std::string_view kVillainQuestionFolder = "jelvyq";
inline constexpr std::string_view kQuizQuestionFolder = "quizq";

// "<folder>/ASSET_<id in upper-case hex>_<word>".
std::string SlotSymbol(std::string_view folder, std::string_view word, uint32_t id);
// "lang/<region>/<symbol>": where a language pack keeps a slot, below "assets/".
std::string LanguageSymbol(std::string_view region, std::string_view symbol);

// The asset id a name carries: the hexadecimal digits (one to eight) right after its
// first "ASSET_", ended by "_" or the end of the name. None for anything else.
std::optional<uint32_t> AssetIdOf(std::string_view name);
// Whether an archive path lies in a language pack's folder ("assets/lang/...").
bool IsLanguageEntry(std::string_view path);

} // namespace QZ64::AssetNames
