/*
 * Logging setup ignores its argument, sets nothing up and reports success.
 */
#include "corran/Context.h"

namespace Corran {

bool Context::InitLogging(int32_t) {
    return true;
}

} // namespace Corran
