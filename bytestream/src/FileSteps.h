#pragma once
// A replacement (ReplaceFile.h) tells the listener (TemporaryFile.h) of its slow steps.

namespace Bytestream {

// Tells the listener that step begins, and that it has ended when this goes.
class FileStep {
  public:
    explicit FileStep(const char* step);
    ~FileStep();
    FileStep(const FileStep&) = delete;
    FileStep& operator=(const FileStep&) = delete;
};

} // namespace Bytestream
