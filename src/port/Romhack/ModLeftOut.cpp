/*
 * Turns what the mods scan leaves out into on-screen messages. The four public functions build a
 * key and a text and pass both to Tell, which remembers used keys in a process-wide set and drops
 * repeats, so callers need not track what was already told.
 */
#include "ModLeftOut.h"

#include "Save/SaveManager.h"
#include "corran/utils/LogText.h"

#include <fmt/format.h>

#include <mutex>
#include <set>

namespace {

std::mutex sToldMutex;
std::set<std::string> sTold;

// Shows message unless something was told under key already; the line in the log is
// the caller's.
void Tell(const std::string& key, const std::string& message) {
    {
        // The lock covers the set alone and is gone before SaveManager_Notify runs, so the
        // notification cannot deadlock on this mutex.
        const std::lock_guard lock(sToldMutex);
        if (!sTold.insert(key).second) {
            return;
        }
    }
    SaveManager_Notify(message);
}

std::string Quoted(const std::string& name) {
    return "\"" + Corran::EscapeForLog(name) + "\"";
}

} // namespace

void ModLeftOut_ScanCut(const std::string& mods, size_t limit) {
    Tell("scan:" + mods, fmt::format("Only the first {} files and folders of the mods folder were looked through: "
                                     "the mods past them are not loaded nor listed this time.",
                                     limit));
}

void ModLeftOut_LooseFolderCut(const std::string& name, size_t limit) {
    Tell("folder:" + name, fmt::format("The mod folder {} holds more than {} files and folders: only the first {} "
                                       "of them are used, the rest is left out.",
                                       Quoted(name), limit, limit));
}

void ModLeftOut_LooseFolderRefused(const std::string& name, const std::string& reason) {
    // Same key as ModLeftOut_LooseFolderCut uses: whichever comes first for a folder silences the
    // other.
    Tell("folder:" + name,
         fmt::format("The mod folder {} is left out: {}.", Quoted(name), Corran::EscapeForLog(reason)));
}

void ModLeftOut_LooseFoldersCapped(const std::string& name, size_t limit) {
    // With one fixed key, a later call naming another folder or limit stays silent.
    Tell("folders", fmt::format("Only {} mod folders are used at once: {} and the folders after it are left out.",
                                limit, Quoted(name)));
}
