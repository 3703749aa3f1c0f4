#pragma once
// The C declaration of an asset in a run that writes an archive: one array naming
// the asset's archive path, which the game resolves when it loads the asset.
#include <ostream>
#include <string>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// The node's "symbol", or the entry name when it has none.
std::string AssetSymbol(YAML::Node& node, const std::string& entryName);

// In a run with an archive type, writes `static const ALIGN_ASSET(2) char <symbol>[] =
// "__VRK__<path>";` and a blank line, path being *archivePath (the entry name when
// null), and answers true; otherwise writes nothing and answers false.
bool WriteArchiveDeclaration(std::ostream& write, const std::string& symbol, const std::string& entryName,
                             const std::string* archivePath);

} // namespace QZ64
