#include "InitRegistry.h"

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
    // Running a list may add an empty list for another key; map nodes stay put.
    for (const InitFunc& function : GetMap()[key]) {
        function();
    }
}

} // namespace InitRegistry
