/*
 * Checks that loads can start further loads without blocking the pool. A factory defined here
 * reads a mask from its payload and loads that whole set before it returns, so a load on the only
 * worker needs other loads to finish first. If the inner loads were queued and waited for, that
 * worker would wait for itself forever. The last test covers a manager started without a usable
 * archive, where the work has to run on the calling thread.
 */
#include "ResourceFixture.h"
#include "corran/Context.h"
#include "corran/bytestream/BinaryReader.h"
#include "corran/resource/ResourceFactoryBinary.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/type/Blob.h"

#include <gtest/gtest.h>

namespace pool_use_test {

namespace {

using Corran::IResource;

// Links the entries to their factory: the header that SetEntry writes and the registration in
// RegisterParts must use the same value.
constexpr Corran::ResourceType kSetType = 0x4F534554;

// A resource that holds how many resources its factory got by loading the set named
// in its payload through the framework context's manager, as factories of
// composite resources do, from whichever thread runs the load.
class PartsResource : public Corran::Resource<void> {
  public:
    using Resource::Resource;
    // Points into the object itself, so the pointer is valid only as long as the resource lives.
    void* GetPointer() override { return &partCount; }
    uint64_t GetPointerSize() override { return sizeof(partCount); }

    size_t partCount = 0;
};

class PartsFactory : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                            std::shared_ptr<Corran::ResourceInitData> initData) override {
        // Must come first, because the binary reader taken from the file below depends on this
        // check having passed.
        if (!FileHasValidFormatAndReader(file, initData)) {
            return nullptr;
        }
        const std::string mask = std::get<1>(file->Reader)->ReadCString();
        const auto manager = Corran::Context::GetInstance()->GetResourceManager();
        auto resource = std::make_shared<PartsResource>(initData);
        const auto parts = manager->LoadResources(mask.substr(0, mask.size() - 1));
        for (const auto& part : *parts) {
            // Members that failed to load are null in the result and are not counted.
            resource->partCount += part != nullptr ? 1 : 0;
        }
        return resource;
    }
};

// The zero is added as a character. As a string literal "\0" it would add nothing, because
// appending a C string stops at the first zero byte.
std::string SetEntry(const std::string& mask) {
    return qztest::HeaderBytes({ .type = kSetType }) + mask + '\0';
}

std::vector<qztest::ZipEntry> PartsArchive() {
    return { { "whole", SetEntry("parts/*") },
             { "parts/a", qztest::BlobEntry("a") },
             { "parts/b", qztest::BlobEntry("b") },
             { "parts/c", qztest::BlobEntry("c") } };
}

class PoolUseTest : public qztest::ResourceTest {
  protected:
    // Call after Start, which creates the manager, and before the first load of a set entry.
    void RegisterParts() {
        Manager()->GetResourceLoader()->RegisterResourceFactory(std::make_shared<PartsFactory>(),
                                                                Corran::ResourceFormat::Binary, "Parts", kSetType, 0);
    }

    size_t PartCount(const std::shared_ptr<IResource>& resource) {
        return std::static_pointer_cast<PartsResource>(resource)->partCount;
    }
};

TEST_F(PoolUseTest, SetLoadInsideALoadOnTheOnlyWorkerCompletes) {
    qztest::WriteZip("data.v2k", PartsArchive());
    Start({ "data.v2k" });
    RegisterParts();
    const auto whole = Manager()->LoadResource("whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(PartCount(whole), 3u);
}

TEST_F(PoolUseTest, SetLoadOfCompositesOnTheOnlyWorkerCompletes) {
    auto entries = PartsArchive();
    entries.push_back({ "group/one", SetEntry("parts/*") });
    entries.push_back({ "group/two", SetEntry("parts/?") });
    qztest::WriteZip("data.v2k", entries);
    Start({ "data.v2k" });
    RegisterParts();
    // Both composites run as work of one set load, so the single worker has to complete two nested
    // set loads before this future is ready.
    const auto groups = Manager()->LoadResourcesAsync("group/*", 5).get();
    ASSERT_EQ(groups->size(), 2u);
    for (const auto& group : *groups) {
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(PartCount(group), 3u);
    }
}

TEST_F(PoolUseTest, WithoutAnyArchiveLoadsRunOnTheCallersThread) {
    Start({ "missing.v2k" });
    EXPECT_FALSE(Manager()->IsLoaded());
    EXPECT_EQ(Manager()->LoadResource("anything"), nullptr);
    EXPECT_TRUE(Manager()->LoadResources("*")->empty());

    // An archive added later is served although the pool stays paused.
    qztest::WriteZip("late.v2k", PartsArchive());
    ASSERT_NE(Manager()->GetArchiveManager()->AddArchive("late.v2k"), nullptr);
    RegisterParts();
    const auto whole = Manager()->LoadResource("whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(PartCount(whole), 3u);

    const auto parts = Manager()->LoadResourcesAsync("parts/*");
    // A zero wait reports ready only if the work was done before the call returned, that is, on
    // this thread.
    ASSERT_EQ(parts.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(parts.get()->size(), 3u);

    const auto part = Manager()->LoadResource("parts/a");
    Manager()->DirtyResources("parts/*");
    // Checked without waiting for a task, since here the marking also happens within the call.
    EXPECT_TRUE(part->IsDirty());
}

} // namespace

}  // namespace pool_use_test
