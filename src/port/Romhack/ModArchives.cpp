#include "ModArchives.h"

#include "corran/resource/archive/ArchiveBudget.h"
#include "corran/resource/archive/V2kArchive.h"

#include <limits>
#include <map>

namespace {

// What the kept archives hold while they wait for the mount, which moves each one's
// share into the archive manager's budget. Each scan's looks bound what it opens.
std::shared_ptr<Corran::ArchiveBudget> KeptBudget() {
    constexpr uint64_t kAll = std::numeric_limits<uint64_t>::max();
    static const auto budget =
        std::make_shared<Corran::ArchiveBudget>(Corran::ArchiveTotals { kAll, kAll, kAll, kAll });
    return budget;
}

// By path; null for an archive that did not open.
std::map<std::string, std::shared_ptr<Corran::Archive>> sKept;

} // namespace

std::shared_ptr<Corran::Archive> ModArchives_Open(const std::string& path) {
    if (const auto kept = sKept.find(path); kept != sKept.end()) {
        return kept->second;
    }
    auto archive = std::make_shared<Corran::V2kArchive>(path);
    archive->SetBudget(KeptBudget());
    const bool opened = archive->Open();
    return sKept[path] = opened ? std::move(archive) : nullptr;
}

std::shared_ptr<Corran::Archive> ModArchives_Take(const std::string& path, bool& found) {
    const auto kept = sKept.find(path);
    found = kept != sKept.end();
    if (!found) {
        return nullptr;
    }
    auto archive = std::move(kept->second);
    sKept.erase(kept);
    return archive;
}

std::shared_ptr<Corran::Archive> ModArchives_Find(const std::string& path) {
    const auto kept = sKept.find(path);
    return kept != sKept.end() ? kept->second : nullptr;
}

void ModArchives_Release() {
    sKept.clear();
}

ModArchives_ReleaseAtEnd::~ModArchives_ReleaseAtEnd() {
    if (mRelease) {
        ModArchives_Release();
    }
}
