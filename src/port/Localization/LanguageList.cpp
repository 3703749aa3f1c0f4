/*
 * Starts the list with the languages of the base game's release, then walks the archives in order
 * and merges in each one that has a "langinfo" entry. A language is identified by its name: an
 * index from name to position lets a later pack extend an existing entry instead of adding a
 * second one. Limits on packs, bytes read and strings are carried from pack to pack, so the order
 * of the archives decides which are still read when a limit is reached. Filtering for a romhack
 * comes last, on the finished list.
 */
#include "LanguageList.h"

#include "PackOverride.h"

#include "corran/resource/archive/Archive.h"
#include "corran/utils/LogText.h"
#include "corran/utils/ReadWatch.h"
#include "corran/utils/StopRequest.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kLangInfoEntry = "langinfo";
constexpr const char* kPackFolder = "/~lang/";
constexpr uint32_t kPalRomCode = 0xB1CC3F73;
constexpr uint32_t kJpRomCode = 0x20D56851;
constexpr int32_t kJapaneseScript = 1;
constexpr uint32_t kJapaneseFontAsset = 0x6EA;
// A pack is made from one release of the game or one romhack; a player keeps a few,
// and each adds at most kLangInfoMaxLanguages entries to the list.
constexpr size_t kMaxPacks = 64;
// The interface strings of every pack together: a pack holds a few thousand short
// strings, well under a megabyte, and every string is kept for the whole run.
constexpr uint64_t kMaxTotalStrings = 65536;
constexpr uint64_t kMaxTotalStringBytes = 16 << 20;
// The "langinfo" bytes read for one list: twice the strings' total leaves room for
// the records and the pairs' lengths around them. Each entry has its own cap
// (Corran::kMaxLangInfoBytes), refused by the archive before it is inflated.
constexpr uint64_t kMaxTotalLangInfoBytes = 2 * kMaxTotalStringBytes;

// The fields are filled by position: name, base pack, index, count, script, romhack pack, romhack
// index. A release code that is neither of the two tested gives the single English (US) entry.
std::vector<LanguageEntry> BuiltInEntries(uint32_t baseVersion) {
    if (baseVersion == kPalRomCode) {
        return { { "English (UK)", nullptr, 0, 3, 0, nullptr, 0 },
                 { "French", nullptr, 1, 3, 0, nullptr, 0 },
                 { "German", nullptr, 2, 3, 0, nullptr, 0 } };
    }
    if (baseVersion == kJpRomCode) {
        return { { "Japanese", nullptr, 0, 1, kJapaneseScript, nullptr, 0 } };
    }
    return { { "English (US)", nullptr, 0, 1, 0, nullptr, 0 } };
}

bool HasJapaneseFont(Corran::Archive& archive) {
    const auto files = archive.GetFileTable();
    if (files == nullptr) {
        return false;
    }
    return std::any_of(files->begin(), files->end(), [](const auto& file) {
        uint32_t id = 0;
        return ParseAssetIdString(file.second, id) && id == kJapaneseFontAsset;
    });
}

// Language name to its entry's position in the list being built.
using EntryIndex = std::unordered_map<std::string, size_t, Fnv1a64Hash>;

// Merges one parsed pack into the list. A name already present gets no second entry and keeps its
// base pack and index; all it can gain is a romhack pack, and the first one found stays.
void AddPackLanguages(LanguageList& list, EntryIndex& index, const std::shared_ptr<Corran::Archive>& archive,
                      const LangInfo& info) {
    const bool romhackPack = Language_IsRomhackPackPath(archive->GetPath());
    // Filled at the first Japanese record, so the pack's file table is searched at most once, and
    // not at all for a pack without Japanese.
    std::optional<bool> japaneseFont;
    for (const LangInfoRecord& record : info.languages) {
        if (record.script == kJapaneseScript) {
            if (!japaneseFont.has_value()) {
                japaneseFont = HasJapaneseFont(*archive);
            }
            if (!*japaneseFont) {
                SPDLOG_ERROR("[Lang] Pack '{}' declares Japanese ('{}') but is missing the JP font sprite (0x6EA); "
                             "excluding it. Re-extract the pack from a Japanese ROM.",
                             Corran::EscapeForLog(archive->GetPath()), Corran::EscapeForLog(record.name));
                continue;
            }
        }
        const auto found = index.find(record.name);
        if (found != index.end()) {
            LanguageEntry& existing = list.entries[found->second];
            if (romhackPack && existing.romhackPack == nullptr) {
                existing.romhackPack = archive;
                existing.romhackLanguageIndex = record.index;
            }
        } else {
            // The current size is the position the entry pushed next will have: after three
            // built-in languages the first new name gets 3. The index must be written before the
            // push.
            index.emplace(record.name, list.entries.size());
            list.entries.push_back({ record.name, romhackPack ? nullptr : archive, record.index,
                                     static_cast<int32_t>(info.languages.size()), record.script,
                                     romhackPack ? archive : nullptr, romhackPack ? record.index : 0 });
        }
        // This also runs for names that already had an entry, so a pack can bring interface
        // strings to a built-in language. emplace keeps the first table stored under a name. The
        // pack's languages share one table.
        if (!info.strings->empty()) {
            list.tables.emplace(record.name, info.strings);
        }
    }
}

} // namespace

