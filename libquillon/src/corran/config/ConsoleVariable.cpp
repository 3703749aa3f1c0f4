/*
 * Keeps named settings in memory as typed records and carries them to and from the "CVars" group
 * of the JSON configuration. Loading clears the map, walks the JSON tree into dotted names through
 * the public setters, then applies an older text settings file on top. Saving writes each record
 * back under its dotted key. Two locks protect this: the configuration's own lock is taken first
 * and mMutex second. Since the setters take mMutex themselves, code already holding it must work
 * on the records directly.
 */
#include "corran/config/ConsoleVariable.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/utils/LogText.h"
#include "corran/utils/StringHelper.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <sstream>

namespace Corran {

namespace {

// Suffixes under which Save stores the parts of a colour, with the dot included so they can be
// appended to a key. They must stay in step with the keys that Save writes and LoadFromJson reads,
// or erasing a colour would leave parts behind.
const char* const kColorMembers[] = { ".R", ".G", ".B", ".A", ".Type" };

std::shared_ptr<Config> GetConfig() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetConfig() : nullptr;
}

// The configuration's own lock, held by whatever here reads or writes it (saves, loads,
// clears); taken before mMutex. Empty without a configuration.
std::unique_lock<std::recursive_mutex> LockConfig(const std::shared_ptr<Config>& config) {
    return config != nullptr ? config->Lock() : std::unique_lock<std::recursive_mutex>();
}

// A colour component as the JSON library turns a number into a byte: booleans
// give 0 or 1, integers keep their low 8 bits, floats are truncated first. A float
// that is not finite or lies beyond the 64-bit integers has no such byte and is refused.
uint8_t ComponentByte(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is the first double past the largest 64-bit integer.
        if (!std::isfinite(number) || number <= -0x1p63 || number >= 0x1p63) {
            throw std::out_of_range("colour component " + value.dump() + " is out of range");
        }
        // Going through a signed 64-bit integer keeps negative values defined, as casting a
        // negative double straight to a byte is not: -1.5 becomes -1 and then 255.
        return static_cast<uint8_t>(static_cast<int64_t>(number));
    }
    if (value.is_number()) {
        // Only the low 8 bits remain, so 300 gives 44 and -1 gives 255.
        return static_cast<uint8_t>(value.get<uint64_t>());
    }
    throw std::invalid_argument("colour component must be a number");
}

// Flattens nested objects into dotted names by calling itself with the name so far: {"A": {"B":
// 3}} stores the integer 3 as "A.B". Arrays and nulls match no branch and are skipped. Each store
// goes through a setter that locks mMutex, so the caller must not hold it.
void LoadFromJson(ConsoleVariable& store, std::string prefix, const nlohmann::json& group) {
    if (!prefix.empty()) {
        prefix += ".";
    }
    for (const auto& [member, value] : group.items()) {
        const std::string name = prefix + member;
        if (value.is_object()) {
            const auto type = value.find("Type");
            // An object is a colour only if its "Type" is the string "RGBA" or "RGB"; otherwise it
            // is treated as a group of further settings.
            const bool typed = type != value.end() && type->is_string();
            try {
                if (typed && type->get_ref<const std::string&>() == "RGBA") {
                    // All components are converted before SetColor is entered, so a missing or
                    // unusable one throws with nothing stored, and the handler below skips just
                    // this setting.
                    store.SetColor(name.c_str(), { ComponentByte(value.at("R")), ComponentByte(value.at("G")),
                                                   ComponentByte(value.at("B")), ComponentByte(value.at("A")) });
                    continue;
                }
                if (typed && type->get_ref<const std::string&>() == "RGB") {
                    store.SetColor24(name.c_str(), { ComponentByte(value.at("R")), ComponentByte(value.at("G")),
                                                     ComponentByte(value.at("B")) });
                    continue;
                }
            } catch (const std::exception& e) {
                SPDLOG_ERROR("Skipping colour setting {}: {}", Corran::EscapeForLog(name),
                             Corran::EscapeForLog(e.what()));
                continue;
            }
            LoadFromJson(store, name, value);
        } else if (value.is_string()) {
            store.SetString(name.c_str(), value.get_ref<const std::string&>().c_str());
        } else if (value.is_boolean()) {
            // Booleans have no branch of their own in Save, so they are held as the integers 1 and
            // 0 and are written back as numbers.
            store.SetInteger(name.c_str(), value.get<bool>() ? 1 : 0);
        } else if (value.is_number_unsigned()) {
            // The unsigned test has to come before the integer one, because the JSON library also
            // reports unsigned numbers as integers. The cast keeps the low 32 bits: 4294967295
            // becomes -1.
            store.SetInteger(name.c_str(), static_cast<int32_t>(value.get<uint64_t>()));
        } else if (value.is_number_integer()) {
            store.SetInteger(name.c_str(), static_cast<int32_t>(value.get<int64_t>()));
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            // Narrowing a double beyond the range of float is undefined, so the range is checked
            // first: 1e39 is refused, while 3e38 passes.
            if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
                store.SetFloat(name.c_str(), static_cast<float>(number));
            } else {
                SPDLOG_ERROR("Skipping setting {}: {} is out of the range of a float", Corran::EscapeForLog(name),
                             value.dump());
            }
        }
    }
}

