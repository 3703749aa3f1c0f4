#pragma once
// Keeps Mesa's driver mapped until the process ends. It is unloaded with the last
// OpenGL context, and the leak checker could then no longer name it in the stacks of
// its own leaks, which the suppressions list by the driver's name. Call it while a
// context exists.
namespace qztest {

void KeepMesaDriverLoaded();

} // namespace qztest
