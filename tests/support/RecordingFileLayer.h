#pragma once
// A file layer that does the real work on the disk and records each step as a line
// ("create a.tmp", "write a.tmp", "sync a.tmp", "close a.tmp", "replace a.tmp a",
// "sync folder .", "remove a.tmp"; file names only), and fails the step it is told
// to (Sync a file's, SyncFolder a folder's). Put in for the life of the object.
#include "corran/utils/filesystemtools/DurableFile.h"

#include <mutex>
#include <string>
#include <vector>

namespace qztest {

class RecordingFileLayer final : public Corran::FileLayer {
  public:
    enum class Fault { None, Create, Write, Sync, Replace, SyncFolder };

    explicit RecordingFileLayer(Fault fault = Fault::None);
    ~RecordingFileLayer() override;
    RecordingFileLayer(const RecordingFileLayer&) = delete;
    RecordingFileLayer& operator=(const RecordingFileLayer&) = delete;

    std::vector<std::string> Steps() const;
    void SetFault(Fault fault);
    // Called by the files this layer made.
    void Record(const std::string& step);
    Fault CurrentFault() const;

    std::unique_ptr<Corran::WritableFile> CreateBeside(const std::filesystem::path& target,
                                                       std::filesystem::path& temporary,
                                                       std::error_code& error) override;
    std::error_code Replace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::error_code SyncFolder(const std::filesystem::path& folder) override;
    void Remove(const std::filesystem::path& path) override;

  private:
    mutable std::mutex mMutex;
    std::vector<std::string> mSteps;
    Fault mFault;
    Corran::FileLayer* mPrevious;
};

} // namespace qztest
