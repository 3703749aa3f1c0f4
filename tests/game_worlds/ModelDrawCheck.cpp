// Every case of this program fails when it draws a model the checked fetch did not give.
#include "support/UncheckedModelDraws.h"

namespace {

[[maybe_unused]] const bool kChecked = (qztest::CheckModelDrawsInEveryCase(), true);

} // namespace
