/*
 * Keeps one active string table behind a mutex and looks interface texts up in it, with the source
 * text as the key. Setting a table also stores it in a list that is never emptied, so pointers
 * returned earlier stay valid after a language change.
 */
#include "Localization.h"

#include "ActiveStringTable.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct StringTableState {
    std::mutex mutex;
    std::shared_ptr<const UiStringTable> active;
    // Tables that were active once: the game may still show their texts.
    std::vector<std::shared_ptr<const UiStringTable>> kept;
};

StringTableState& State() {
    static StringTableState state;
    return state;
}

} // namespace

void Localization_SetActiveStringTable(std::shared_ptr<const UiStringTable> table) {
    StringTableState& state = State();
    std::lock_guard lock(state.mutex);
    // Compares pointers, not contents, so switching back to a table does not store it twice. Null
    // switches translation off.
    if (table != nullptr && std::find(state.kept.begin(), state.kept.end(), table) == state.kept.end()) {
        state.kept.push_back(table);
    }
    state.active = std::move(table);
}

const char* Localization_Translate(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    StringTableState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.active == nullptr) {
        return text;
    }
    const auto found = state.active->find(text);
    // An empty translation counts as missing and gives the source text.
    return found != state.active->end() && !found->second.empty() ? found->second.c_str() : text;
}

bool Localization_HasStringTable() {
    StringTableState& state = State();
    std::lock_guard lock(state.mutex);
    return state.active != nullptr && !state.active->empty();
}
