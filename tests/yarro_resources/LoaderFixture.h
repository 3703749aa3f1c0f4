#pragma once
// A resource loader with the graphics factories, and helpers to run entries the
// test builds through it.
#include "corran/resource/ResourceLoader.h"
#include "support/GraphicsResources.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace qztest {

class GraphicsLoaderTest : public testing::Test {
  protected:
    void SetUp() override { RegisterGraphicsFactories(loader); }

    std::shared_ptr<Corran::File> MakeFile(const std::string& bytes) {
        auto file = std::make_shared<Corran::File>();
        file->Buffer = std::make_shared<std::vector<char>>(bytes.begin(), bytes.end());
        file->IsLoaded = true;
        return file;
    }

    // The resource built from bytes (header included), cast to T; null on failure.
    template <typename T> std::shared_ptr<T> Load(const std::string& bytes, const std::string& path = "test/entry") {
        return std::dynamic_pointer_cast<T>(loader.LoadResource(path, MakeFile(bytes)));
    }

    Corran::ResourceLoader loader;
    LogCapture log;
};

} // namespace qztest
