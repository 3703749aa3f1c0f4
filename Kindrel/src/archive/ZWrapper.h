#pragma once
// The zip-based archive writer (the game archive). Entries go into the path plus
// ".tmp"; Close completes that file and moves it onto the path, so only a complete
// archive is ever found under the final name. A writer destroyed before a
// successful Close removes the temporary file. In debug runs every entry is also
// copied to a file below "debug/".
#include "archive/BinaryWrapper.h"

#include <deque>

typedef struct zip zip_t;

namespace QZ64 {

class ZWrapper : public BinaryWrapper {
  public:
    explicit ZWrapper(const std::string& path);
    ~ZWrapper() override;

    // Creates the temporary file and opens it for writing; 0 on success.
    int32_t CreateArchive() override;
    // Adds data, deflated at level 9, under name ('/' separators); a later entry of
    // the same name replaces an earlier one. Throws when the archive is not open.
    bool AddFile(const std::string& name, std::vector<char> data) override;
    // Compresses and writes every entry (telling the write progress as it goes),
    // completes the archive and moves it into place; 0 on success, -1 when not open.
    int32_t Close() override;

  private:
    void WriteDebugCopy(const std::string& name, const std::vector<char>& data);

    zip_t* mZip = nullptr;
    std::string mTempPath;
    bool mOpen = false;
    bool mFinalized = false;
    // The entries' bytes, held until Close writes them.
    std::deque<std::vector<char>> mEntries;
};

} // namespace QZ64
