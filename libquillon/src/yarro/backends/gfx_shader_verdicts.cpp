/*
 * Keeps shader verdicts across starts in a text file: a fixed first line, then one line of hash
 * and word for each verdict. Load parses the file and passes each entry to Add, Find answers from
 * memory, and Save writes everything back if something changed. mVerdicts and mOrder hold the same
 * hashes, the second from oldest to newest so that the oldest goes when the limit is passed. There
 * is no locking here; ShaderTrials calls Find, Add and Save under its own mutex.
 */
#include "yarro/backends/gfx_shader_verdicts.h"

#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

constexpr std::string_view kFirstLine = "quillon shader verdicts 1";
constexpr std::string_view kDigits = "0123456789abcdef";

// The verdicts that can be read back. One missing here would still be written by Save, but its
// line would be left out at the next Load.
constexpr ShaderVerdict kVerdicts[] = { ShaderVerdict::Passed, ShaderVerdict::FailedToCompile, ShaderVerdict::Crashed,
                                        ShaderVerdict::Held, ShaderVerdict::OutOfMemory };

std::optional<ShaderVerdict> VerdictOfWord(std::string_view word) {
    for (ShaderVerdict verdict : kVerdicts) {
        if (ShaderVerdictWord(verdict) == word) {
            return verdict;
        }
    }
    return std::nullopt;
}

// "<64 lower-case hexadecimal digits> <word>".
std::optional<ShaderVerdictEntry> ParseLine(std::string_view line) {
    ShaderVerdictEntry entry;
    // The size is checked first so that the digit and separator positions below exist. A line that
    // ends right after the space passes here and fails at the word, as no verdict has an empty
    // one.
    if (line.size() <= 2 * entry.hash.size() || line[2 * entry.hash.size()] != ' ') {
        return std::nullopt;
    }
    for (size_t i = 0; i < entry.hash.size(); i++) {
        const size_t high = kDigits.find(line[2 * i]);
        const size_t low = kDigits.find(line[2 * i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) {
            return std::nullopt;
        }
        // Two digits make one byte: "a7" gives 10 and 7, so 10 << 4 | 7 = 167. Capital letters are
        // not in kDigits and make the line invalid.
        entry.hash[i] = static_cast<uint8_t>(high << 4 | low);
    }
    const auto verdict = VerdictOfWord(line.substr(2 * entry.hash.size() + 1));
    if (!verdict.has_value()) {
        return std::nullopt;
    }
    entry.verdict = *verdict;
    return entry;
}

} // namespace

// These words are the file format: changing one makes the lines already saved with it unreadable.
std::string_view ShaderVerdictWord(ShaderVerdict verdict) {
    switch (verdict) {
        case ShaderVerdict::Passed:
            return "passed";
        case ShaderVerdict::FailedToCompile:
            return "failed-to-compile";
        case ShaderVerdict::Crashed:
            return "crashed";
        case ShaderVerdict::Held:
            return "held";
        case ShaderVerdict::OutOfMemory:
            return "out-of-memory";
    }
    return "passed";
}

// A wrong first line refuses the whole text, whereas a bad line further down is counted and
// skipped. The number of the first such line is kept for the log.
ShaderVerdictsRead ParseShaderVerdicts(std::string_view text) {
    ShaderVerdictsRead read;
    size_t number = 0;
    while (!text.empty()) {
        // Without a newline find gives npos, which the minimum turns into the rest of the text, so
        // a last line that lacks its newline is still read.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank lines and the first line count too, so the number matches what an editor shows.
        number++;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (number == 1) {
            if (line != kFirstLine) {
                read.refusal = "its first line is not \"" + std::string(kFirstLine) + "\"";
                return read;
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        if (const auto entry = ParseLine(line)) {
            read.entries.push_back(*entry);
        } else if (read.linesLeftOut++ == 0) {
            read.firstLineLeftOut = number;
        }
    }
    if (number == 0) {
        read.refusal = "it is empty";
    }
    return read;
}

// Writes the entries in the order given, which lets a later Load rebuild the same order of age.
std::string FormatShaderVerdicts(const std::vector<ShaderVerdictEntry>& entries) {
    std::string text = std::string(kFirstLine) + "\n";
    for (const ShaderVerdictEntry& entry : entries) {
        for (uint8_t byte : entry.hash) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0xF];
        }
        text += " ";
        text += ShaderVerdictWord(entry.verdict);
        text += "\n";
    }
    return text;
}

