/*
 * Replaces a file's content as a whole: the bytes go to a temporary file beside the target, which
 * is synced, closed and then moved over the target. ReplaceFile does all of it, and
 * CommitReplacement is the second half, for a file already written. Both work through a FileLayer,
 * the disk unless UseFileLayer has set another. A failure up to the move removes the temporary
 * file and leaves the target's name to its old content.
 */
#include "bytestream/ReplaceFile.h"

#include "FileSteps.h"

#include <atomic>

namespace Bytestream {

namespace {

class DiskLayer final : public FileLayer {
  public:
    std::unique_ptr<WritableFile> CreateBeside(const std::filesystem::path& target, std::filesystem::path& temporary,
                                               std::error_code& error) override {
        return TemporaryFile::CreateBeside(target, temporary, error);
    }

    std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return MoveFileOver(from, to);
    }

    // The qualified name reaches the free function; unqualified, the call would find this member
    // and recurse.
    std::error_code SyncFolder(const std::filesystem::path& folder) override { return Bytestream::SyncFolder(folder); }

    void Remove(const std::filesystem::path& path) override {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

} // namespace

FileLayer& DiskFileLayer() {
    // Never deleted, so the layer still works while static objects are destroyed at exit.
    static DiskLayer* const layer = new DiskLayer();
    return *layer;
}

namespace {

std::atomic<FileLayer*> sActiveLayer = nullptr;

} // namespace

FileLayer& ActiveFileLayer() {
    FileLayer* layer = sActiveLayer.load();
    return layer != nullptr ? *layer : DiskFileLayer();
}

// Returns the layer set before, null for the disk, so that a caller can put it back. The layer is
// not owned and must outlive its use.
FileLayer* UseFileLayer(FileLayer* layer) {
    return sActiveLayer.exchange(layer);
}

ReplaceResult CommitReplacement(FileLayer& layer, WritableFile& file, const std::filesystem::path& temporary,
                                const std::filesystem::path& target) {
    ReplaceResult result;
    result.temporary = temporary;
    {
        const FileStep syncing("forcing a file to the disk");
        result.error = file.Sync();
    }
    // Closing may report what the writes did not (a full disk on a network volume).
    const std::error_code closeError = file.Close();
    // The first error is kept. The close comes before the move and the removal in either case,
    // since Windows lets neither happen to a file held open without sharing.
    if (!result.error) {
        result.error = closeError;
    }
    if (result.error) {
        result.failure = ReplaceFailure::Write;
        layer.Remove(temporary);
        return result;
    }
    {
        const FileStep moving("moving a file into place");
        result.error = layer.Replace(temporary, target);
    }
    if (result.error) {
        result.failure = ReplaceFailure::Replace;
        layer.Remove(temporary);
        return result;
    }
    const FileStep syncingFolder("forcing a folder to the disk");
    // A bare name such as "a.json" has no parent path, so the current folder is synced. The target
    // already has its new content here, which is why a failure goes to folderError and undoes
    // nothing.
    result.folderError = layer.SyncFolder(target.parent_path().empty() ? "." : target.parent_path());
    return result;
}

ReplaceResult ReplaceFile(const std::filesystem::path& target, std::string_view bytes) {
    // Fetched once, so a layer switched meanwhile cannot split one replacement between two.
    FileLayer& layer = ActiveFileLayer();
    ReplaceResult result;
    const std::unique_ptr<WritableFile> file = layer.CreateBeside(target, result.temporary, result.error);
    if (file == nullptr) {
        result.failure = ReplaceFailure::Open;
        return result;
    }
    result.error = file->Write(bytes);
    if (result.error) {
        file->Close();
        layer.Remove(result.temporary);
        result.failure = ReplaceFailure::Write;
        return result;
    }
    return CommitReplacement(layer, *file, result.temporary, target);
}

} // namespace Bytestream
