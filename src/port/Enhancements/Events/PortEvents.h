#pragma once
/* The port's named events: their ids, registered at start-up (-1 before), and the
 * argument records their raisers build. Every record begins with the handled flag,
 * false when raised. */
#include <stdint.h>

namespace PortEventIds {
extern int32_t ViewportFrustumUpdate;
} // namespace PortEventIds

/* Raised when the frustum planes are recomputed: the two half-angle values the side
 * planes are built from; listeners may change both. */
typedef struct ViewportFrustumUpdateArgs {
    bool handled;
    float* horizontal;
    float* vertical;
} ViewportFrustumUpdateArgs;
