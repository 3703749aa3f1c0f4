/*
 * Stands between code that writes files and the disk layer, noting each step and failing the
 * chosen kind. The layer installs itself on construction; CreateBeside wraps the disk's file in a
 * RecordingFile, whose writes, syncs and closes are added to the layer's own list. A faulted step
 * returns its error without reaching the disk. The list and the fault share one mutex, taken anew
 * for each access.
 */
#include "RecordingFileLayer.h"

namespace qztest {

namespace {

std::error_code Failure() {
    return std::make_error_code(std::errc::no_space_on_device);
}

class RecordingFile final : public Corran::WritableFile {
  public:
    RecordingFile(RecordingFileLayer& layer, std::unique_ptr<Corran::WritableFile> file, std::string name)
        : mLayer(layer), mFile(std::move(file)), mName(std::move(name)) {}

    std::error_code Write(std::string_view bytes) override {
        // Recorded before the fault is looked at, so a step that fails is in the list too.
        mLayer.Record("write " + mName);
        return mLayer.CurrentFault() == RecordingFileLayer::Fault::Write ? Failure() : mFile->Write(bytes);
    }
    std::error_code Sync() override {
        mLayer.Record("sync " + mName);
        return mLayer.CurrentFault() == RecordingFileLayer::Fault::Sync ? Failure() : mFile->Sync();
    }
    std::error_code Close() override {
        mLayer.Record("close " + mName);
        return mFile->Close();
    }

  private:
    RecordingFileLayer& mLayer;
    std::unique_ptr<Corran::WritableFile> mFile;
    std::string mName;
};

std::string NameOf(const std::filesystem::path& path) {
    return path.filename().string();
}

} // namespace

// mPrevious is declared last, so the mutex, the list and the fault are ready before the layer can
// be called.
RecordingFileLayer::RecordingFileLayer(Fault fault) : mFault(fault), mPrevious(Corran::UseFileLayer(this)) {}

RecordingFileLayer::~RecordingFileLayer() {
    // Layers whose lives overlap must end in reverse order, or one that has ended could be put
    // back.
    Corran::UseFileLayer(mPrevious);
}

std::vector<std::string> RecordingFileLayer::Steps() const {
    std::lock_guard lock(mMutex);
    return mSteps;
}

void RecordingFileLayer::SetFault(Fault fault) {
    std::lock_guard lock(mMutex);
    mFault = fault;
}

RecordingFileLayer::Fault RecordingFileLayer::CurrentFault() const {
    std::lock_guard lock(mMutex);
    return mFault;
}

void RecordingFileLayer::Record(const std::string& step) {
    std::lock_guard lock(mMutex);
    mSteps.push_back(step);
}

std::unique_ptr<Corran::WritableFile> RecordingFileLayer::CreateBeside(const std::filesystem::path& target,
                                                                       std::filesystem::path& temporary,
                                                                       std::error_code& error) {
    if (CurrentFault() == Fault::Create) {
        // The caller still gets a temporary name, though no file is made.
        temporary = target.string() + ".tmp";
        Record("create " + NameOf(temporary));
        error = std::make_error_code(std::errc::permission_denied);
        return nullptr;
    }
    auto file = Bytestream::DiskFileLayer().CreateBeside(target, temporary, error);
    // The disk layer chooses the name, so this step is recorded after the work, and also when the
    // work failed.
    Record("create " + NameOf(temporary));
    // The wrapped file keeps a reference to this layer and must not outlive it.
    return file != nullptr ? std::make_unique<RecordingFile>(*this, std::move(file), NameOf(temporary)) : nullptr;
}

std::error_code RecordingFileLayer::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    Record("replace " + NameOf(from) + " " + NameOf(to));
    return CurrentFault() == Fault::Replace ? std::make_error_code(std::errc::io_error)
                                            : Bytestream::DiskFileLayer().Replace(from, to);
}

std::error_code RecordingFileLayer::SyncFolder(const std::filesystem::path& folder) {
    Record("sync folder " + folder.filename().string());
    return CurrentFault() == Fault::SyncFolder ? Failure() : Bytestream::DiskFileLayer().SyncFolder(folder);
}

void RecordingFileLayer::Remove(const std::filesystem::path& path) {
    Record("remove " + NameOf(path));
    Bytestream::DiskFileLayer().Remove(path);
}

} // namespace qztest
