/*
 * Supplies the build's identity as C strings that callers must not free.
 */
#include "EngineVersion.h"

#include <fmt/format.h>

#include <string>

#ifndef QZ_BUILD_COMMIT
#define QZ_BUILD_COMMIT ""
#endif

const char* EngineVersion_Text() {
    // Formatted once and static, so the returned pointer outlives the call.
    static const std::string text =
        fmt::format("Spindle ({}.{}.{})", kPortVersionMajor, kPortVersionMinor, kPortVersionPatch);
    return text.c_str();
}

const char* EngineVersion_Branch() {
    return "";
}

const char* EngineVersion_Commit() {
    return QZ_BUILD_COMMIT;
}
