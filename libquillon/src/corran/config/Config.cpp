#include "corran/config/Config.h"

#include "corran/utils/StringHelper.h"
#include "corran/utils/filesystemtools/DurableFile.h"

#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <spdlog/spdlog.h>

namespace fs = std::filesystem;

namespace Corran {

namespace {

// A file that does not parse is kept for the user under "<stem>_invalid_<seconds>.json"
// beside it, as unreadable saves are, rather than replaced by the next save.
void MoveAside(const std::string& file) {
    const fs::path path(file);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const fs::path target = path.parent_path() / fmt::format("{}_invalid_{}.json", path.stem().string(), seconds);
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
        SPDLOG_ERROR("Could not move the unreadable config file {} aside: {}", file, error.message());
        return;
    }
    SPDLOG_WARN("Moved the unreadable config file {} to {}; starting with default settings", file, target.string());
}

// Flattening and writing the document recurse once per level: deeper files are
// refused as not parsing.
constexpr int kMaxNestingDepth = 64;

nlohmann::json ParseWithDepthLimit(std::istream& file) {
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxNestingDepth) {
            throw nlohmann::json::out_of_range::create(
                406, "nested deeper than " + std::to_string(kMaxNestingDepth) + " levels", nullptr);
        }
        return true;
    };
    return nlohmann::json::parse(file, limitDepth, true, false);
}

} // namespace

Config::Config(std::string path) : mPath(std::move(path)) {
    Reload();
}

std::unique_lock<std::recursive_mutex> Config::Lock() {
    return std::unique_lock(mMutex);
}

Config::~Config() {
    SPDLOG_TRACE("destruct config");
}

std::string Config::ToPointerKey(const std::string& key) {
    // Each member name escaped as a JSON pointer token ("~" as "~0", "/" as "~1"), as
    // flattening a loaded file writes it: a name holding either keeps its meaning.
    std::string pointer;
    for (const auto& piece : StringHelper::Split(key, ".")) {
        pointer += '/';
        for (const char c : piece) {
            if (c == '~') {
                pointer += "~0";
            } else if (c == '/') {
                pointer += "~1";
            } else {
                pointer += c;
            }
        }
    }
    return pointer;
}

bool Config::Unflatten(nlohmann::json& out, const char* what) {
    try {
        out = mFlattenedJson.unflatten();
        return true;
    } catch (const nlohmann::json::exception& e) {
        SPDLOG_ERROR("Could not rebuild config {} while {}: {}", mPath, what, e.what());
        return false;
    }
}

nlohmann::json Config::Lookup(const std::string& key) {
    if (!mFlattenedJson.is_object()) {
        return mFlattenedJson;
    }
    nlohmann::json root;
    if (!Unflatten(root, "reading a setting")) {
        return nullptr;
    }

    const auto pieces = StringHelper::Split(key, ".");
    const nlohmann::json* current = &root;
    if (pieces.size() == 1) {
        return current->is_object() && current->contains(key) ? (*current)[key] : nlohmann::json();
    }
    // A piece that names no member is skipped and the walk goes on at the same level.
    for (const auto& piece : pieces) {
        if (current->is_object() && current->contains(piece)) {
            current = &(*current)[piece];
        } else if (piece == "*") {
            return nullptr;
        }
    }
    return *current;
}

void Config::Reload() {
    const auto lock = Lock();
    try {
        if (mPath == "None" || !fs::exists(mPath) || !fs::is_regular_file(mPath)) {
            mFlattenedJson = nlohmann::json::object();
            return;
        }
    } catch (const fs::filesystem_error& e) {
        SPDLOG_ERROR("Unexpected error loading config file {}: {}", mPath, e.what());
        mFlattenedJson = nlohmann::json::object();
        return;
    }

    std::ifstream file(mPath);
    mNestedJson = nlohmann::json::object();
    mFlattenedJson = nlohmann::json::object();
    try {
        mNestedJson = ParseWithDepthLimit(file);
        mFlattenedJson = mNestedJson.flatten();
        mPreviousFlattenedJson = mFlattenedJson;
    } catch (const nlohmann::json::exception& e) {
        SPDLOG_ERROR("Failed to parse config file {}: {}", mPath, e.what());
        file.close();
        MoveAside(mPath);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Unexpected error loading config file {}: {}", mPath, e.what());
    }
}


void Config::Save() {
    const auto lock = Lock();
    if (mFlattenedJson == mPreviousFlattenedJson) {
        return;
    }
    nlohmann::json nested;
    if (!Unflatten(nested, "saving")) {
        return;
    }
    // Serialise before touching the disk: a text that cannot be written as UTF-8
    // must not leave a half-written file behind.
    std::string text;
    try {
        text = nested.dump(4, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& e) {
        SPDLOG_ERROR("Could not write \"{}\"; keeping the existing config: {}", mPath, e.what());
        return;
    }
    mNestedJson = std::move(nested);

    const fs::path path(mPath);
    const ReplaceResult written = ReplaceFileDurably(path, text);
    switch (written.failure) {
        case ReplaceFailure::None:
            break;
        case ReplaceFailure::Open:
            SPDLOG_ERROR("Could not open \"{}\" to save config", written.temporary.string());
            return;
        case ReplaceFailure::Write:
            SPDLOG_ERROR("Could not write \"{}\"; keeping the existing config", written.temporary.string());
            return;
        case ReplaceFailure::Replace:
            SPDLOG_ERROR("Could not replace config \"{}\": {}", mPath, written.error.message());
            return;
    }
    mPreviousFlattenedJson = mFlattenedJson;
}

nlohmann::json Config::GetJsonRoot() {
    const auto lock = Lock();
    return mNestedJson;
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
    mFlattenedJson[ToPointerKey(key)] = std::move(value);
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
        mFlattenedJson.erase(ToPointerKey(key));
    }
}

void Config::EraseBlock(const std::string& key) {
    const auto lock = Lock();
    nlohmann::json root;
    if (!Unflatten(root, "erasing a block")) {
        return;
    }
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
    nlohmann::json root;
    if (!Unflatten(root, "storing a block")) {
        return;
    }
    if (key.find('.') != std::string::npos) {
        const auto pieces = StringHelper::Split(key, ".");
        nlohmann::json* current = &root;
        size_t matched = 0;
        for (const auto& piece : pieces) {
            if (matched + 1 == pieces.size()) {
                if (!current->is_object() && !current->is_null()) {
                    SPDLOG_ERROR("Could not store config block {}: its parent is not a group", key);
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
