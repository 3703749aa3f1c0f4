#pragma once
// Writes a resource archive for the build's packing tools: entries are added in
// memory and the archive is written beside its target with the suffix ".tmp", then
// moved into place, so a failed run never leaves a half-written archive behind.
#include <filesystem>
#include <list>
#include <string>

struct zip;

class PackArchive {
  public:
    explicit PackArchive(std::filesystem::path target);
    ~PackArchive();
    PackArchive(const PackArchive&) = delete;
    PackArchive& operator=(const PackArchive&) = delete;

    // False, with Error() set, when the temporary archive cannot be created.
    bool Open();
    // Adds an entry under a "/"-separated name; false, with Error() set, on failure.
    bool Add(const std::string& name, std::string bytes);
    // Writes the archive and moves it into place; false, with Error() set, on failure.
    bool Finish();
    const std::string& Error() const { return mError; }

  private:
    std::filesystem::path mTarget;
    std::filesystem::path mTemporary;
    zip* mArchive = nullptr;
    // libzip reads the entries' bytes only when the archive is closed.
    std::list<std::string> mEntries;
    std::string mError;
};

// Reads a whole file; false when it cannot be read.
bool PackReadFile(const std::filesystem::path& path, std::string& bytes);
