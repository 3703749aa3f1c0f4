// Stand-in for the map setup data: no map has any.
#include "core2/setupstream.h"

SetupStream* setupstream_open_map(int32_t map) {
    return nullptr;
}
