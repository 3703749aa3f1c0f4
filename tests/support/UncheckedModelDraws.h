#pragma once
// A check over every case of a test program: a case fails when model_draw was handed
// a model that did not come through the checked model fetch (asset_fetch_model), so a
// model reached any other way (the plain fetch, the resource functions) is caught
// where it is drawn.
namespace qztest {

// Adds the check to the program's test events; once is enough, later calls do nothing.
void CheckModelDrawsInEveryCase();

} // namespace qztest
