#pragma once
// A check over every case of a test program: a case fails when model_draw was handed
// a model that did not come through the checked model fetch (asset_fetch_model), so a
// model reached any other way (the plain fetch, the resource functions) is caught
// where it is drawn.
#include <cstdint>

namespace qztest {

// Adds the check to the program's test events; once is enough, later calls do nothing.
void CheckModelDrawsInEveryCase();
// A case that hands model_draw such models on purpose says how many: the check then
// expects exactly that many in the case.
void ExpectUncheckedModelDraws(uint32_t count);

} // namespace qztest
