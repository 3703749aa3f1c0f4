#pragma once
// What the Code and Header exporters share: whether the run writes an archive, the
// declaration that names an asset's archive entry, and a guard that gives a text
// stream back its formatting once an exporter has printed its columns.
#include <ios>
#include <ostream>
#include <string>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// True while a run that writes an archive is going on.
bool WritesArchive();

// The archive path an exporter declares: *replacement, or entryName when null.
const std::string& ArchivePathOf(const std::string& entryName, const std::string* replacement);

// `static const ALIGN_ASSET(2) char <symbol>[] = "__VRK__<path>";` and a blank line;
// without the alignment when aligned is false.
void WriteArchiveDeclaration(std::ostream& out, const std::string& symbol, const std::string& path,
                             bool aligned = true);

// The node's "symbol", or the entry name when it has none.
std::string AssetSymbol(YAML::Node& node, const std::string& entryName);

// In a run that writes an archive, the aligned archive declaration of the entry (at
// *replacement when not null) and true; otherwise nothing and false.
bool DeclareArchiveEntry(std::ostream& out, const std::string& symbol, const std::string& entryName,
                         const std::string* replacement);

// The declaration of a typed array: the archive declaration in a run that writes an
// archive, else "extern <cType> <symbol>[];", symbol being the node's "symbol" or
// else entryName.
void WriteArrayDeclaration(std::ostream& out, const std::string& cType, const std::string& entryName, YAML::Node& node,
                           const std::string* replacement);

// C text whose names may carry a symbol's folder ("model/ASSET_3_MODEL"): each "/"
// between two name characters, outside string literals and comments, becomes "_".
std::string FlattenSymbolFolders(const std::string& code);

// Restores the stream's flags, fill, precision and width when it goes.
class StreamFormatScope {
  public:
    explicit StreamFormatScope(std::ostream& out)
        : mOut(out), mFlags(out.flags()), mFill(out.fill()), mPrecision(out.precision()), mWidth(out.width()) {}
    ~StreamFormatScope() {
        mOut.flags(mFlags);
        mOut.fill(mFill);
        mOut.precision(mPrecision);
        mOut.width(mWidth);
    }
    StreamFormatScope(const StreamFormatScope&) = delete;
    StreamFormatScope& operator=(const StreamFormatScope&) = delete;

  private:
    std::ostream& mOut;
    std::ios_base::fmtflags mFlags;
    char mFill;
    std::streamsize mPrecision;
    std::streamsize mWidth;
};

} // namespace QZ64
