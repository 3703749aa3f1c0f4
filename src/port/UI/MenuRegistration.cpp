// The process-wide lists feature modules fill before main runs. Each is created on
// first use so that registration order does not depend on static initialisation.
#include "QuorvaneMenu.h"

#include <utility>

std::vector<std::function<void()>>& MenuInitFunctions() {
    static std::vector<std::function<void()>> functions;
    return functions;
}

std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::function<void()>>>>&
MenuUpdateFunctions() {
    static std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::function<void()>>>>
        functions;
    return functions;
}

std::vector<ModuleEntry>& ModuleEntries() {
    static std::vector<ModuleEntry> entries;
    return entries;
}

void RegisterMenuUpdateFunction(std::function<void()> updateFunction, std::string header, std::string sidebar) {
    MenuUpdateFunctions()[header][sidebar].push_back(std::move(updateFunction));
}

RegisterMenuInitFunction::RegisterMenuInitFunction(std::function<void()> initFunction) {
    MenuInitFunctions().push_back(std::move(initFunction));
}

RegisterMenuUpdateFunc::RegisterMenuUpdateFunc(std::function<void()> updateFunction, std::string header,
                                               std::string sidebar) {
    RegisterMenuUpdateFunction(std::move(updateFunction), std::move(header), std::move(sidebar));
}
