#pragma once
// What ends a run that its front end asked to stop: thrown between the run's steps,
// before the archive takes its name, so that a stopped run leaves no archive and an
// earlier one as it was.
#include <functional>
#include <stdexcept>

namespace QZ64 {

// Asked between the steps; true once the run is to stop.
using StopCheck = std::function<bool()>;

class RunStopped : public std::runtime_error {
  public:
    RunStopped() : std::runtime_error("The extraction was stopped before its end") {}
};

} // namespace QZ64