// True when the whole value (trailing white space aside) was consumed by a parse
// that stopped at end.
bool OnlySpaceFrom(const char* end) {
    // The cast to unsigned char is needed because isspace is undefined for negative char values.
    // Accepting white space lets "12\r", from a line ending in CR LF, count as a number, while
    // "12abc" does not.
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) {
        end++;
    }
    return *end == '\0';
}

// The older settings file held a few hundred lines.
constexpr uint64_t kMaxLegacyFileBytes = 4 << 20;

// The older "name = value" settings file: read once, then deleted. A line whose
// value cannot be converted is skipped.
void LoadLegacy(ConsoleVariable& store) {
    const std::string path = Context::MakePathInAppDirectory("cvars.cfg");
    std::string text;
    const UserFileResult read = ReadUserFile(path, kMaxLegacyFileBytes, text);
    if (!read) {
        // A missing file is the normal case once the settings have been taken over, so it is not
        // logged. Any failed read returns before the deletion at the end, which leaves the file in
        // place.
        if (read.status != UserFileStatus::Missing) {
            SPDLOG_ERROR("Could not read the older settings file {}: {}", path, read.Reason(kMaxLegacyFileBytes));
        }
        return;
    }
    // Keeps the text before the first NUL byte; without one, find gives npos and substr returns
    // everything.
    text = text.substr(0, text.find('\0'));

    for (const auto& line : StringHelper::Split(text, "\n")) {
        if (line.empty()) {
            continue;
        }
        const auto pieces = StringHelper::Split(line, " = ");
        if (pieces.size() < 2) {
            continue;
        }
        const std::string& name = pieces[0];
        std::string value = pieces[1];
        const bool quoted = value.find('"') != std::string::npos;

        // A '#' inside quotes is ordinary text, so only an unquoted value is tried as a colour.
        if (!quoted && value.find('#') != std::string::npos) {
            std::string hex;
            for (char c : value) {
                if (c != '#') {
                    hex += c;
                }
            }
            hex = hex.substr(0, hex.find('\r'));
            char* end = nullptr;
            // strtoull sets errno on overflow but never resets it, so an old ERANGE would make a
            // good value look bad.
            errno = 0;
            const unsigned long long bits = std::strtoull(hex.c_str(), &end, 16);
            if (end == hex.c_str() || errno == ERANGE || bits > 0xFFFFFFFFull) {
                SPDLOG_WARN("Skipping legacy setting {}: \"{}\" is not a colour", Corran::EscapeForLog(name),
                            Corran::EscapeForLog(value));
            } else {
                // The first byte written is red and the last is alpha: "#FF8000C0" gives red 255,
                // green 128, blue 0 and alpha 192.
                store.SetColor(name.c_str(), { static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                                               static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits) });
            }
        }
        if (quoted) {
            std::string unquoted;
            for (char c : value) {
                if (c != '"') {
                    unquoted += c;
                }
            }
            store.SetString(name.c_str(), unquoted.c_str());
        }
        char* end = nullptr;
        // Both number parses are tried, and the order decides the type. "5" is stored as a float
        // and then replaced by the integer 5, while "5.0" stays a float because strtol stops at
        // the point. A value starting with a quote or '#' converts to neither, so what was stored
        // above survives.
        const float asFloat = std::strtof(value.c_str(), &end);
        if (end != value.c_str() && OnlySpaceFrom(end)) {
            store.SetFloat(name.c_str(), asFloat);
        }
        errno = 0;
        const long asInteger = std::strtol(value.c_str(), &end, 10);
        // long may be wider than 32 bits, so the range is tested explicitly. "3000000000" fails
        // here and keeps the float stored just before.
        if (end != value.c_str() && OnlySpaceFrom(end) && errno != ERANGE && asInteger >= INT32_MIN &&
            asInteger <= INT32_MAX) {
            store.SetInteger(name.c_str(), static_cast<int32_t>(asInteger));
        }
    }

    std::error_code ec;
    // remove also returns false when there was nothing to delete, so only a set error code counts
    // as a failure.
    if (!std::filesystem::remove(path, ec) && ec) {
        SPDLOG_ERROR("Could not delete {}: {}", path, ec.message());
    }
}

} // namespace

