// SDL turns SIGINT and SIGTERM into a quit event once it starts, which no benchmark
// reads: a benchmark would then run on through the signal. Told before main, SDL leaves
// both signals their default action.
#include <cstdlib>

namespace {

const bool kDefaultTermination = setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0) == 0;

} // namespace
