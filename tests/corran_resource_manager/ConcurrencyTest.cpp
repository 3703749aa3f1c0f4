// Loads on several threads at once: loads of one path share one object, and the
// framework context can go while hundreds of loads are queued or running.
#include "ResourceFixture.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/factory/BlobFactory.h"
#include "corran/resource/type/Blob.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <thread>

namespace concurrency_test {

namespace {

using Corran::IResource;
using Corran::ResourceIdentifier;

std::string BlobText(const std::shared_ptr<IResource>& resource) {
    const auto& data = std::static_pointer_cast<Corran::Blob>(resource)->Data;
    return std::string(data.begin(), data.end() - 16);
}

class ConcurrentLoadTest : public qztest::ResourceTest {};

TEST_F(ConcurrentLoadTest, LoadsOfOnePathAtOnceShareOneObject) {
    qztest::WriteZip("data.v2k", { { "shared", qztest::BlobEntry("one") } });
    Start({ "data.v2k" }, 0);
    constexpr size_t kThreads = 4;
    for (int round = 0; round < 40; round++) {
        // Every load builds an object of its own: the entry is gone, or dirty.
        if (round % 2 == 0) {
            Manager()->UnloadResource("shared");
        } else {
            Manager()->LoadResource("shared")->Dirty();
        }
        std::vector<std::shared_ptr<IResource>> seen(kThreads);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < kThreads; t++) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                seen[t] = t % 2 == 0 ? Manager()->LoadResourceProcess("shared") : Manager()->LoadResource("shared");
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        const auto cached = Manager()->LoadResource("shared");
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(BlobText(cached), "one");
        for (const auto& resource : seen) {
            EXPECT_EQ(resource, cached) << "round " << round;
        }
    }
}

// Each round's archive describes its resources through ".meta" files, which the
// loader reads through the manager running the load, and holds the round's number.
std::vector<qztest::ZipEntry> RoundArchive(int round, int paths) {
    std::vector<qztest::ZipEntry> entries;
    for (int i = 0; i < paths; i++) {
        const std::string data = "data/" + std::to_string(i);
        entries.push_back({ "res/" + std::to_string(i) + ".meta",
                            R"({"path": ")" + data + R"(", "type": "Blob", "version": 0})" });
        entries.push_back({ data, qztest::BlobEntry("round " + std::to_string(round)) });
    }
    return entries;
}

// The context is destroyed, and a new one made, with hundreds of loads queued or
// running, many times over: the loads end before the context does, none holds the
// last handle to its manager, and none reaches the next context's manager. In every
// other round the test keeps the old manager, which then still serves loads.
TEST(ContextShutdownTest, ContextGoesAndComesBackWithHundredsOfLoadsInFlight) {
    constexpr int kRounds = 12;
    constexpr int kPaths = 250;
    // The archives outlive the contexts, for the managers kept.
    const qztest::TempDir archives;
    for (int round = 0; round < kRounds; round++) {
        std::vector<std::shared_future<std::shared_ptr<IResource>>> loads;
        std::shared_ptr<Corran::ResourceManager> kept;
        const auto archive = archives.Path() / ("round" + std::to_string(round) + ".v2k");
        qztest::WriteZip(archive, RoundArchive(round, kPaths));
        {
            qztest::ContextScope scope;
            scope.Get()->InitResourceManager({ archive.string() }, {}, 0, true);
            const auto manager = scope.Get()->GetResourceManager();
            manager->GetResourceLoader()->RegisterResourceFactory(
                std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(), Corran::ResourceFormat::Binary, "Blob",
                qztest::kBlobType, 0);
            for (int i = 0; i < kPaths; i++) {
                loads.push_back(manager->LoadResourceAsync(ResourceIdentifier("res/" + std::to_string(i), 0, nullptr),
                                                           false, static_cast<int16_t>(i % 3)));
            }
            if (round % 2 == 1) {
                kept = manager;
            }
        }
        const std::string expected = "round " + std::to_string(round);
        for (auto& load : loads) {
            try {
                const auto resource = load.get();
                ASSERT_NE(resource, nullptr) << "round " << round;
                EXPECT_EQ(BlobText(resource), expected);
            } catch (const std::future_error& e) {
                // Dropped when the context went.
                EXPECT_EQ(e.code(), std::future_errc::broken_promise);
            }
        }
        if (kept != nullptr) {
            // Its loading threads are gone: the load runs here, on its own archives.
            const auto resource = kept->LoadResource("res/0");
            ASSERT_NE(resource, nullptr);
            EXPECT_EQ(BlobText(resource), expected);
        }
    }
}

} // namespace

}  // namespace concurrency_test
