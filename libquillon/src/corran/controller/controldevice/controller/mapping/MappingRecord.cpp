/*
 * Reads and writes one mapping's settings as console variables whose names share a prefix made
 * from a group and an id. IsUsableMappingId has to come first, since the constructor joins
 * whatever id it is given. A MappingRecord then turns each short key into a full name and passes
 * it to the store it took at construction. Setters and clears ask for no save themselves; that is
 * done by Save, or at the end of Drop.
 */
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/MappingIdList.h"

#include "corran/utils/LogText.h"
#include <algorithm>
#include <spdlog/spdlog.h>

namespace Corran {

namespace {

// Far longer than any id a mapping makes.
constexpr size_t kMaxMappingIdLength = 64;

} // namespace

// For example "P0-a1" passes, while an empty id, "a.b" and an id of 65 characters are refused with
// a warning.
bool IsUsableMappingId(const std::string& id) {
    const bool usable = !id.empty() && id.size() <= kMaxMappingIdLength &&
                        std::all_of(id.begin(), id.end(), [](char c) {
                            // Plain ranges, unlike std::isalnum, do not depend on the locale and
                            // cope with negative char values.
                            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                   c == '-';
                        });
    if (!usable) {
        // The id is cut to 64 characters before it is escaped, so a huge one cannot flood the log.
        SPDLOG_WARN("Ignoring controller mapping id \"{}\": ids hold only letters, digits and \"-\"",
                    Corran::EscapeForLog(id.substr(0, kMaxMappingIdLength)));
    }
    return usable;
}

// The store is fetched once: a record made before the console variables exist stays without
// effect, even if they appear later.
MappingRecord::MappingRecord(const char* group, const std::string& id)
    : mName(group + id), mStore(GetControllerConsoleVariables()) {}

const std::string& MappingRecord::GetName() const {
    return mName;
}

// With the name "G.a1", the key "Stick" gives "G.a1.Stick".
std::string MappingRecord::Key(const char* key) const {
    return mName + "." + key;
}

void MappingRecord::SetString(const char* key, const char* value) {
    if (mStore != nullptr) {
        mStore->SetString(Key(key).c_str(), value);
    }
}

void MappingRecord::SetInteger(const char* key, int32_t value) {
    if (mStore != nullptr) {
        mStore->SetInteger(Key(key).c_str(), value);
    }
}

void MappingRecord::SetFloat(const char* key, float value) {
    if (mStore != nullptr) {
        mStore->SetFloat(Key(key).c_str(), value);
    }
}

void MappingRecord::SetColor24(const char* key, ColorRGB value) {
    if (mStore != nullptr) {
        mStore->SetColor24(Key(key).c_str(), value);
    }
}

void MappingRecord::SetFields(const MappingRecordFields& fields) {
    for (const auto& field : fields) {
        SetInteger(field.Key, field.Value);
    }
}

// defaultValue must not be null, because without a store it is turned into a std::string.
std::string MappingRecord::GetString(const char* key, const char* defaultValue) {
    if (mStore == nullptr) {
        return defaultValue;
    }
    // The store's text lives only until the variable changes: copy it.
    return mStore->GetString(Key(key).c_str(), defaultValue);
}

int32_t MappingRecord::GetInteger(const char* key, int32_t defaultValue) {
    return mStore != nullptr ? mStore->GetInteger(Key(key).c_str(), defaultValue) : defaultValue;
}

float MappingRecord::GetFloat(const char* key, float defaultValue) {
    return mStore != nullptr ? mStore->GetFloat(Key(key).c_str(), defaultValue) : defaultValue;
}

ColorRGB MappingRecord::GetColor24(const char* key, ColorRGB defaultValue) {
    return mStore != nullptr ? mStore->GetColor24(Key(key).c_str(), defaultValue) : defaultValue;
}

void MappingRecord::Clear(const char* key) {
    if (mStore != nullptr) {
        mStore->ClearVariable(Key(key).c_str());
    }
}

void MappingRecord::ClearFields(const MappingRecordFields& fields) {
    for (const auto& field : fields) {
        Clear(field.Key);
    }
}

void MappingRecord::Drop(std::initializer_list<const char*> keys, const std::string& reason) {
    // A stale id names no stored record: there is nothing to drop, and its list loses
    // the id with one line for all of them.
    if (mStore != nullptr && mStore->Get(mName.c_str()) == nullptr &&
        std::none_of(keys.begin(), keys.end(), [this](const char* key) { return mStore->Get(Key(key).c_str()) != nullptr; })) {
        return;
    }
    SPDLOG_WARN("Dropping controller mapping record {}: {}", Corran::EscapeForLog(mName), reason);
    // The early return above needs a store, so without one the warning is logged and the method
    // ends here.
    if (mStore == nullptr) {
        return;
    }
    // The store keeps variables that merely begin with a cleared name, and would write
    // them back: each key goes too.
    mStore->ClearVariable(mName.c_str());
    // The caller must list each key the record may hold: one left out stays in the store when it
    // is saved.
    for (const char* key : keys) {
        Clear(key);
    }
    SaveControllerConfig();
}

void MappingRecord::Save() {
    SaveControllerConfig();
}

} // namespace Corran
