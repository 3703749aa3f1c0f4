#pragma once
// The list of dialog languages: the ones the base game archive holds, then those of
// every language pack among the loaded archives, with each language's interface
// strings.
#include "LangInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corran {
class Archive;
}

struct LanguageEntry {
    std::string name;
    // The pack whose assets replace the base game's; null for a built-in language
    // and for one only a romhack's pack supplies.
    std::shared_ptr<Corran::Archive> basePack;
    // The language's index inside the dialog assets of its source, and how many
    // languages that source holds.
    int32_t languageIndex = 0;
    int32_t languageCount = 1;
    // 1 for Japanese.
    int32_t script = 0;
    // The pack made for the active romhack, whose assets replace the overlay's.
    std::shared_ptr<Corran::Archive> romhackPack;
    int32_t romhackLanguageIndex = 0;
};

// Language name to its interface strings.
using StringTableRegistry = std::unordered_map<std::string, std::shared_ptr<const UiStringTable>, Fnv1a64Hash>;

struct LanguageList {
    std::vector<LanguageEntry> entries;
    StringTableRegistry tables;
};

// Builds the list for a base game archive of that release code, from the archives in
// their loading order. With a romhack active only built-in languages and those with a
// pack for the romhack stay.
LanguageList Language_BuildList(uint32_t baseVersion, const std::vector<std::shared_ptr<Corran::Archive>>& archives,
                                bool romhackActive);
// True for a pack below "/~lang/" in a folder of its own (named after a romhack).
bool Language_IsRomhackPackPath(const std::string& path);
// True for an archive below "/~lang/": a language pack, the base game's or a romhack's.
bool Language_IsPackPath(const std::string& path);
