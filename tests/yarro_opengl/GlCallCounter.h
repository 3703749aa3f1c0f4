#pragma once
// Counts the OpenGL calls a program makes: the OpenGL 1.1 entry points by
// interposing them in the executable that links GlCallCounter.cpp, the later ones
// by wrapping GLEW's entry points once GLEW has started. Only the calls that change
// device state, draw or move pixels are counted; queries are not. Main thread.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qztest {

// Wraps GLEW's entry points; call after every glewInit (which loads them anew).
void GlCallCounterInstall();
void GlCallCounterReset();
// Counted calls since the last reset, in all and of one function.
uint64_t GlCallCount();
uint64_t GlCallCount(const std::string& name);
// Every function called since the last reset with its count, by name.
std::vector<std::pair<std::string, uint64_t>> GlCallCounts();

} // namespace qztest
