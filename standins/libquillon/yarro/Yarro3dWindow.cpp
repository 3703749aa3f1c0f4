#include "yarro/Yarro3dWindow.h"

namespace Yarro {

int32_t Yarro3dWindow::GetTargetFps() {
    return 60;
}

} // namespace Yarro
