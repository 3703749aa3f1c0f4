#pragma once
// The build's identity: the port version that the start-up banner shows and that
// archives extracted by this build carry in their "portVersion" entry.
#include <cstdint>

constexpr uint16_t kPortVersionMajor = 1;
constexpr uint16_t kPortVersionMinor = 2;
constexpr uint16_t kPortVersionPatch = 2;

// The release name followed by the version number in parentheses.
const char* EngineVersion_Text();
// The branch the build came from; empty in this build.
const char* EngineVersion_Branch();
// The build's short commit id; empty when the build could not tell.
const char* EngineVersion_Commit();
