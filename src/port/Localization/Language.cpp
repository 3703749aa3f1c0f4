/*
 * Keeps the list of dialog languages and switches between them. RescanLanguages replaces the list
 * from the mounted archives, compares the configured id with the hash of each name and passes the
 * chosen name to SetActiveLanguage. That stores the id, sets the interface strings, builds the
 * override tables from the language's packs and hands them to the resource helpers. The query
 * functions read the same list.
 */
#include "Language.h"

#include "ActiveStringTable.h"
#include "LanguageList.h"
#include "PackOverride.h"

#include "port/GameVersion/BaseGameVersion.h"
#include "port/Resource/ContextResources.h"
#include "port/ResourceHelpers.h"
#include "port/Romhack/GameConfig.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/LogText.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

constexpr const char* kLanguageCVar = "gSettings.DialogLanguage";
constexpr uint32_t kFnv32Offset = 0x811C9DC5u;
constexpr uint32_t kFnv32Prime = 16777619u;
constexpr int32_t kJapaneseScript = 1;

// Main thread only. Never destroyed: its archives log when they close, and at static
// destruction the logger may already be gone.
LanguageList& List() {
    static auto* list = new LanguageList();
    return *list;
}

// Returns a copy of the list, whose shared pointers keep the archives alive while the caller
// works; without a manager or list it is empty.
std::vector<std::shared_ptr<Corran::Archive>> LoadedArchives() {
    const auto manager = ContextResources_Archives();
    const auto archives = manager != nullptr ? manager->GetArchives() : nullptr;
    return archives != nullptr ? *archives : std::vector<std::shared_ptr<Corran::Archive>>();
}

// The pointer leads into the list's entries, so it must not be kept across a rescan.
const LanguageEntry* FindEntry(const std::string& name) {
    const auto& entries = List().entries;
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const LanguageEntry& entry) { return entry.name == name; });
    return found != entries.end() ? &*found : nullptr;
}

} // namespace

namespace Quorvane {

void RescanLanguages() {
    LanguageList& list = List();
    list = Language_BuildList(GetBaseVersion(), LoadedArchives(), GameConfig_IsRomhackActive());
    const auto& entries = list.entries;
    const int32_t configured = CVarGetInteger(kLanguageCVar, 0);
    const auto chosen = std::find_if(entries.begin(), entries.end(), [&](const LanguageEntry& entry) {
        return Language_NameId(entry.name) == configured;
    });
    // An id that matches no entry, such as that of a pack since removed, falls back to the first,
    // and SetActiveLanguage then stores that entry's id. The list must not be empty here, as
    // front() requires an entry.
    const std::string name = chosen != entries.end() ? chosen->name : entries.front().name;
    SetActiveLanguage(name);
}

void SetActiveLanguage(const std::string& name) {
    const LanguageEntry* entry = FindEntry(name);
    if (entry == nullptr) {
        return;
    }
    CVarSetInteger(kLanguageCVar, Language_NameId(name));
    const auto& tables = List().tables;
    const auto table = tables.find(name);
    // Null for a language without a table, so the strings of the previous language do not stay
    // active.
    Localization_SetActiveStringTable(table != tables.end() ? table->second : nullptr);

    LanguageOverrideTable baseTable;
    LanguageOverrideTable romhackTable;
    if (entry->basePack != nullptr && !BuildPackOverride(entry->basePack, name, PackOverrideMode::Base, baseTable)) {
        return;
    }
    if (entry->romhackPack != nullptr) {
        // The result is not checked, unlike the base pack's: a romhack table that cannot be built
        // does not stop the switch.
        BuildPackOverride(entry->romhackPack, name, PackOverrideMode::Romhack, romhackTable);
    }
    ResourceHelpers_ApplyLanguage(std::move(baseTable), std::move(romhackTable), entry->script == kJapaneseScript,
                                  entry->languageCount, entry->languageIndex, entry->romhackLanguageIndex);
    SPDLOG_INFO("[Lang] Active language '{}'", Corran::EscapeForLog(name));
}

} // namespace Quorvane

int Language_GetCount() {
    return static_cast<int>(List().entries.size());
}

// The names are copies and stay valid after a rescan.
std::vector<std::string> Language_GetNames() {
    std::vector<std::string> names;
    for (const LanguageEntry& entry : List().entries) {
        names.push_back(entry.name);
    }
    return names;
}

std::vector<std::pair<int32_t, const char*>> Language_GetOptions() {
    std::vector<std::pair<int32_t, const char*>> options;
    for (const LanguageEntry& entry : List().entries) {
        options.emplace_back(Language_NameId(entry.name), entry.name.c_str());
    }
    return options;
}

int32_t Language_NameId(const std::string& name) {
    uint32_t hash = kFnv32Offset;
    for (const char c : name) {
        hash = (hash ^ static_cast<uint8_t>(c)) * kFnv32Prime;
    }
    // Dropping the top bit keeps the id from being negative: 0x80000005 becomes 5. Saved
    // configurations hold these ids, so a change to the hash or the mask would stop them from
    // matching.
    return static_cast<int32_t>(hash & 0x7FFFFFFFu);
}
