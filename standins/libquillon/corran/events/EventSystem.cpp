/*
 * Construction and destruction are defaulted; no listener is registered here.
 */
#include "corran/events/EventSystem.h"

namespace Corran {

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

} // namespace Corran
