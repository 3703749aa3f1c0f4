/*
 * Builds a Context from a list of entries; for a repeated name try_emplace keeps the first value.
 */
#include "tamsel/Value.h"

namespace tamsel {

Context MakeContext(const std::vector<ContextEntry>& entries) {
    Context context;
    for (const ContextEntry& entry : entries) {
        context.try_emplace(entry.name, entry.value);
    }
    return context;
}

} // namespace tamsel
