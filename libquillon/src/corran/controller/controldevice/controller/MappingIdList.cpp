/*
 * Keeps lists of mapping ids as comma-separated text in console variables and decides when the
 * configuration is written. Loading splits the text, offers each id to a callback and stores the
 * list again if some ids gave no mapping. Saves go through SaveControllerConfig, which a batch on
 * the same thread holds back until its outermost scope ends.
 */
#include "corran/controller/controldevice/controller/MappingIdList.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/ControllerContext.h"

#include "corran/utils/LogText.h"
#include <spdlog/spdlog.h>

namespace Corran {

std::vector<std::string> SplitMappingIds(const std::string& list) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) {
            // The last id may lack its comma; it then runs to the end of the text, and the next
            // start lies past the end and stops the loop.
            comma = list.size();
        }
        // Skips empty pieces: "A,,B" gives A and B.
        if (comma > start) {
            ids.push_back(list.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return ids;
}

std::string JoinMappingIds(const std::vector<std::string>& ids) {
    std::string list;
    for (const auto& id : ids) {
        list += id + ",";
    }
    return list;
}

void StoreMappingIds(const std::string& key, const std::vector<std::string>& ids) {
    const auto cvars = GetControllerConsoleVariables();
    if (cvars == nullptr) {
        return;
    }
    if (ids.empty()) {
        cvars->ClearVariable(key.c_str());
    } else {
        cvars->SetString(key.c_str(), JoinMappingIds(ids).c_str());
    }
}

std::string LoadMappingIds(const std::string& key) {
    const auto cvars = GetControllerConsoleVariables();
    // The store's text lives only until the variable changes: copy it.
    return cvars != nullptr ? std::string(cvars->GetString(key.c_str(), "")) : std::string();
}

void LoadMappingIdList(const std::string& key, const std::function<bool(const std::string&)>& make) {
    const auto ids = SplitMappingIds(LoadMappingIds(key));
    std::vector<std::string> kept;
    for (const auto& id : ids) {
        if (make(id)) {
            kept.push_back(id);
        }
    }
    // Each id is kept at most once per occurrence, so equal sizes mean that nothing was dropped
    // and no write is needed.
    if (kept.size() == ids.size()) {
        return;
    }
    SPDLOG_WARN("Removed {} controller mapping ids without a usable mapping from {}", ids.size() - kept.size(),
                Corran::EscapeForLog(key));
    StoreMappingIds(key, kept);
    SaveControllerConfig();
}

std::string PortConfigPrefix(uint8_t portIndex) {
    return "gSettings.Controllers.Port" + std::to_string(portIndex + 1) + ".";
}

void MarkPortConfigured(uint8_t portIndex) {
    if (const auto cvars = GetControllerConsoleVariables()) {
        cvars->SetInteger((PortConfigPrefix(portIndex) + "HasConfig").c_str(), 1);
    }
}

namespace {

// Per thread, so a batch on one thread does not hold back the saves of another.
thread_local int tBatchDepth = 0;
thread_local bool tSaveDue = false;

void WriteControllerConfig() {
    if (const auto cvars = GetControllerConsoleVariables()) {
        cvars->Save();
    }
}

} // namespace

void SaveControllerConfig() {
    if (tBatchDepth > 0) {
        tSaveDue = true;
        return;
    }
    WriteControllerConfig();
}

ControllerConfigSaveBatch::ControllerConfigSaveBatch() {
    tBatchDepth++;
}

ControllerConfigSaveBatch::~ControllerConfigSaveBatch() {
    // Inner batches only lower the depth; the outermost one writes, once, and only if a save was
    // asked for meanwhile.
    if (--tBatchDepth == 0 && tSaveDue) {
        tSaveDue = false;
        WriteControllerConfig();
    }
}

} // namespace Corran
