#pragma once
// The command console: named commands with typed arguments, run from text lines.

namespace Corran {

class Console {
  public:
    Console();
    ~Console();
};

} // namespace Corran