// The leading bytes of the digest serve as the table hash, since a SHA-256 digest is already
// evenly spread.
size_t ShaderVerdictFile::HashOf::operator()(const ShaderSourceHash& hash) const {
    size_t value = 0;
    for (size_t i = 0; i < sizeof(value); i++) {
        value = value << 8 | hash[i];
    }
    return value;
}

ShaderVerdictFile::ShaderVerdictFile(std::filesystem::path path) : mPath(std::move(path)) {
    Corran::RemoveStaleTemporaryFilesOf(mPath);
}

void ShaderVerdictFile::Load() {
    const std::string shown = Corran::EscapeForLog(mPath.string());
    std::string text;
    const Corran::UserFileResult file = Corran::ReadUserFile(mPath, kMaxBytes, text, Corran::UserFileLinks::Refuse);
    // A missing file is the normal state before the first save, so nothing is logged.
    if (file.status == Corran::UserFileStatus::Missing) {
        return;
    }
    if (file.status == Corran::UserFileStatus::NotRegular) {
        // Also keeps Save from replacing whatever stands at the path. The failures below do not
        // set it, so there a later Save writes a new file.
        mRefused = true;
        SPDLOG_ERROR("The shader verdicts {} are {}: neither read nor written; every shader of a mod is tried", shown,
                     file.Reason(kMaxBytes));
        return;
    }
    if (!file) {
        SPDLOG_ERROR("Could not read the shader verdicts {}: {}; the shaders of mods are tried again", shown,
                     file.Reason(kMaxBytes));
        return;
    }
    const ShaderVerdictsRead read = ParseShaderVerdicts(text);
    if (!read.refusal.empty()) {
        SPDLOG_ERROR("The shader verdicts {} are not read: {}; the shaders of mods are tried again", shown,
                     read.refusal);
        return;
    }
    if (read.linesLeftOut > 0) {
        SPDLOG_WARN("{} lines of the shader verdicts {} are no verdict and are left out, the first line {}",
                    read.linesLeftOut, shown, read.firstLineLeftOut);
    }
    for (const ShaderVerdictEntry& entry : read.entries) {
        Add(entry.hash, entry.verdict);
    }
    // Add has set mChanged for each entry, so it is worked out anew: the file needs rewriting only
    // if lines were left out, or if duplicates or the limit made the list shorter. Five entries
    // with one hash twice leave four in mOrder, and 4 < 5 marks a change.
    mChanged = read.linesLeftOut > 0 || mOrder.size() < read.entries.size();
    SPDLOG_INFO("Read {} shader verdicts from {}", mOrder.size(), shown);
}

std::optional<ShaderVerdict> ShaderVerdictFile::Find(const ShaderSourceHash& hash) const {
    const auto found = mVerdicts.find(hash);
    return found != mVerdicts.end() ? std::optional(found->second) : std::nullopt;
}

// A known hash gets the new verdict but keeps its place, so it does not become younger. A new one
// goes to the end and may push out the oldest, which has to leave both containers.
void ShaderVerdictFile::Add(const ShaderSourceHash& hash, ShaderVerdict verdict) {
    mChanged = true;
    if (const auto [kept, added] = mVerdicts.insert_or_assign(hash, verdict); !added) {
        return;
    }
    mOrder.push_back(hash);
    if (mOrder.size() > kMaxVerdicts) {
        mVerdicts.erase(mOrder.front());
        mOrder.pop_front();
    }
}

void ShaderVerdictFile::Save() {
    if (!mChanged || mRefused) {
        return;
    }
    std::vector<ShaderVerdictEntry> entries;
    entries.reserve(mOrder.size());
    for (const ShaderSourceHash& hash : mOrder) {
        entries.push_back({ hash, mVerdicts.at(hash) });
    }
    const Corran::ReplaceResult written = Corran::ReplaceFileDurably(mPath, FormatShaderVerdicts(entries));
    if (!written) {
        // The worker calls Save on every idle look, so a lasting failure is logged once until a
        // write succeeds. mChanged stays set, which makes the next call try again.
        if (!mFailing) {
            SPDLOG_ERROR("Could not save the shader verdicts {}: {}; they are tried again at the next start",
                         Corran::EscapeForLog(mPath.string()), written.error.message());
        }
        mFailing = true;
        return;
    }
    mFailing = false;
    mChanged = false;
}

} // namespace Yarro
