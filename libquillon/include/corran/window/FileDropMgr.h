#pragma once
// Hands files dropped on the window to the handlers that asked for them.

namespace Corran {

class FileDropMgr {
  public:
    FileDropMgr();
    ~FileDropMgr();
};

} // namespace Corran
