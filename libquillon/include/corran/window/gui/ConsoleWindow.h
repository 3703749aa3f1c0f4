#pragma once
// The console window of the GUI.
#include <string>

namespace Corran {

class ConsoleWindow {
  public:
    // A copy with every ASCII letter lower-cased.
    static std::string ToLower(std::string s);
};

} // namespace Corran
