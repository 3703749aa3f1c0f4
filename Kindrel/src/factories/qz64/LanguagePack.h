#pragma once
// The language-pack side of the asset table: a pack carries only the game's texts of
// one cartridge region (and a few fixed slots) below "lang/<region>/", its description
// "langinfo" (languages and extra strings), and text assets that exist only as
// modding files. The modder's "langinfo.yml" in the modding directory overrides the
// asset-table node's "langinfo" and "strings" and may name the region.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <yaml-cpp/yaml.h>

namespace Q64 {
class Cartridge;
}

namespace QZ64 {

// "jp", "us" or "pal" by the cartridge's country; "pack" otherwise or without one.
std::string RegionWordOf(const Q64::Cartridge* cartridge);

// The slots a language pack keeps whatever their kind; on a Japanese cartridge also
// slot 1770 and slots 3628 to 3640.
bool IsLanguagePackExtraSlot(uint32_t slot, bool japanese);

// Switches a configuration that asks for a pack ("dialog_pack", or the running
// driver's language-pack mode) to write "mods/~lang/<name>", the name being the
// configured binary's file name, or "qz<region>.v2k" for none or "qz.v2k".
void ApplyLanguagePackConfig(YAML::Node& config, const Q64::Cartridge* cartridge);

// Queues the "langinfo" entry when any language is known (from "langinfo.yml", the
// table node or, in a language-pack run, the cartridge's built-in list).
void WriteLanguagePack(const YAML::Node& tableNode);

// The region word of the pack: "langinfo.yml"'s "region" when given, else the
// cartridge's. A region that could name a path outside the pack ("/", "\\", "..",
// empty) throws std::runtime_error.
std::string ReadLangInfoRegion();

// Registers the text assets that the modding-file map holds below "lang/" without a
// slot in the ROM, adding each to assetPaths (asset id -> name).
void AddLanguageAssets(std::unordered_map<uint32_t, std::string>& assetPaths);

} // namespace QZ64
