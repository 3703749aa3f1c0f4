// The actor array's housekeeping: the buffers of actors whose model has left the cache
// are freed a few at a time.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actors.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"

namespace {

constexpr int32_t kTrimPerCall = 15;

int32_t sTrimCursor;

bool HasBuffers(const ActorRecord* actor) {
    return actor->vertexCopies[0] != nullptr || actor->vertexCopies[1] != nullptr ||
           actor->marker->animMtxList != nullptr;
}

} // namespace

void actor_array_pool_reset(void) {
    spawnqueue_forbid();
}

void actor_array_trim_unused(int32_t mode) {
    const int32_t count = actor_array_count();
    if (count == 0) {
        return;
    }
    const int32_t visits = mode == 1 && kTrimPerCall < count ? kTrimPerCall : count;
    for (int32_t i = 0; i < visits; i++) {
        sTrimCursor = sTrimCursor < count - 1 ? sTrimCursor + 1 : 0;
        ActorRecord* actor = actor_array_at(sTrimCursor);
        if (HasBuffers(actor) && actor_model_cached(actor) == nullptr) {
            actor_vertex_copies_free(actor);
        }
    }
}

void actor_array_defrag_step(void) {
    // Blocks never move on the host heap: relocating the actors' blocks keeps every
    // pointer as it is, so the step has nothing to do.
}
