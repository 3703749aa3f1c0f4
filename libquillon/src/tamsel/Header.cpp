#include "tamsel/CharClass.h"
#include "tamsel/Engine.h"
#include "tamsel/Errors.h"

#include <vector>

namespace tamsel {

namespace {

// Lines split at "\n": a final "\n" makes no extra empty line; a "\r" stays in its line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            newline = text.size();
        }
        lines.push_back(text.substr(start, newline - start));
        start = newline + 1;
    }
    return lines;
}

// The text inside the first "(...)" holding at least one character and no ")".
std::string OptionText(const std::string& rest) {
    for (std::size_t open = rest.find('('); open != std::string::npos; open = rest.find('(', open + 1)) {
        const std::size_t close = rest.find(')', open + 1);
        if (close == std::string::npos) {
            break;
        }
        if (close > open + 1) {
            return rest.substr(open + 1, close - open - 1);
        }
    }
    return "";
}

// Fields of a item split at "=", as read one by one from a stream: "a=b=c" gives
// three fields, and a trailing "=" no empty last one.
std::vector<std::string> SplitFields(const std::string& item) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < item.size()) {
        std::size_t equals = item.find('=', start);
        if (equals == std::string::npos) {
            equals = item.size();
        }
        fields.push_back(item.substr(start, equals - start));
        start = equals + 1;
    }
    return fields;
}

} // namespace

std::map<std::string, std::string> ParseOptions(const std::string& text) {
    std::map<std::string, std::string> options;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        const bool last = comma == std::string::npos;
        std::size_t end = last ? text.size() : comma;
        std::size_t next = end;
        if (!last) {
            // The spaces around a comma belong to the separator.
            while (end > start && IsSpace(text[end - 1])) {
                end--;
            }
            next = comma + 1;
            while (next < text.size() && IsSpace(text[next])) {
                next++;
            }
        }
        const std::vector<std::string> fields = SplitFields(text.substr(start, end - start));
        if (fields.size() >= 2) {
            options[fields[0]] = fields[1];
        }
        if (last) {
            break;
        }
        start = next;
    }
    return options;
}

std::string Engine::ParseHeader(const std::string& text) {
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) {
        throw RuntimeError("No data to process");
    }
    const std::string marker = "@tamsel";
    if (lines[0].compare(0, marker.size(), marker) != 0) {
        throw SyntaxError("Invalid tamsel file");
    }
    // Keys besides "type" (name, version, description, author, any other) are metadata.
    const std::map<std::string, std::string> options = ParseOptions(OptionText(lines[0].substr(marker.size())));
    if (!options.contains("type")) {
        throw SyntaxError("Type not specified");
    }
    std::size_t first = 1;
    if (lines.size() > 1 && lines[1].empty()) {
        first = 2;
    }
    std::string result;
    for (std::size_t i = first; i < lines.size(); i++) {
        result += lines[i];
        result += '\n';
    }
    return result;
}

} // namespace tamsel