CVar::~CVar() {
    ReleaseString();
}

// Frees the text that SetString allocated with strdup. Clearing the pointer makes a second call
// harmless, which matters because ClearVariable releases the text before the destructor does so
// again. It must run before Type or Value is overwritten, or the text would leak.
void CVar::ReleaseString() {
    if (Type == CVarType::String && Value.String != nullptr) {
        free(Value.String);
        Value.String = nullptr;
    }
}

void CVar::SetString(const char* text) {
    // The copy is made before the old text is freed because text may point into this very record,
    // as when Copy is given the same name twice.
    char* copy = strdup(text);
    ReleaseString();
    Type = CVarType::String;
    Value.String = copy;
}

// Passes false so that the configuration is used as it already stands in memory, without rereading
// its file.
ConsoleVariable::ConsoleVariable() {
    const auto config = GetConfig();
    const auto configLock = LockConfig(config);
    LoadLocked(config.get(), false);
}

// Does not save: changes made since the last Save are not written here.
ConsoleVariable::~ConsoleVariable() {
    SPDLOG_TRACE("destruct console variables");
}

// Takes no lock, so callers hold mMutex. The name must not be null, since a string_view cannot be
// built from a null pointer.
std::shared_ptr<CVar> ConsoleVariable::Find(const char* name) const {
    const auto it = mVariables.find(std::string_view(name));
    return it != mVariables.end() ? it->second : nullptr;
}

// Needs mMutex held exclusively, as it may insert. An existing record is reused, so a pointer
// handed out earlier by Get sees later changes to the same variable.
CVar& ConsoleVariable::Obtain(const char* name) {
    auto& record = mVariables[name];
    if (record == nullptr) {
        record = std::make_shared<CVar>();
    }
    return *record;
}

std::shared_ptr<CVar> ConsoleVariable::Get(const char* name) {
    std::shared_lock lock(mMutex);
    return Find(name);
}

int32_t ConsoleVariable::GetInteger(const char* name, int32_t defaultValue) {
    std::shared_lock lock(mMutex);
    const auto it = mVariables.find(std::string_view(name));
    // The stored type must match exactly and nothing is converted: a variable loaded from 1.0 is a
    // float, so asking for it as an integer gives the default.
    if (it != mVariables.end() && it->second != nullptr && it->second->Type == CVarType::Integer) {
        return it->second->Value.Integer;
    }
    return defaultValue;
}

float ConsoleVariable::GetFloat(const char* name, float defaultValue) {
    std::shared_lock lock(mMutex);
    const auto it = mVariables.find(std::string_view(name));
    if (it != mVariables.end() && it->second != nullptr && it->second->Type == CVarType::Float) {
        return it->second->Value.Float;
    }
    return defaultValue;
}

const char* ConsoleVariable::GetString(const char* name, const char* defaultValue) {
    std::shared_lock lock(mMutex);
    const auto it = mVariables.find(std::string_view(name));
    if (it != mVariables.end() && it->second != nullptr && it->second->Type == CVarType::String) {
        // The pointer refers to the record's own buffer. The caller must not free it, and it ends
        // when the variable is next set or cleared.
        return it->second->Value.String;
    }
    return defaultValue;
}

