#pragma once
// The C array text of the "VEC3F" and "VEC3S" lists: as many triples to a line as fit
// in 120 columns (at least one), each component in the list's widest width.
#include "factories/ExportText.h"

#include <algorithm>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace QZ64 {

// Writes "<cType> <symbol>[] = {", the triples and "\n};\n"; with precision, floats in
// fixed notation with that many decimals. The stream's formatting is kept.
template <typename Triple>
void WriteTripleArray(std::ostream& write, const std::string& cType, const std::string& symbol,
                      const std::vector<Triple>& triples, int maxWidth, std::optional<int> precision) {
    StreamFormatScope format(write);
    write << cType << " " << symbol << "[] = {";
    const int perLine = std::max(1, 120 / (maxWidth * 3 + 8));
    for (size_t i = 0; i < triples.size(); i++) {
        if (i % perLine == 0) {
            write << "\n    ";
        }
        write << std::dec << std::setfill(' ');
        if (precision) {
            write << std::fixed << std::setprecision(*precision);
        }
        write << std::setw(maxWidth) << triples[i] << ", ";
    }
    write << "\n};\n";
}

} // namespace QZ64
