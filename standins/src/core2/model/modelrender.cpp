#include "core2/model/modelrender.h"

void model_draw_selector_set(int32_t n, int32_t value) {}
