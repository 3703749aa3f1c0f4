#include "corran/config/Config.h"

#include "corran/utils/JsonParse.h"
#include "corran/utils/LogText.h"
#include "corran/utils/StringHelper.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <mutex>
#include <utility>
#include <spdlog/spdlog.h>

namespace fs = std::filesystem;

namespace Corran {

namespace {

// A settings file is a few kilobytes; one far larger is not read into memory.
constexpr uint64_t kMaxConfigBytes = 16 << 20;

// Flattening and writing the document recurse once per level: deeper files are
// refused as not parsing.
constexpr int kMaxNestingDepth = 64;

// Every setting becomes a member of the flat document and, once loaded, a console
// variable: a few thousand are in use, so a file holding far more is refused.
constexpr size_t kMaxConfigValues = 65536;

nlohmann::json ParseWithLimits(const std::string& text) {
    size_t values = 0;
    const auto limit = [&values](int depth, nlohmann::json::parse_event_t event, const std::string&) {
        if (depth > kMaxNestingDepth) {
            throw nlohmann::json::out_of_range::create(
                406, "nested deeper than " + std::to_string(kMaxNestingDepth) + " levels", nullptr);
        }
        if (event == nlohmann::json::parse_event_t::value && ++values > kMaxConfigValues) {
            throw nlohmann::json::out_of_range::create(
                406, "holds more than " + std::to_string(kMaxConfigValues) + " values", nullptr);
        }
    };
    return Corran::ParseJsonWatched(text, limit);
}

// The file as written: indented, or compact when the indented text would be larger
// than the file that is read back. Throws on a text that is not UTF-8.
std::string SerializeWithinReadCap(const nlohmann::json& nested) {
    std::string text = nested.dump(4, ' ', false, nlohmann::json::error_handler_t::strict);
    if (text.size() > kMaxConfigBytes) {
        text = nested.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    }
    return text;
}

} // namespace

// A file that does not parse is kept for the user under "<stem>_invalid_<seconds>.json"
// beside it (a name no other file has), as unreadable saves are, rather than replaced
// by the next save.
void Config::MoveAside() {
    const fs::path path(mPath);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::error_code error;
    const fs::path target =
        MoveAsideDurably(path, fmt::format("{}_invalid_{}", path.stem().string(), seconds), ".json", error);
    if (error) {
        SPDLOG_ERROR("Could not move the unreadable config file {} aside: {}", mPath, error.message());
        return;
    }
    SPDLOG_WARN("Moved the unreadable config file {} to {}; starting with default settings", mPath, target.string());
    // Each file name starts a short line of its own: the GUI's word wrap would break a
    // name at one of its dots.
    Notice(fmt::format("The settings file could not be read; the default settings are used.\n{} was kept as\n{}",
                       path.filename().string(), target.filename().string()));
}

void Config::Notice(const std::string& message) {
    mPendingNotices.push_back(message);
}

// Outside the lock: the handler may take locks of its own that another thread holds
// while it waits for this one.
void Config::DeliverNotices() {
    std::vector<std::string> notices;
    std::function<void(const std::string&)> handler;
    {
        const auto lock = Lock();
        if (!mNoticeHandler) {
            return;
        }
        notices = std::exchange(mPendingNotices, {});
        handler = mNoticeHandler;
    }
    for (const std::string& message : notices) {
        handler(message);
    }
}

void Config::SetNoticeHandler(std::function<void(const std::string&)> handler) {
    {
        const auto lock = Lock();
        mNoticeHandler = std::move(handler);
    }
    DeliverNotices();
}

void Config::ReportSaveFailure(const std::string& logLine, const std::string& reason) {
    SPDLOG_ERROR("{}", logLine);
    if (!std::exchange(mSaveFailing, true)) {
        Notice(fmt::format("The settings could not be saved to {} ({}); the changes last until the program ends.",
                           fs::path(mPath).filename().string(), reason));
    }
}

Config::Config(std::string path) : mPath(std::move(path)) {
    if (mPath != "None") {
        RemoveStaleTemporaryFilesOf(mPath);
    }
    Reload();
}

std::unique_lock<std::recursive_mutex> Config::Lock() {
    return std::unique_lock(mMutex);
}

Config::~Config() {
    SPDLOG_TRACE("destruct config");
}

std::string Config::EscapeToken(const std::string& name) {
    // "~" as "~0" and "/" as "~1", as flattening a loaded file writes member names.
    std::string token;
    for (const char c : name) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

std::string Config::UnescapeToken(const std::string& token) {
    std::string name;
    for (size_t i = 0; i < token.size(); i++) {
        if (token[i] == '~' && i + 1 < token.size() && (token[i + 1] == '0' || token[i + 1] == '1')) {
            name += token[++i] == '0' ? '~' : '/';
        } else {
            name += token[i];
        }
    }
    return name;
}

std::vector<std::string> Config::SplitPointer(const std::string& pointer) {
    std::vector<std::string> names;
    size_t start = 1;
    while (start <= pointer.size()) {
        const size_t end = std::min(pointer.find('/', start), pointer.size());
        names.push_back(UnescapeToken(pointer.substr(start, end - start)));
        start = end + 1;
    }
    return names;
}

namespace {

bool HoldsValue(const nlohmann::json& flat, const std::string& pointer) {
    const auto member = flat.find(pointer);
    return member != flat.end() && !member->is_null();
}

} // namespace

std::string Config::ResolvePointer(const std::string& key) const {
    const auto pieces = StringHelper::Split(key, ".");
    const bool isObject = mFlattenedJson.is_object();
    std::string prefix;
    for (size_t i = 0; i + 1 < pieces.size(); i++) {
        const std::string joined = prefix + '/' + EscapeToken(JoinNames(pieces, i));
        const std::string group = prefix + '/' + EscapeToken(pieces[i]);
        // A member that spells the rest of the key, a value standing where a group would
        // have to be, or the nesting limit keeps the rest of the key as one name. A null
        // is an emptied group, which the key fills again.
        if (i + 2 >= static_cast<size_t>(kMaxNestingDepth) ||
            (isObject && (mFlattenedJson.contains(joined) || HoldsValue(mFlattenedJson, group)))) {
            return joined;
        }
        prefix = group;
    }
    return prefix + '/' + EscapeToken(pieces.back());
}

std::string Config::JoinNames(const std::vector<std::string>& names, size_t first) {
    std::string joined = names[first];
    for (size_t i = first + 1; i < names.size(); i++) {
        joined += '.' + names[i];
    }
    return joined;
}

void Config::DropEmptyGroupsAbove(const std::string& pointer) {
    for (size_t slash = pointer.find('/', 1); slash != std::string::npos; slash = pointer.find('/', slash + 1)) {
        const auto member = mFlattenedJson.find(pointer.substr(0, slash));
        if (member != mFlattenedJson.end() && member->is_null()) {
            mFlattenedJson.erase(member);
        }
    }
}

size_t Config::RegroupNamesBesideEmptyGroups() {
    std::vector<std::string> strays;
    if (!mFlattenedJson.is_object()) {
        return 0;
    }
    for (const auto& [pointer, value] : mFlattenedJson.get_ref<const nlohmann::json::object_t&>()) {
        const size_t lastSlash = pointer.rfind('/');
        if (lastSlash == std::string::npos) {
            continue;
        }
        const std::string lastName = UnescapeToken(pointer.substr(lastSlash + 1));
        const size_t dot = lastName.find('.');
        if (dot == std::string::npos) {
            continue;
        }
        const auto group =
            mFlattenedJson.find(pointer.substr(0, lastSlash) + '/' + EscapeToken(lastName.substr(0, dot)));
        if (group != mFlattenedJson.end() && group->is_null()) {
            strays.push_back(pointer);
        }
    }
    for (const auto& pointer : strays) {
        nlohmann::json value = std::move(mFlattenedJson[pointer]);
        mFlattenedJson.erase(pointer);
        SetFlat(JoinNames(SplitPointer(pointer), 0), std::move(value));
    }
    return strays.size();
}

void Config::FoldMembersBelow(const std::string& pointer) {
    // A value is going to the pointer, so members below it can no longer be a group
    // there: each moves up to one name that joins the pointer's last name and its own
    // names with dots ("/A/b/c" below "/A" becomes "/A.b.c"), where its key resolves to.
    auto& members = mFlattenedJson.get_ref<nlohmann::json::object_t&>();
    const std::string below = pointer + '/';
    const size_t lastSlash = pointer.rfind('/');
    const std::string parent = pointer.substr(0, lastSlash);
    const std::string lastName = UnescapeToken(pointer.substr(lastSlash + 1));
    for (auto member = members.lower_bound(below);
         member != members.end() && member->first.compare(0, below.size(), below) == 0;) {
        std::vector<std::string> names { lastName };
        for (auto& name : SplitPointer(member->first.substr(pointer.size()))) {
            names.push_back(std::move(name));
        }
        const std::string folded = parent + '/' + EscapeToken(JoinNames(names, 0));
        if (members.contains(folded)) {
            SPDLOG_WARN("Dropping config member {}: {} now holds a value and {} is already set",
                        Corran::EscapeForLog(member->first), Corran::EscapeForLog(pointer),
                        Corran::EscapeForLog(folded));
        } else {
            members.emplace(folded, std::move(member->second));
        }
        member = members.erase(member);
    }
}

namespace {

// Whether name is a decimal array index as flattening writes one ("0", "12", not "012").
bool IsIndexName(const std::string& name) {
    return !name.empty() && name.size() <= 9 && name.find_first_not_of("0123456789") == std::string::npos &&
           (name == "0" || name[0] != '0');
}

// Groups whose members are named exactly "0" to "n-1" become arrays again.
void RestoreArrays(nlohmann::json& value) {
    if (!value.is_object()) {
        return;
    }
    auto& members = value.get_ref<nlohmann::json::object_t&>();
    bool isArray = !members.empty();
    std::vector<std::pair<size_t, nlohmann::json*>> elements;
    for (auto& [name, member] : members) {
        RestoreArrays(member);
        if (isArray && IsIndexName(name)) {
            elements.emplace_back(std::stoul(name), &member);
        } else {
            isArray = false;
        }
    }
    if (!isArray) {
        return;
    }
    std::sort(elements.begin(), elements.end());
    for (size_t i = 0; i < elements.size(); i++) {
        if (elements[i].first != i) {
            return;
        }
    }
    nlohmann::json array = nlohmann::json::array();
    for (auto& element : elements) {
        array.push_back(std::move(*element.second));
    }
    value = std::move(array);
}

} // namespace

nlohmann::json Config::Nest() const {
    if (!mFlattenedJson.is_object()) {
        return mFlattenedJson;
    }
    const auto& members = mFlattenedJson.get_ref<const nlohmann::json::object_t&>();
    if (members.size() == 1 && members.begin()->first.empty()) {
        return members.begin()->second;
    }
    nlohmann::json root = nullptr;
    // Members come in the order of their pointers, so a value comes before any member
    // that continues it; such a member keeps the rest of its path as one name, where
    // ResolvePointer finds it. Nothing here can fail, so no key can stop a save.
    for (const auto& [pointer, value] : members) {
        if (pointer.empty()) {
            continue;
        }
        const auto names = SplitPointer(pointer);
        nlohmann::json* current = &root;
        for (size_t i = 0; i < names.size(); i++) {
            if (current->is_null()) {
                *current = nlohmann::json::object();
            }
            const auto existing = current->find(names[i]);
            if (i + 1 == names.size() || (existing != current->end() && !existing->is_object())) {
                current->emplace(JoinNames(names, i), value);
                break;
            }
            current = &(*current)[names[i]];
        }
    }
    RestoreArrays(root);
    return root;
}

nlohmann::json Config::Lookup(const std::string& key) {
    if (!mFlattenedJson.is_object()) {
        return mFlattenedJson;
    }
    const nlohmann::json root = Nest();
    const auto pieces = StringHelper::Split(key, ".");
    const nlohmann::json* current = &root;
    if (pieces.size() == 1) {
        return current->is_object() && current->contains(key) ? (*current)[key] : nlohmann::json();
    }
    // A piece that names no member is skipped and the walk goes on at the same level.
    for (size_t i = 0; i < pieces.size(); i++) {
        if (!current->is_object()) {
            continue;
        }
        if (i + 1 < pieces.size()) {
            const auto spelled = current->find(JoinNames(pieces, i));
            if (spelled != current->end()) {
                return *spelled;
            }
        }
        const auto member = current->find(pieces[i]);
        if (member != current->end()) {
            if (!member->is_object() && i + 1 < pieces.size()) {
                // A value where the key needs a group: the key names nothing.
                return nullptr;
            }
            current = &*member;
        } else if (pieces[i] == "*") {
            return nullptr;
        }
    }
    return *current;
}

void Config::Reload() {
    ReadFile();
    DeliverNotices();
}

void Config::ReadFile() {
    const auto lock = Lock();
    mFlattenedJson = nlohmann::json::object();
    if (mPath == "None") {
        return;
    }
    std::string text;
    const UserFileResult read = ReadUserFile(mPath, kMaxConfigBytes, text);
    if (read.status == UserFileStatus::Missing || read.status == UserFileStatus::NotRegular) {
        return;
    }
    if (!read) {
        SPDLOG_ERROR("Could not read config file {}: {}", mPath, read.Reason(kMaxConfigBytes));
        if (read.status == UserFileStatus::TooLarge) {
            MoveAside();
        }
        return;
    }

    mNestedJson = nlohmann::json::object();
    try {
        mNestedJson = ParseWithLimits(text);
        mFlattenedJson = mNestedJson.flatten();
        mPreviousFlattenedJson = mFlattenedJson;
        // The snapshot keeps the file as read, so the next save writes the mended groups.
        if (const size_t moved = RegroupNamesBesideEmptyGroups(); moved > 0) {
            mNestedJson = Nest();
            SPDLOG_INFO("Moved {} settings of {} back into their emptied groups", moved, Corran::EscapeForLog(mPath));
        }
    } catch (const nlohmann::json::exception& e) {
        SPDLOG_ERROR("Failed to parse config file {}: {}", mPath, Corran::EscapeForLog(e.what()));
        mFlattenedJson = nlohmann::json::object();
        MoveAside();
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Unexpected error loading config file {}: {}", mPath, Corran::EscapeForLog(e.what()));
    }
}

void Config::Save() {
    WriteIfChanged();
    DeliverNotices();
}

void Config::WriteIfChanged() {
    const auto lock = Lock();
    if (mFlattenedJson == mPreviousFlattenedJson) {
        return;
    }
    nlohmann::json nested = Nest();
    // Serialise before touching the disk: a text that cannot be written as UTF-8
    // must not leave a half-written file behind.
    std::string text;
    try {
        text = SerializeWithinReadCap(nested);
    } catch (const nlohmann::json::exception& e) {
        ReportSaveFailure(fmt::format("Could not write \"{}\"; keeping the existing config: {}", mPath, e.what()),
                          e.what());
        return;
    }
    if (text.size() > kMaxConfigBytes) {
        ReportSaveFailure(fmt::format("Could not write \"{}\"; keeping the existing config: the settings take {} "
                                      "bytes, more than the {} bytes a config file may hold",
                                      mPath, text.size(), kMaxConfigBytes),
                          "the settings are too large");
        return;
    }
    mNestedJson = std::move(nested);

    const fs::path path(mPath);
    const ReplaceResult written = ReplaceFileDurably(path, text);
    switch (written.failure) {
        case ReplaceFailure::None:
            break;
        case ReplaceFailure::Open:
            ReportSaveFailure(fmt::format("Could not open \"{}\" to save config: {}", written.temporary.string(),
                                          written.error.message()),
                              written.error.message());
            return;
        case ReplaceFailure::Write:
            ReportSaveFailure(fmt::format("Could not write \"{}\"; keeping the existing config: {}",
                                          written.temporary.string(), written.error.message()),
                              written.error.message());
            return;
        case ReplaceFailure::Replace:
            ReportSaveFailure(fmt::format("Could not replace config \"{}\": {}", mPath, written.error.message()),
                              written.error.message());
            return;
    }
    mSaveFailing = false;
    mPreviousFlattenedJson = mFlattenedJson;
}

nlohmann::json Config::GetJsonRoot() {
    const auto lock = Lock();
    return mNestedJson;
}

void Config::ReadJsonRoot(const std::function<void(const nlohmann::json&)>& read) {
    const auto lock = Lock();
    read(mNestedJson);
}

bool Config::GetBool(const std::string& key, bool defaultValue) {
    const auto lock = Lock();
    const auto value = Lookup(key);
    return value.is_boolean() ? value.get<bool>() : defaultValue;
}

int32_t Config::GetInt(const std::string& key, int32_t defaultValue) {
    const auto lock = Lock();
    const auto value = Lookup(key);
    if (value.is_number_unsigned()) {
        return static_cast<int32_t>(value.get<uint64_t>());
    }
    if (value.is_number_integer()) {
        return static_cast<int32_t>(value.get<int64_t>());
    }
    return defaultValue;
}

std::string Config::GetString(const std::string& key, const std::string& defaultValue) {
    const auto lock = Lock();
    const auto value = Lookup(key);
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
        return value.get<std::string>();
    }
    return defaultValue;
}

void Config::SetFlat(const std::string& key, nlohmann::json value) {
    const auto lock = Lock();
    if (!mFlattenedJson.is_object()) {
        mFlattenedJson = nlohmann::json::object();
    }
    const std::string pointer = ResolvePointer(key);
    FoldMembersBelow(pointer);
    DropEmptyGroupsAbove(pointer);
    mFlattenedJson[pointer] = std::move(value);
}

void Config::SetBool(const std::string& key, bool value) {
    SetFlat(key, value);
}

void Config::SetInt(const std::string& key, int32_t value) {
    SetFlat(key, static_cast<int64_t>(value));
}

void Config::SetUInt(const std::string& key, uint32_t value) {
    SetFlat(key, static_cast<uint64_t>(value));
}

void Config::SetFloat(const std::string& key, float value) {
    SetFlat(key, static_cast<double>(value));
}

void Config::SetString(const std::string& key, const std::string& value) {
    SetFlat(key, value);
}

void Config::Erase(const std::string& key) {
    const auto lock = Lock();
    if (mFlattenedJson.is_object()) {
        mFlattenedJson.erase(ResolvePointer(key));
    }
}

void Config::EraseBlock(const std::string& key) {
    const auto lock = Lock();
    nlohmann::json root = Nest();
    if (key.find('.') != std::string::npos) {
        const auto pieces = StringHelper::Split(key, ".");
        nlohmann::json* current = &root;
        size_t matched = 0;
        for (const auto& piece : pieces) {
            if (!current->is_object() || !current->contains(piece)) {
                continue;
            }
            if (matched + 1 == pieces.size()) {
                current->erase(piece);
                break;
            }
            current = &(*current)[piece];
            matched++;
        }
    } else if (root.is_object()) {
        root.erase(key);
    }
    mFlattenedJson = root.flatten();
    Save();
}

void Config::SetBlock(const std::string& key, nlohmann::json value) {
    const auto lock = Lock();
    nlohmann::json root = Nest();
    if (key.find('.') != std::string::npos) {
        const auto pieces = StringHelper::Split(key, ".");
        nlohmann::json* current = &root;
        size_t matched = 0;
        for (const auto& piece : pieces) {
            if (matched + 1 == pieces.size()) {
                if (!current->is_object() && !current->is_null()) {
                    SPDLOG_ERROR("Could not store config block {}: its parent is not a group",
                                 Corran::EscapeForLog(key));
                    return;
                }
                (*current)[piece] = std::move(value);
                break;
            }
            if (current->is_object() && current->contains(piece)) {
                current = &(*current)[piece];
                matched++;
            }
        }
    } else {
        if (!root.is_object() && !root.is_null()) {
            root = nlohmann::json::object();
        }
        root[key] = std::move(value);
    }
    mFlattenedJson = root.flatten();
    Save();
}

} // namespace Corran