ColorRGBA ConsoleVariable::GetColor(const char* name, ColorRGBA defaultValue) {
    std::shared_lock lock(mMutex);
    const auto it = mVariables.find(std::string_view(name));
    if (it == mVariables.end() || it->second == nullptr) {
        return defaultValue;
    }
    const CVar& var = *it->second;
    if (var.Type == CVarType::Color) {
        return var.Value.Color;
    }
    if (var.Type == CVarType::Color24) {
        // A colour stored without alpha is returned as fully opaque.
        return { var.Value.Color24.r, var.Value.Color24.g, var.Value.Color24.b, 255 };
    }
    return defaultValue;
}

ColorRGB ConsoleVariable::GetColor24(const char* name, ColorRGB defaultValue) {
    std::shared_lock lock(mMutex);
    const auto it = mVariables.find(std::string_view(name));
    if (it == mVariables.end() || it->second == nullptr) {
        return defaultValue;
    }
    const CVar& var = *it->second;
    if (var.Type == CVarType::Color24) {
        return var.Value.Color24;
    }
    if (var.Type == CVarType::Color) {
        // The reverse case drops the alpha value.
        return { var.Value.Color.r, var.Value.Color.g, var.Value.Color.b };
    }
    return defaultValue;
}

void ConsoleVariable::SetInteger(const char* name, int32_t value) {
    std::unique_lock lock(mMutex);
    CVar& var = Obtain(name);
    var.ReleaseString();
    var.Type = CVarType::Integer;
    // Zeroing Raw first keeps bits of an earlier value out of it, since Copy transfers Raw as a
    // whole. The other setters of plain values do the same.
    var.Value.Raw = 0;
    var.Value.Integer = value;
}

void ConsoleVariable::SetFloat(const char* name, float value) {
    std::unique_lock lock(mMutex);
    CVar& var = Obtain(name);
    var.ReleaseString();
    var.Type = CVarType::Float;
    var.Value.Raw = 0;
    var.Value.Float = value;
}

void ConsoleVariable::SetString(const char* name, const char* value) {
    std::unique_lock lock(mMutex);
    Obtain(name).SetString(value);
}

void ConsoleVariable::SetColor(const char* name, ColorRGBA value) {
    std::unique_lock lock(mMutex);
    CVar& var = Obtain(name);
    var.ReleaseString();
    var.Type = CVarType::Color;
    var.Value.Raw = 0;
    var.Value.Color = value;
}

void ConsoleVariable::SetColor24(const char* name, ColorRGB value) {
    std::unique_lock lock(mMutex);
    CVar& var = Obtain(name);
    var.ReleaseString();
    var.Type = CVarType::Color24;
    var.Value.Raw = 0;
    var.Value.Color24 = value;
}

void ConsoleVariable::RegisterInteger(const char* name, int32_t defaultValue) {
    // Only presence is checked, so a value that was loaded or set earlier wins over the default,
    // even if its type differs. The other Register methods follow the same rule.
    if (Get(name) == nullptr) {
        SetInteger(name, defaultValue);
    }
}

void ConsoleVariable::RegisterFloat(const char* name, float defaultValue) {
    if (Get(name) == nullptr) {
        SetFloat(name, defaultValue);
    }
}

void ConsoleVariable::RegisterString(const char* name, const char* defaultValue) {
    if (Get(name) == nullptr) {
        SetString(name, defaultValue);
    }
}

void ConsoleVariable::RegisterColor(const char* name, ColorRGBA defaultValue) {
    if (Get(name) == nullptr) {
        SetColor(name, defaultValue);
    }
}

void ConsoleVariable::RegisterColor24(const char* name, ColorRGB defaultValue) {
    if (Get(name) == nullptr) {
        SetColor24(name, defaultValue);
    }
}

void ConsoleVariable::Copy(const char* from, const char* to) {
    std::unique_lock lock(mMutex);
    const auto source = Find(from);
    if (source == nullptr) {
        return;
    }
    CVar& destination = Obtain(to);
    if (source->Type == CVarType::String) {
        // Text needs its own allocation, as sharing the pointer would free it twice. This is the
        // record's method; the one taking a name would lock mMutex again and deadlock.
        destination.SetString(source->Value.String);
        return;
    }
    destination.ReleaseString();
    destination.Type = source->Type;
    destination.Value.Raw = source->Value.Raw;
}

