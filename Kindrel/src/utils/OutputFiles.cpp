/*
 * Writes and clears output files and makes the folders above them. WriteOutputFile truncates the
 * target and writes in place, while ReplaceOutputFile goes through a temporary file and turns a
 * reported failure into an exception. Leftover temporaries are handled apart from both, and a
 * failed removal is logged as a warning without throwing.
 */
#include "utils/OutputFiles.h"

#include "utils/ExtractorLog.h"

#include "bytestream/ReplaceFile.h"

#include <fstream>

namespace QZ64 {

void WriteOutputFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out;
    // Set before open, so that a failed open throws too instead of just setting a flag.
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.open(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, and an error there throws. Left to the destructor,
    // that error would be lost.
    out.close();
}

void ReplaceOutputFile(const std::filesystem::path& path, const std::string& bytes) {
    const Bytestream::ReplaceResult result = Bytestream::ReplaceFile(path, bytes);
    // The exception names the path the failed step worked on: the temporary file alone when it
    // could not be created, the temporary and the target for the later steps.
    switch (result.failure) {
        case Bytestream::ReplaceFailure::None:
            return;
        case Bytestream::ReplaceFailure::Open:
            throw std::filesystem::filesystem_error("could not create the temporary file", result.temporary,
                                                    result.error);
        case Bytestream::ReplaceFailure::Write:
            throw std::filesystem::filesystem_error("could not write the file", result.temporary, path, result.error);
        case Bytestream::ReplaceFailure::Replace:
            throw std::filesystem::filesystem_error("could not move the file into place", result.temporary, path,
                                                    result.error);
    }
}

void RemoveLeftOutputFiles(const std::filesystem::path& path) {
    Bytestream::RemoveLeftTemporaryNames(path, [](const Bytestream::LeftTemporaryName& left) {
        if (left.error) {
            KINDREL_LOG_WARN("Could not remove '{}': {}", left.path.string(), left.error.message());
        } else {
            KINDREL_LOG_INFO("Removed '{}', left at a temporary name of a file this run writes", left.path.string());
        }
    });
}

void CreateParentDirectory(const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    // A bare name such as "out.txt" has an empty parent, and there is nothing to create.
    if (!parent.empty() && !std::filesystem::exists(parent)) {
        std::filesystem::create_directories(parent);
    }
}

} // namespace QZ64
