// Stand-in for the image-set frame table: no frames.
#include "core2/frame_index.h"

const void* frame_index_table_get(const void*, int32_t) {
    return nullptr;
}