void ConsoleVariable::ClearVariable(const char* name) {
    const auto config = GetConfig();
    const auto configLock = LockConfig(config);
    std::unique_lock lock(mMutex);
    const std::string key = std::string("CVars.") + name;
    if (const auto var = Find(name)) {
        // A caller of Get may still hold this record after it leaves the map. Its text goes now,
        // leaving a null pointer with the type unchanged.
        var->ReleaseString();
        if (var->Type == CVarType::Color || var->Type == CVarType::Color24) {
            // Save spreads a colour over several keys, so erasing the bare key alone would not
            // cover them by name.
            for (const char* member : kColorMembers) {
                mVariables.erase(std::string(name) + member);
                if (config != nullptr) {
                    config->Erase(key + member);
                }
            }
        }
    }
    mVariables.erase(std::string(name));
    if (config != nullptr) {
        config->Erase(key);
    }
}

void ConsoleVariable::ClearBlock(const char* prefix) {
    const auto config = GetConfig();
    const auto configLock = LockConfig(config);
    if (config != nullptr) {
        config->EraseBlock(std::string("CVars.") + prefix);
    }
    // The whole map is rebuilt, so variables outside the block also return to what the
    // configuration holds.
    LoadLocked(config.get());
}

void ConsoleVariable::Save() {
    const auto config = GetConfig();
    if (config == nullptr) {
        return;
    }
    // Taken before mMutex, as in ClearVariable; the opposite order in one place could deadlock two
    // threads.
    const auto configLock = config->Lock();
    {
        // A shared lock is enough because the records are only read. It ends before config->Save,
        // so setters need not wait for that call.
        std::shared_lock lock(mMutex);
        for (const auto& [name, var] : mVariables) {
            if (var == nullptr) {
                continue;
            }
            const std::string key = "CVars." + name;
            const bool isColor = var->Type == CVarType::Color || var->Type == CVarType::Color24;
            // Members of a kind the variable no longer has would make the file unreadable.
            if (isColor) {
                // A key cannot hold a plain value and members at once. If "X" was the integer 5
                // and is now a colour, the old "CVars.X" must go before "CVars.X.R" is set.
                config->Erase(key);
            } else {
                for (const char* member : kColorMembers) {
                    config->Erase(key + member);
                }
            }
            switch (var->Type) {
                case CVarType::Integer:
                    config->SetInt(key, var->Value.Integer);
                    break;
                case CVarType::Float:
                    config->SetFloat(key, var->Value.Float);
                    break;
                case CVarType::String:
                    config->SetString(key, var->Value.String != nullptr ? var->Value.String : "");
                    break;
                case CVarType::Color:
                    config->SetUInt(key + ".R", var->Value.Color.r);
                    config->SetUInt(key + ".G", var->Value.Color.g);
                    config->SetUInt(key + ".B", var->Value.Color.b);
                    config->SetUInt(key + ".A", var->Value.Color.a);
                    // LoadFromJson recognises a colour by this exact string; without it the parts
                    // would come back as separate variables.
                    config->SetString(key + ".Type", "RGBA");
                    break;
                case CVarType::Color24:
                    config->SetUInt(key + ".R", var->Value.Color24.r);
                    config->SetUInt(key + ".G", var->Value.Color24.g);
                    config->SetUInt(key + ".B", var->Value.Color24.b);
                    config->SetString(key + ".Type", "RGB");
                    break;
            }
        }
    }
    config->Save();
}

void ConsoleVariable::Load() {
    const auto config = GetConfig();
    const auto configLock = LockConfig(config);
    LoadLocked(config.get());
}

// Expects the caller to hold the configuration's lock, when there is a configuration. Without one,
// the map is still emptied and the older settings file still read.
void ConsoleVariable::LoadLocked(Config* config, bool rereadFile) {
    if (config != nullptr && rereadFile) {
        config->Reload();
    }
    {
        // Held just for the clearing, because the setters used while loading lock mMutex
        // themselves.
        std::unique_lock lock(mMutex);
        mVariables.clear();
    }
    if (config != nullptr) {
        config->ReadJsonRoot([this](const nlohmann::json& root) {
            if (!root.is_object()) {
                return;
            }
            const auto group = root.find("CVars");
            if (group != root.end() && group->is_object()) {
                LoadFromJson(*this, "", *group);
            }
        });
    }
    // Runs last, so a value from the older file replaces one of the same name from the JSON.
    LoadLegacy(*this);
}

} // namespace Corran
