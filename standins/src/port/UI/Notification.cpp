// Stand-in for the notifications: nothing is queued or shown.
#include "port/UI/Notification.h"

namespace Notification {

void Emit(Options) {}

} // namespace Notification
