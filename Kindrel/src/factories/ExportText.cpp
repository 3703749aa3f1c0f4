/*
 * Builds the declaration text shared by the exporters and cleans symbol names in finished C text.
 * One question, whether the driver exists and has an archive type, decides between an archive path
 * string and a plain extern declaration. The name cleaning is separate: a small state machine that
 * works on the whole text.
 */
#include "factories/ExportText.h"

#include "Companion.h"
#include "utils/YamlValues.h"

namespace QZ64 {

bool WritesArchive() {
    const Companion* driver = Companion::Instance;
    return driver != nullptr && driver->GetArchiveType() != ArchiveType::None;
}

// Returns a reference to one of its arguments, so the result lives no longer than the string
// passed in.
const std::string& ArchivePathOf(const std::string& entryName, const std::string* replacement) {
    return replacement != nullptr ? *replacement : entryName;
}

void WriteArchiveDeclaration(std::ostream& out, const std::string& symbol, const std::string& path, bool aligned) {
    out << (aligned ? "static const ALIGN_ASSET(2) char " : "static const char ") << symbol << "[] = \"__VRK__" << path
        << "\";\n\n";
}

std::string AssetSymbol(YAML::Node& node, const std::string& entryName) {
    return GetYamlValueOr(node, "symbol", entryName);
}

bool DeclareArchiveEntry(std::ostream& out, const std::string& symbol, const std::string& entryName,
                         const std::string* replacement) {
    if (!WritesArchive()) {
        return false;
    }
    WriteArchiveDeclaration(out, symbol, ArchivePathOf(entryName, replacement));
    return true;
}

void WriteArrayDeclaration(std::ostream& out, const std::string& cType, const std::string& entryName, YAML::Node& node,
                           const std::string* replacement) {
    const std::string symbol = AssetSymbol(node, entryName);
    // cType matters only on the extern path; an archive entry is declared as a char array whatever
    // its elements are.
    if (!DeclareArchiveEntry(out, symbol, entryName, replacement)) {
        out << "extern " << cType << " " << symbol << "[];\n";
    }
}

namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

// Replaces single characters only, so the length and all line breaks stay as they were. Without
// spaces a division looks like a folder: "a/b" becomes "a_b", while "a / b" is kept.
std::string FlattenSymbolFolders(const std::string& code) {
    std::string out = code;
    enum class State { Code, String, Character, LineComment, BlockComment } state = State::Code;
    for (size_t i = 0; i < out.size(); i++) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case State::Code:
                if (c == '"') {
                    state = State::String;
                } else if (c == '\'') {
                    state = State::Character;
                } else if (c == '/' && next == '/') {
                    state = State::LineComment;
                } else if (c == '/' && next == '*') {
                    state = State::BlockComment;
                } else if (c == '/' && i > 0 && IsNameCharacter(out[i - 1]) && IsNameCharacter(next)) {
                    out[i] = '_';
                }
                break;
            case State::String:
            case State::Character:
                if (c == '\\') {
                    // Steps over the escaped character, so that \" or \' does not end the literal
                    // early.
                    i++;
                } else if (c == (state == State::String ? '"' : '\'')) {
                    state = State::Code;
                }
                break;
            case State::LineComment:
                if (c == '\n') {
                    state = State::Code;
                }
                break;
            case State::BlockComment:
                if (c == '*' && next == '/') {
                    state = State::Code;
                    // Steps over the closing slash, which could otherwise be taken for the start
                    // of another comment.
                    i++;
                }
                break;
        }
    }
    return out;
}

} // namespace QZ64
