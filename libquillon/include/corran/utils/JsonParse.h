#pragma once
// JSON parsed with a watcher that sees each step the library's parser callback sees (an
// object or array opening and ending, a key, a value, each with the number of levels
// around it), in time linear in the text. The library's own callback parse looks
// through a container's members for a discarded one whenever a member object ends: a
// container of many small objects takes time quadratic in their number (20,000 empty
// objects held a parse for most of a minute).
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace Corran {

// Called at each step with the levels around it: 0 for the opening and end of the
// outermost container, 1 for its keys and its members' values. key is the key at a key
// step and empty at the others. Throws to refuse the text; every value is kept.
using JsonWatcher = std::function<void(int depth, nlohmann::json::parse_event_t event, const std::string& key)>;

// The document. Throws nlohmann::json::parse_error for a text that is not JSON
// (comments included), and what the watcher throws.
nlohmann::json ParseJsonWatched(std::string_view text, const JsonWatcher& watch);

} // namespace Corran
