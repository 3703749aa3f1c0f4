#pragma once
// The GUI library's layout file ("imgui.ini" in the home: window places, sizes and
// open tree nodes), read and written by the framework rather than by the library,
// which would open any name (a link, a named pipe, a device) and write in place.
#include <cstdint>
#include <filesystem>
#include <string>

namespace Corran {

class GuiLayoutFile {
  public:
    // A layout is a few kilobytes; a larger file is not read.
    static constexpr uint64_t kMaxBytes = 1 << 20;

    explicit GuiLayoutFile(std::filesystem::path path);

    // Hands the file to the current GUI context. Refused with one log line: a link, a
    // folder, a named pipe, a device or a socket (never written either, so what it
    // stands for is left as it is) and a file over kMaxBytes (replaced by the next
    // save). A missing file is no fault.
    void Load();
    // Writes the current context's layout when the library asks for it, clearing the
    // request; see Save.
    void SaveIfWanted();
    // Writes the current context's layout whole through a new temporary file and a rename,
    // unless it is what the file already holds or the file was refused. A failure is
    // logged once until a save succeeds again; the file is then left as it was.
    void Save();

  private:
    std::filesystem::path mPath;
    // What the file holds as last read or written.
    std::string mOnDisk;
    bool mRefused = false;
    bool mFailing = false;
};

} // namespace Corran
