/*
 * Both calls ignore their arguments: no configuration is parsed, no list loaded.
 */
#include "Companion.h"

namespace QZ64 {

void Companion::ParseCurrentFileConfig(YAML::Node, std::atomic<uint64_t>*) {}

void Companion::LoadFileList(const std::filesystem::path&) {}

} // namespace QZ64
