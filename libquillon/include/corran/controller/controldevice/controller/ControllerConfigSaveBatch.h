#pragma once
// Gathering the controller's configuration writes.

namespace Corran {

// While one lives on a thread, the controller's saves on that thread are gathered and
// written once when the outermost batch ends (a reload that drops many records writes
// the configuration once).
class ControllerConfigSaveBatch {
  public:
    ControllerConfigSaveBatch();
    ~ControllerConfigSaveBatch();
    ControllerConfigSaveBatch(const ControllerConfigSaveBatch&) = delete;
    ControllerConfigSaveBatch& operator=(const ControllerConfigSaveBatch&) = delete;
};

} // namespace Corran
