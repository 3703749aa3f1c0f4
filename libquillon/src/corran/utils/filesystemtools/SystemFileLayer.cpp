// The durable replacement's file operations on the disk, the byte layer's temporary
// file and move (bytestream/TemporaryFile.h) on every host.
#include "corran/utils/filesystemtools/DurableFile.h"

#include "bytestream/TemporaryFile.h"

namespace Corran {

namespace {

class SystemFile final : public WritableFile {
  public:
    explicit SystemFile(std::unique_ptr<Bytestream::TemporaryFile> file) : mFile(std::move(file)) {}

    std::error_code Write(std::string_view bytes) override { return mFile->Write(bytes); }
    std::error_code Sync() override { return mFile->Sync(); }
    std::error_code Close() override { return mFile->Close(); }

  private:
    std::unique_ptr<Bytestream::TemporaryFile> mFile;
};

class DiskFileLayer final : public FileLayer {
  public:
    std::unique_ptr<WritableFile> CreateBeside(const std::filesystem::path& target, std::filesystem::path& temporary,
                                               std::error_code& error) override {
        auto file = Bytestream::TemporaryFile::CreateBeside(target, temporary, error);
        return file != nullptr ? std::make_unique<SystemFile>(std::move(file)) : nullptr;
    }

    std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return Bytestream::MoveFileOver(from, to);
    }

    std::error_code SyncFolder(const std::filesystem::path& folder) override { return Bytestream::SyncFolder(folder); }

    void Remove(const std::filesystem::path& path) override {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

} // namespace

// Never destroyed: a context still alive when the process exits saves its
// configuration through it from the static destructors.
FileLayer& SystemFileLayer() {
    static DiskFileLayer* const layer = new DiskFileLayer();
    return *layer;
}

} // namespace Corran
