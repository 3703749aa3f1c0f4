/*
 * Prepares a language-pack run: it redirects the output archive, settles the region word, queues
 * the "langinfo" entry and registers text assets that exist only as modding files. These steps
 * share the running driver, Companion::Instance, and the modder's "langinfo.yml", which is loaded
 * afresh by each function that needs it. The driver must exist before WriteLanguagePack,
 * ReadLangInfoRegion or AddLanguageAssets is called; ApplyLanguagePackConfig also works without
 * one.
 */
#include "factories/qz64/LanguagePack.h"

#include "Cartridge.h"
#include "Companion.h"
#include "bytestream/LogText.h"
#include "factories/qz64/AssetNames.h"
#include "factories/qz64/TextResource.h"
#include "streams/BinaryWriter.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

namespace QZ64 {

namespace {

// Written as the first value of the "langinfo" entry, ahead of the language count.
constexpr uint32_t kLangInfoFormat = 2;
constexpr const char* kLangInfoFile = "langinfo.yml";

// The brace lists below follow this member order, so { 1, 0, "Japanese" } is script 1, index 0.
// WriteLanguagePack writes index before script.
struct Language {
    uint32_t script;
    uint32_t index;
    std::string name;
};

constexpr uint32_t kExtraSlots[] = { 750,  1132, 1158, 1163, 1258, 1259, 1290, 1356,
                                     1357, 1358, 1372, 1373, 1379, 1388, 1771, 1772 };

// Other countries give an empty list, and with no languages WriteLanguagePack queues no entry.
std::vector<Language> BuiltInLanguages(const Q64::Cartridge& cartridge) {
    switch (cartridge.GetCountry()) {
        case Q64::CountryCode::JP:
            return { { 1, 0, "Japanese" } };
        case Q64::CountryCode::US:
            return { { 0, 0, "English (US)" } };
        case Q64::CountryCode::EU:
            return { { 0, 0, "English (UK)" }, { 0, 1, "French" }, { 0, 2, "German" } };
        default:
            return {};
    }
}

// The modder's "langinfo.yml" when the run imports modding files and it is there.
std::optional<YAML::Node> LoadModdersLangInfo(const Companion& driver) {
    // An empty modding path would make the file name relative to the working directory, so it
    // counts as having no file.
    if (!driver.IsModding() || driver.GetModdingPath().empty()) {
        return std::nullopt;
    }
    const std::filesystem::path path = std::filesystem::path(driver.GetModdingPath()) / kLangInfoFile;
    if (!std::filesystem::exists(path)) {
        return std::nullopt;
    }
    // A file that is there but cannot be parsed throws from yaml-cpp; it is not treated as absent.
    return YAML::LoadFile(path.string());
}

// A text that the log and the screen show as it stands: no control byte, UTF-8 only.
bool IsShownAsItStands(const std::string& text) {
    return Bytestream::EscapeForLog(text, std::numeric_limits<size_t>::max()) == text;
}

// A region word becomes a directory of the archive: one plain path part only.
void CheckRegionWord(const std::string& region) {
    // Dots are refused only as the whole word: ".." throws, "v1.2" passes. Both slash kinds are
    // refused, so the word cannot span two path parts.
    if (region.empty() || region == "." || region == ".." || region.find_first_of("/\\") != std::string::npos ||
        !IsShownAsItStands(region)) {
        throw std::runtime_error("langinfo.yml: region \"" + Bytestream::EscapeForLog(region) +
                                 "\" isn't a plain name");
    }
}

// Maps the folder part of a language path to the factory type that handles it; nullptr for any
// other folder, which makes AddLanguageAssets skip the file.
const char* LanguageAssetType(const std::string& word) {
    if (word == AssetNames::kDialogFolder) {
        return "QZ64:DIALOG";
    }
    if (word == AssetNames::kQuizQuestionFolder) {
        return "QZ64:QUIZQ";
    }
    if (word == AssetNames::kVillainQuestionFolder) {
        return "QZ64:JELVYQ";
    }
    if (word == AssetNames::kSpriteFolder) {
        return "QZ64:SPRITE";
    }
    return nullptr;
}

// Keeps empty parts ("a//b" gives "a", "", "b") and returns at least one part, even for empty
// text.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // For the last part slash is npos; the huge length that results is cut by substr at the
        // end of the text.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) {
            return parts;
        }
        start = slash + 1;
    }
}

} // namespace

