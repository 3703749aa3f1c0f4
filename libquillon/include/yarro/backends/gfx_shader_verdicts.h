#pragma once
// The verdicts of the shader trials (gfx_shader_trials.h), kept in a small file of the
// home so that the sources of a program are tried once, not at every start: a first
// line naming the file's form, then one line per sources, the hash of the sources, the
// driver and the build (64 hexadecimal digits) and the verdict's word:
//
//     quillon shader verdicts 1
//     3f0c...e1 passed
//     9a41...07 crashed
//
// The file is outside input too: a player may edit it. It is read only when it is a
// regular file of at most kMaxBytes; a first line of another form refuses it whole,
// and a line that is no verdict is left out, each with one log line. It is replaced
// whole as the configuration is, the oldest verdicts left out past kMaxVerdicts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Yarro {

enum class ShaderVerdict : uint8_t {
    Passed,
    FailedToCompile,
    Crashed,
    // Held past its time.
    Held,
    OutOfMemory,
};

// The word of a verdict in the file: "passed", "failed-to-compile", "crashed", "held"
// or "out-of-memory".
std::string_view ShaderVerdictWord(ShaderVerdict verdict);

using ShaderSourceHash = std::array<uint8_t, 32>;

struct ShaderVerdictEntry {
    ShaderSourceHash hash {};
    ShaderVerdict verdict = ShaderVerdict::Passed;

    bool operator==(const ShaderVerdictEntry&) const = default;
};

// What the text of a verdict file holds, in the order of its lines.
struct ShaderVerdictsRead {
    std::vector<ShaderVerdictEntry> entries;
    // Why the whole text is refused; empty when its lines were read.
    std::string refusal;
    // The lines that are no verdict, and the number of the first (from 1).
    size_t linesLeftOut = 0;
    size_t firstLineLeftOut = 0;
};

ShaderVerdictsRead ParseShaderVerdicts(std::string_view text);
// The text of a file holding entries, in their order.
std::string FormatShaderVerdicts(const std::vector<ShaderVerdictEntry>& entries);

class ShaderVerdictFile {
  public:
    // A file of kMaxVerdicts lines is about 700 KB.
    static constexpr uint64_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxVerdicts = 8192;

    explicit ShaderVerdictFile(std::filesystem::path path);

    // Reads the file, logging what it refuses; a missing file holds no verdict.
    void Load();
    std::optional<ShaderVerdict> Find(const ShaderSourceHash& hash) const;
    // Keeps a verdict (a later one for the same hash replaces it) for the next Save.
    void Add(const ShaderSourceHash& hash, ShaderVerdict verdict);
    // Writes the file whole when a verdict was added since the last write. A file
    // refused as not regular is never written; a failure is logged once until a write
    // succeeds.
    void Save();
    size_t Size() const { return mOrder.size(); }

  private:
    struct HashOf {
        size_t operator()(const ShaderSourceHash& hash) const;
    };

    std::filesystem::path mPath;
    // The verdicts by hash, and the hashes oldest first.
    std::unordered_map<ShaderSourceHash, ShaderVerdict, HashOf> mVerdicts;
    std::deque<ShaderSourceHash> mOrder;
    bool mChanged = false;
    bool mRefused = false;
    bool mFailing = false;
};

} // namespace Yarro
