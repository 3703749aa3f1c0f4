#pragma once
// The build's identity for the start-up banner.

// The release name followed by the version number in parentheses.
const char* EngineVersion_Text();
// The branch the build came from; empty in this build.
const char* EngineVersion_Branch();
// The build's short commit id; empty when the build could not tell.
const char* EngineVersion_Commit();
