/*
 * Clearing vertex overlaps does nothing here, since none are recorded.
 */
#include "factories/DisplayListOverrides.h"

namespace GFXDOverride {

void ClearVtxOverlaps() {}

} // namespace GFXDOverride
