/*
 * Puts a counting forwarder in front of chosen OpenGL functions and adds up the calls that pass
 * through. GLEW's functions are reached through global pointers, which installing swaps for
 * forwarders; the OpenGL 1.1 functions are redefined here and find the driver's version by dynamic
 * lookup. Either way a name and the address of its counter go into one shared registry, which the
 * reset and the queries walk. The counters are plain integers with no locking, so calls and
 * queries belong on one thread.
 */
#include "GlCallCounter.h"

#include <GL/glew.h>
#include <algorithm>
#include <dlfcn.h>

namespace qztest {

namespace {

// Owns neither pointer: the names are string literals and the counters have static storage, so an
// entry stays valid for the life of the program.
struct Counter {
    const char* name;
    uint64_t* count;
};

// A local static is built on first use. The OpenGL 1.1 counters register while globals are still
// being initialised, when a registry at namespace scope might not exist yet.
std::vector<Counter>& Registry() {
    static std::vector<Counter> registry;
    return registry;
}

// Returns a value only so that it can initialise a static variable, which is how each registration
// is made to run once.
bool Register(const char* name, uint64_t* count) {
    Registry().push_back({ name, count });
    return true;
}

// A GLEW entry point, a global function pointer, replaced by a counting forwarder.
template <auto* Slot> struct Wrapped;
// The address of the GLEW pointer is the template argument and its type supplies R and A. Each
// function therefore gets a separate instantiation with its own original and count, even where two
// share a signature.
template <typename R, typename... A, R(GLAPIENTRY** Slot)(A...)> struct Wrapped<Slot> {
    // Null until Install fills it, which happens before the slot points at Call, so a call through
    // the slot finds it set.
    static inline R(GLAPIENTRY* original)(A...) = nullptr;
    static inline uint64_t count = 0;

    static R GLAPIENTRY Call(A... arguments) {
        count++;
        return original(arguments...);
    }

    static void Install(const char* name) {
        // Runs once for each wrapped function. A second entry for the same counter would make the
        // totals count it twice.
        static const bool registered = Register(name, &count);
        (void)registered;
        // A new glewInit puts the driver's address back in the slot, and then it is wrapped again.
        // If the slot already holds Call, saving it as original would make Call invoke itself
        // without end.
        if (*Slot != &Call) {
            original = *Slot;
            *Slot = &Call;
        }
    }
};

} // namespace

// Needs the slots loaded: wrapping a slot that is still null would make the forwarder call a null
// pointer.
void GlCallCounterInstall() {
    Wrapped<&__glewActiveTexture>::Install("glActiveTexture");
    Wrapped<&__glewBufferData>::Install("glBufferData");
    Wrapped<&__glewBindFramebuffer>::Install("glBindFramebuffer");
    Wrapped<&__glewBlitFramebuffer>::Install("glBlitFramebuffer");
    Wrapped<&__glewUseProgram>::Install("glUseProgram");
    Wrapped<&__glewEnableVertexAttribArray>::Install("glEnableVertexAttribArray");
    Wrapped<&__glewDisableVertexAttribArray>::Install("glDisableVertexAttribArray");
    Wrapped<&__glewVertexAttribPointer>::Install("glVertexAttribPointer");
    Wrapped<&__glewUniform1i>::Install("glUniform1i");
    Wrapped<&__glewUniform1f>::Install("glUniform1f");
    Wrapped<&__glewUniform4fv>::Install("glUniform4fv");
    Wrapped<&__glewUniform1iv>::Install("glUniform1iv");
}

// Zeroes the counters but keeps the registry, so the wrappers go on counting.
void GlCallCounterReset() {
    for (const Counter& counter : Registry()) {
        *counter.count = 0;
    }
}

uint64_t GlCallCount() {
    uint64_t total = 0;
    for (const Counter& counter : Registry()) {
        total += *counter.count;
    }
    return total;
}

// A name that is not registered gives 0, just like a registered one that was not called; a
// misspelt name therefore goes unnoticed.
uint64_t GlCallCount(const std::string& name) {
    uint64_t total = 0;
    for (const Counter& counter : Registry()) {
        if (name == counter.name) {
            total += *counter.count;
        }
    }
    return total;
}

std::vector<std::pair<std::string, uint64_t>> GlCallCounts() {
    std::vector<std::pair<std::string, uint64_t>> counts;
    for (const Counter& counter : Registry()) {
        if (*counter.count != 0) {
            counts.emplace_back(counter.name, *counter.count);
        }
    }
    // Pairs compare by name first, so the result does not depend on the order of registration.
    std::sort(counts.begin(), counts.end());
    return counts;
}

} // namespace qztest

// The OpenGL 1.1 entry points, defined here so that calls from this executable
// come through the counter before they reach the driver's library.
#define QZ_COUNTED_GL(ret, name, params, args)                                                                      \
    namespace {                                                                                                     \
    uint64_t name##Count = 0;                                                                                       \
    const bool name##Registered = qztest::Register(#name, &name##Count);                                            \
    }                                                                                                               \
    extern "C" ret GLAPIENTRY name params {                                                                         \
        using Function = ret(GLAPIENTRY*) params;                                                                   \
        static const auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, #name));                             \
        name##Count++;                                                                                              \
        return real args;                                                                                           \
    }

// Each use defines a counter, a constant that registers it at start-up and the exported function,
// here glEnableCount, glEnableRegistered and glEnable. RTLD_NEXT skips this executable's own
// definition, which would otherwise call itself, and the address found on the first call is kept.
// Parameters and arguments stand in parentheses so that their commas do not split the macro's
// arguments.
QZ_COUNTED_GL(void, glEnable, (GLenum cap), (cap))
QZ_COUNTED_GL(void, glDisable, (GLenum cap), (cap))
QZ_COUNTED_GL(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
QZ_COUNTED_GL(void, glTexImage2D,
              (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
               GLenum format, GLenum type, const void* pixels),
              (target, level, internalFormat, width, height, border, format, type, pixels))
QZ_COUNTED_GL(void, glTexParameteri, (GLenum target, GLenum name, GLint value), (target, name, value))
QZ_COUNTED_GL(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
QZ_COUNTED_GL(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
QZ_COUNTED_GL(void, glDepthMask, (GLboolean flag), (flag))
QZ_COUNTED_GL(void, glDepthFunc, (GLenum func), (func))
QZ_COUNTED_GL(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
QZ_COUNTED_GL(void, glClear, (GLbitfield mask), (mask))
QZ_COUNTED_GL(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
QZ_COUNTED_GL(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
QZ_COUNTED_GL(void, glReadPixels,
              (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
              (x, y, width, height, format, type, pixels))
QZ_COUNTED_GL(void, glFlush, (), ())
