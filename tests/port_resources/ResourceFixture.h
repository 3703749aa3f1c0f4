#pragma once
// A framework context whose resource manager reads archives the test writes, with the
// port's resource types registered and the port's asset state fresh.
#include "port/Engine.h"
#include "port/ResourceHelpers.h"
#include "port/ResourceHelpersState.h"
#include "support/AssetTable.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/ZipFixture.h"

#include "corran/resource/File.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qztest {

class PortResourceTest : public ContextTest {
  protected:
    // More reserved threads than any machine has: the loading pool gets one worker.
    static constexpr int32_t kOneWorker = 100000;

    void SetUp() override { ResourceHelpers_ResetState(); }
    void TearDown() override { ResourceHelpers_ResetState(); }

    // Mounts the archives (in order: a later one serves the paths it shares).
    void Mount(const std::vector<std::string>& archives) {
        ASSERT_TRUE(mContext.Get()->InitResourceManager(archives, {}, kOneWorker, true));
        GameEngine::RegisterResourceFactories(Manager()->GetResourceLoader());
    }

    std::shared_ptr<Corran::ResourceManager> Manager() { return mContext.Get()->GetResourceManager(); }

    // Mounts an archive of "alt/" copies of the paths and switches alternate assets on.
    void MountAltCopies(const std::vector<std::string>& paths) {
        std::vector<ZipEntry> entries = { { "nothing", BlobEntry("") } };
        for (const std::string& path : paths) {
            entries.push_back({ "alt/" + path, BlobEntry("hd") });
        }
        WriteZip("hd.v2k", entries);
        Mount({ "hd.v2k" });
        Manager()->SetAltAssetsEnabled(true);
    }

    // Reads entry as the resource at path with the mounted readers, past the cache.
    std::shared_ptr<Corran::IResource> ReadEntry(const std::string& path, const std::string& entry) {
        auto file = std::make_shared<Corran::File>();
        file->Buffer = std::make_shared<std::vector<char>>(entry.begin(), entry.end());
        file->IsLoaded = true;
        return Manager()->GetResourceLoader()->LoadResource(path, file);
    }

    // The messages at warning level and above, one "level|text" line each.
    std::string Problems() const {
        std::string lines;
        for (const auto& message : log.Messages()) {
            if (message.level >= spdlog::level::warn) {
                lines += std::string(spdlog::level::to_string_view(message.level).data()) + "|" + message.text + "\n";
            }
        }
        return lines;
    }

    // The warnings from the first one equal to first on.
    std::vector<std::string> WarningsFrom(const std::string& first) const {
        std::vector<std::string> lines;
        for (const auto& message : log.Messages()) {
            if (message.level == spdlog::level::warn && (!lines.empty() || message.text == first)) {
                lines.push_back(message.text);
            }
        }
        return lines;
    }

    LogCapture log;
};

} // namespace qztest