std::string RegionWordOf(const Q64::Cartridge* cartridge) {
    if (cartridge == nullptr) {
        return "pack";
    }
    switch (cartridge->GetCountry()) {
        case Q64::CountryCode::JP:
            return "jp";
        case Q64::CountryCode::US:
            return "us";
        case Q64::CountryCode::EU:
            return "pal";
        default:
            return "pack";
    }
}

bool IsLanguagePackExtraSlot(uint32_t slot, bool japanese) {
    for (uint32_t extra : kExtraSlots) {
        if (slot == extra) {
            return true;
        }
    }
    return japanese && (slot == 1770 || (slot >= 3628 && slot <= 3640));
}

void ApplyLanguagePackConfig(YAML::Node& config, const Q64::Cartridge* cartridge) {
    if (!config.IsDefined()) {
        return;
    }
    // Looking up a missing key through a const node adds nothing to the configuration, unlike the
    // non-const operator[].
    const YAML::Node view = config;
    const YAML::Node pack = view["dialog_pack"];
    const Companion* driver = Companion::Instance;
    // Either source is enough: a configuration with "dialog_pack: false" still becomes a pack when
    // the driver runs in that mode. A value that isn't a boolean throws.
    const bool wanted =
        (pack.IsDefined() && !pack.IsNull() && pack.as<bool>()) || (driver != nullptr && driver->IsDialogPack());
    if (!wanted) {
        return;
    }
    config["dialog_pack"] = true;
    std::string name;
    const YAML::Node output = view["output"];
    if (output.IsDefined() && !output.IsNull() && output["binary"].IsDefined() && !output["binary"].IsNull()) {
        // Only the file name survives: "out/french.v2k" ends up as "mods/~lang/french.v2k".
        name = std::filesystem::path(output["binary"].as<std::string>()).filename().string();
    }
    // The general name is replaced by one that tells the region, so a US cartridge gives
    // "qzus.v2k".
    if (name.empty() || name == "qz.v2k") {
        name = "qz" + RegionWordOf(cartridge) + ".v2k";
    }
    config["output"]["binary"] = "mods/~lang/" + name;
}

void WriteLanguagePack(const YAML::Node& tableNode) {
    Companion& driver = *Companion::Instance;
    // Nodes are rebound (reset), not assigned, and never to an absent key's node.
    YAML::Node list;
    YAML::Node strings;
    if (const auto modders = LoadModdersLangInfo(driver)) {
        const YAML::Node file = *modders;
        // Without a "langinfo" key the whole file is taken as the list, so a bare sequence of
        // languages works too.
        list.reset(file["langinfo"].IsDefined() ? file["langinfo"] : file);
        if (file["strings"].IsDefined()) {
            strings.reset(file["strings"]);
        }
    }
    if (!list.IsDefined() && tableNode["langinfo"].IsDefined() && !tableNode["langinfo"].IsNull()) {
        list.reset(tableNode["langinfo"]);
    }
    if (!strings.IsDefined() && tableNode["strings"].IsDefined() && !tableNode["strings"].IsNull()) {
        strings.reset(tableNode["strings"]);
    }

    // A vector keeps the pairs in the order they are iterated, which is the order they are written
    // in.
    std::vector<std::pair<std::string, std::string>> pairs;
    if (strings.IsDefined() && strings.IsMap()) {
        for (const auto& pair : strings) {
            pairs.emplace_back(pair.first.as<std::string>(), pair.second.as<std::string>());
        }
    }
    std::vector<Language> languages;
    // A modder's file that is a map without "langinfo" isn't a sequence, so it ends in the else
    // branch and a language-pack run still gets the built-in languages.
    if (list.IsDefined() && list.IsSequence()) {
        for (YAML::Node language : list) {
            languages.push_back({ GetYamlValueOr<uint32_t>(language, "script", 0),
                                  GetYamlValueOr<uint32_t>(language, "index", 0),
                                  GetRequiredYamlValue<std::string>(language, "name") });
        }
    } else if (driver.IsDialogPack() && driver.GetCartridge() != nullptr) {
        languages = BuiltInLanguages(*driver.GetCartridge());
    }
    // With no language nothing is queued, and any extra strings are dropped too.
    if (languages.empty()) {
        return;
    }

    // Layout: format, language count, then index, script and name for each language; after that
    // the pair count and each key with its value. A reader depends on this exact order, and each
    // count must match the items after it.
    QLN::BinaryWriter writer;
    writer.Write(kLangInfoFormat);
    writer.Write(static_cast<uint32_t>(languages.size()));
    for (const Language& language : languages) {
        writer.Write(language.index);
        writer.Write(language.script);
        WriteLengthPrefixedText(writer, language.name);
    }
    writer.Write(static_cast<uint32_t>(pairs.size()));
    for (const auto& [key, value] : pairs) {
        WriteLengthPrefixedText(writer, key);
        WriteLengthPrefixedText(writer, value);
    }
    const std::vector<char> bytes = writer.ToVector();
    driver.AddOrderedExtraFile("langinfo", bytes);
}