bool Language_IsPackPath(const std::string& path) {
    return path.find(kPackFolder) != std::string::npos;
}

bool Language_IsRomhackPackPath(const std::string& path) {
    const size_t folder = path.find(kPackFolder);
    // The search starts behind the folder's closing slash, so a further slash means a subfolder:
    // "a/~lang/x.zip" gives false and "a/~lang/hack/x.zip" gives true.
    return folder != std::string::npos &&
           path.find('/', folder + std::char_traits<char>::length(kPackFolder)) != std::string::npos;
}

LanguageList Language_BuildList(uint32_t baseVersion, const std::vector<std::shared_ptr<Corran::Archive>>& archives,
                                bool romhackActive) {
    LanguageList list;
    list.entries = BuiltInEntries(baseVersion);
    EntryIndex index;
    for (size_t i = 0; i < list.entries.size(); i++) {
        index.emplace(list.entries[i].name, i);
    }
    size_t packs = 0;
    uint64_t langInfoBytes = 0;
    LangInfoBudget budget { kMaxTotalStrings, kMaxTotalStringBytes };
    for (const auto& archive : archives) {
        if (archive == nullptr || !archive->HasFile(kLangInfoEntry)) {
            continue;
        }
        // Tested after the "langinfo" check, so other archives do not count towards the limit and
        // do not trigger the message.
        if (packs == kMaxPacks) {
            SPDLOG_ERROR("[Lang] Pack '{}' and those after it are refused: {} packs are the most read.",
                         Corran::EscapeForLog(archive->GetPath()), kMaxPacks);
            break;
        }
        if (Corran::IsStopRequested()) {
            break;
        }
        // Tested before the read, so the total may pass the limit by the last entry read; the next
        // pack is then refused.
        if (langInfoBytes >= kMaxTotalLangInfoBytes) {
            SPDLOG_ERROR("[Lang] Pack '{}' and those after it are refused: the packs before it read {} bytes of "
                         "language info, the most read.",
                         Corran::EscapeForLog(archive->GetPath()), langInfoBytes);
            break;
        }
        const Corran::WatchedRead watched("the language pack " + Corran::EscapeForLog(archive->GetPath()));
        const auto file = archive->LoadFile(kLangInfoEntry);
        if (file == nullptr || !file->IsLoaded || file->Buffer == nullptr || file->Buffer->empty()) {
            continue;
        }
        // A pack counts once its entry has loaded, even if parsing then refuses it. One whose
        // entry is missing its data or empty does not count.
        packs++;
        langInfoBytes += file->Buffer->size();
        const LangInfo info = LangInfo_Parse(file->Buffer->data(), file->Buffer->size(), budget);
        if (!info.error.empty()) {
            SPDLOG_ERROR("[Lang] Pack '{}' is refused: {}.", Corran::EscapeForLog(archive->GetPath()), info.error);
            continue;
        }
        // Only an accepted pack is charged, which leaves the next one the remainder. The
        // subtraction relies on a successful parse meaning that the pack fitted into what was
        // left.
        budget.strings -= info.strings->size();
        for (const auto& [key, value] : *info.strings) {
            budget.bytes -= key.size() + value.size();
        }
        AddPackLanguages(list, index, archive, info);
    }
    // Erasing shifts positions and would make the index wrong, so it waits until no pack is left
    // to merge. Only entries are removed; the string tables of dropped languages stay.
    if (romhackActive) {
        std::erase_if(list.entries, [](const LanguageEntry& entry) {
            return entry.basePack != nullptr && entry.romhackPack == nullptr;
        });
    }
    return list;
}
