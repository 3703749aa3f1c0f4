#pragma once
// Text banks for the program's game archive: a dialog of one line in one language, in
// the extractor's payload layout, which the port's text reader turns back into the
// game's bank. The white fonts print it as a row of white blocks.
#include "support/AssetTable.h"
#include "support/ZipFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// The dialog's bank: line spoken by the speaker, then the closing line.
ZipEntry DialogTextEntry(const std::string& path, const std::string& line);

// A one-line dialog for each text id, under assets/dialog/.
void AddDialogTexts(std::vector<AssetTableRow>& rows, std::vector<ZipEntry>& assets,
                    const std::vector<uint32_t>& textIds);

} // namespace qztest
