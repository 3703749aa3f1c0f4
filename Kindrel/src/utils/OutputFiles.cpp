#include "utils/OutputFiles.h"

#include "bytestream/TemporaryFile.h"

#include <fstream>

namespace QZ64 {

void WriteOutputFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out;
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.open(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
}

void ReplaceOutputFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temporary;
    std::error_code error;
    const auto file = Bytestream::TemporaryFile::CreateBeside(path, temporary, error);
    if (file == nullptr) {
        throw std::filesystem::filesystem_error("could not create the temporary file", temporary, error);
    }
    const char* failed = nullptr;
    if ((error = file->Write(bytes))) {
        failed = "could not write the file";
    } else if ((error = file->Sync())) {
        failed = "could not force the file to the disk";
    } else if ((error = file->Close())) {
        failed = "could not write the file";
    } else if ((error = Bytestream::MoveFileOver(temporary, path))) {
        failed = "could not move the file into place";
    }
    if (failed != nullptr) {
        file->Close();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::filesystem::filesystem_error(failed, temporary, path, error);
    }
    Bytestream::SyncFolder(path.parent_path().empty() ? "." : path.parent_path());
}

void CreateParentDirectory(const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    if (!parent.empty() && !std::filesystem::exists(parent)) {
        std::filesystem::create_directories(parent);
    }
}

} // namespace QZ64
