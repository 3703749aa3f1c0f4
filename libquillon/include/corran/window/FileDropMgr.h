#pragma once
// Receives the path of a file dropped on the game window and offers it to the
// registered drop handlers. The window back-ends feed it on the main thread.
#include <functional>
#include <string>
#include <vector>

namespace Corran {

// Answers true when it took the file; later handlers are then not asked.
using DropHandler = std::function<bool(const char* path)>;

class FileDropMgr {
  public:
    FileDropMgr();
    ~FileDropMgr();

    // Appends a handler; handlers are asked in the order they were registered.
    void RegisterDropHandler(DropHandler handler);
    // Records a copy of the path (replacing an earlier drop) and calls the handlers.
    // A null path is ignored.
    void SetDroppedFile(const char* path);
    // Offers the recorded path to the handlers until one takes it; when none does,
    // logs a warning and shows "Unsupported file dropped, ignoring" on the overlay.
    void CallHandlers();

    // False until the first drop.
    bool FileDropped() const;
    // The last dropped path; empty until the first drop.
    const std::string& GetDroppedFile() const;

  private:
    std::vector<DropHandler> mRegisteredFuncs;
    std::string mDroppedFile;
    bool mFileDropped = false;
};

} // namespace Corran
