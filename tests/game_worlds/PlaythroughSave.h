#pragma once
// The playthrough's trace held against the game file it saved: the last value of every
// progress flag and item the trace shows changed (but the countdowns, health and air,
// and the hub's opening-shown flags, which no file keeps), found where the slot file
// keeps it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace playthrough {

// One line for each flag or item whose saved value differs from the trace's last, or
// that the file has no place for; empty when the file holds them all.
std::vector<std::string> SaveMismatches(const std::vector<std::string>& trace, const nlohmann::json& slot);

} // namespace playthrough