// Only the modder's word is checked, as the built-in ones are fixed plain names. Without a
// cartridge the answer is "pack".
std::string ReadLangInfoRegion() {
    const Companion& driver = *Companion::Instance;
    if (const auto modders = LoadModdersLangInfo(driver)) {
        const YAML::Node region = (*modders)["region"];
        if (region.IsDefined()) {
            const std::string word = region.as<std::string>();
            CheckRegionWord(word);
            return word;
        }
    }
    return RegionWordOf(driver.GetCartridge());
}

void AddLanguageAssets(std::unordered_map<uint32_t, std::string>& assetPaths) {
    Companion& driver = *Companion::Instance;
    // A copy: registering an asset may add to the driver's map.
    const auto moddingMap = driver.GetModdingMap();
    size_t added = 0;
    for (const auto& [assetPath, file] : moddingMap) {
        const size_t lang = assetPath.find(AssetNames::kLanguageFolder);
        // The file name must have at least 5 characters, or size() - 5 would wrap before the
        // comparison with ".yaml".
        if (assetPath.size() <= 4 || lang == std::string::npos || file.size() <= 4 ||
            file.compare(file.size() - 5, 5, ".yaml") != 0) {
            continue;
        }
        // Dots and doubled slashes in a modder's path must not reach the entry name.
        const std::string name = std::filesystem::path(assetPath.substr(lang)).lexically_normal().generic_string();
        const std::vector<std::string> parts = SplitPath(name);
        // The path is "lang", region, folder and file. The first part is tested again because
        // normalising can remove it: "lang/../../x/y/z" becomes "../x/y/z".
        if (parts.size() < 4 || parts[0] != "lang") {
            continue;
        }
        // The name becomes an entry of the archive, which logs and menus name.
        if (!IsShownAsItStands(name)) {
            KINDREL_LOG_ERROR("The language asset {} of the modding list isn't a plain name; it is skipped",
                              Bytestream::EscapeForLog(assetPath));
            continue;
        }
        const char* type = LanguageAssetType(parts[2]);
        // The file name must carry the id prefix before an id is read from it.
        const auto id = parts[3].starts_with(AssetNames::kIdPrefix) ? AssetNames::AssetIdOf(parts[3]) : std::nullopt;
        // An id already in assetPaths keeps its entry, whether the caller put it there or an
        // earlier file of this loop did.
        if (type == nullptr || !id.has_value() || assetPaths.contains(*id)) {
            continue;
        }
        YAML::Node node;
        // The asset id stands in for an offset, since the asset has no slot in the ROM.
        node["offset"] = *id;
        node["symbol"] = name;
        node["type"] = type;
        node["additive"] = true;
        // The path is recorded only once the driver accepts the asset, so assetPaths gains no name
        // without an asset behind it.
        if (driver.AddSubFileAsset(node, name, 0, 0)) {
            assetPaths[*id] = name;
            added++;
            KINDREL_LOG_INFO("[QZAssetFactory] additive lang asset 0x{:X} -> {}", *id, name);
        }
    }
    if (added != 0) {
        KINDREL_LOG_INFO("[QZAssetFactory] emitted {} additive lang asset(s)", added);
    }
}

} // namespace QZ64
