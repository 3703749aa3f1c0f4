#include "InitRegistry.h"

#include <spdlog/spdlog.h>

namespace {

constexpr const char* kAllKey = "*";
constexpr const char* kBootKey = "BOOT";

} // namespace

RegisterInitFunc::RegisterInitFunc(InitFunc function, const std::set<std::string>& keys) {
    InitRegistry::Register(*this, function, keys);
}

namespace InitRegistry {

std::map<std::string, std::vector<InitFunc>>& GetMap() {
    static std::map<std::string, std::vector<InitFunc>> registry;
    return registry;
}

RegisterInitFunc& Register(RegisterInitFunc& registration, const InitFunc& function,
                           const std::set<std::string>& keys) {
    auto& registry = GetMap();
    if (!keys.contains(kBootKey)) {
        registry[kAllKey].push_back(function);
    }
    for (const std::string& key : keys) {
        registry[key].push_back(function);
    }
    return registration;
}

void Run(const std::string& key) {
    // Only looked up: the map is read from the game and GUI threads without a lock,
    // so nothing may be added to it once main has started.
    const auto& registry = GetMap();
    const auto list = registry.find(key);
    if (list == registry.end()) {
        return;
    }
    for (const InitFunc& function : list->second) {
        if (function) {
            function();
        } else {
            SPDLOG_ERROR("An empty init function is filed under {}", key);
        }
    }
}

} // namespace InitRegistry
