#include "core2/setupstream.h"

bool setupstream_expect_tag(SetupStream*, int32_t) {
    return false;
}

bool setupstream_read_tagged_words(SetupStream*, int32_t, void*, int32_t) {
    return false;
}

void setupstream_transfer_words(SetupStream*, void*, int32_t) {}
