#pragma once
// Reports an unhandled fault: a log of the crash and a minidump under "logs/".

namespace Corran {

class CrashHandler {
  public:
    // Installs the process's unhandled-exception handling.
    CrashHandler();
    ~CrashHandler();
};

} // namespace Corran
