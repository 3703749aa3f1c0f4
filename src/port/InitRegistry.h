#pragma once
// Init functions of the port's feature modules, filed by the console variables they
// depend on. A module files its function from a static RegisterInitFunc, before main
// runs:
//
//     static RegisterInitFunc sInit(MyFeature_Register, { "gEnhancements.MyFeature" });
//
// Start-up runs every function under "*" and then those under "BOOT"; a committed
// change of a console variable runs those filed under its name. A function whose keys
// include "BOOT" is not filed under "*". Lists only grow and are read without a lock:
// nothing is filed once main has started.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using InitFunc = std::function<void()>;

// A module's registration: constructing one files the function.
struct RegisterInitFunc {
    RegisterInitFunc(InitFunc function, const std::set<std::string>& keys);
};

namespace InitRegistry {
// The key → functions map, made on first use.
std::map<std::string, std::vector<InitFunc>>& GetMap();
// Files function under "*" (unless keys hold "BOOT") and under each key in order.
RegisterInitFunc& Register(RegisterInitFunc& registration, const InitFunc& function, const std::set<std::string>& keys);
// Runs the functions filed under key in filing order; an unknown key runs nothing,
// and an empty function is skipped with an error.
void Run(const std::string& key);
} // namespace InitRegistry
