#pragma once
// What the DXGI and Direct3D 11 back-ends read of the framework at each use:
// console variables, window settings and the window's GUI. Each answers the default
// (or null) while the context or the service does not exist.
#include <cstdint>
#include <memory>

namespace Yarro {

class Yarro3dGui;

int32_t BackendCVarInteger(const char* name, int32_t defaultValue);
int32_t BackendConfigInt(const char* key, int32_t defaultValue);
// The window's GUI when it is a Yarro3dGui; otherwise null, and the first such
// miss logs "<tag>: Gui is not a Yarro3dGui; cannot dispatch window event" once
// per process when reportMiss is set.
std::shared_ptr<Yarro3dGui> BackendGui(const char* tag, bool reportMiss);

} // namespace Yarro
