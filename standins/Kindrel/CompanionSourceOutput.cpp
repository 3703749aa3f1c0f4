/*
 * Entries are dropped as they are added, and writing reports false.
 */
#include "Companion.h"

namespace QZ64 {

void Companion::AddSourceEntry(const ParseResultData&, BaseFactory&, std::string, const ExportResult&) {}

bool Companion::WriteSourceOutput() {
    return false;
}

} // namespace QZ64
