#pragma once
// Where tests find the project's sources and the build's products: the folders this
// build was configured with. Only ProjectPaths.cpp knows them, so that the compiler
// cache serves every other test object to a checkout in another folder.
#include <string>
#include <string_view>

namespace qztest {

// The source folder, or the file or folder at relative (no leading '/') below it.
std::string SourcePath(std::string_view relative = {});
// The build folder, or the file or folder at relative below it.
std::string BuildPath(std::string_view relative = {});

} // namespace qztest
