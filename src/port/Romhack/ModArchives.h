#pragma once
// The archives below "mods/" as the start-up scans opened them to look for a game
// configuration, kept until the mount: the mount takes the open archive instead of
// listing its directory again. Main thread only, like the rest of the mod manager.
#include <memory>
#include <string>

namespace Corran {
class Archive;
}

// The archive at path as a scan opened it: opened now unless a scan did already,
// then kept. Null when it does not open (Open logs why), and again without a second
// try until the archives are released.
std::shared_ptr<Corran::Archive> ModArchives_Open(const std::string& path);
// The kept archive of path, no longer kept. found is false when no scan opened
// path; the archive is null when it did not open.
std::shared_ptr<Corran::Archive> ModArchives_Take(const std::string& path, bool& found);
// The kept archive of path, still kept; null when there is none.
std::shared_ptr<Corran::Archive> ModArchives_Find(const std::string& path);
// Closes every archive still kept, giving back what they hold.
void ModArchives_Release();
// Releases the kept archives as it goes out of scope, unless told to keep them (for a
// mount still to come).
class ModArchives_ReleaseAtEnd {
  public:
    explicit ModArchives_ReleaseAtEnd(bool release = true) : mRelease(release) {}
    ~ModArchives_ReleaseAtEnd();
    ModArchives_ReleaseAtEnd(const ModArchives_ReleaseAtEnd&) = delete;
    ModArchives_ReleaseAtEnd& operator=(const ModArchives_ReleaseAtEnd&) = delete;

  private:
    bool mRelease;
};
