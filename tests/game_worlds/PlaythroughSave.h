#pragma once
// The playthrough's trace held against the game file it saved and against the game that
// file loads into: the last value of every progress flag and item the trace shows
// changed (but the countdowns, health and air, and the hub's opening-shown flags, which
// no file keeps), the per-level items (notes, pieces) by the level they changed in.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace playthrough {

// One line for each flag or item whose saved value differs from the trace's last, or
// that the file has no place for; empty when the file holds them all.
std::vector<std::string> SaveMismatches(const std::vector<std::string>& trace, const nlohmann::json& slot);

// The same held against the game as it stands after loading the file: its progress
// flags, counters, each level's best note score and collected pieces. Game thread, or
// between turns.
std::vector<std::string> LoadedMismatches(const std::vector<std::string>& trace);

} // namespace playthrough
