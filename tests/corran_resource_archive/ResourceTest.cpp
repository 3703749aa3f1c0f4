/*
 * Checks the default values of ResourceInitData and File and the behaviour that Resource gives its
 * subclasses. Two small subclasses, one over an int and one over untyped bytes, supply the pointer
 * and size, and the tests read them back through the typed and the untyped interface. The rest
 * covers the dirty flag and the log line written when the last owner lets go.
 */
#include "corran/resource/Resource.h"
#include "support/LogCapture.h"
#include "corran/resource/File.h"

#include <gtest/gtest.h>

namespace resource_test {

namespace {

using Corran::ResourceInitData;
using spdlog::level::trace;

class NumberResource : public Corran::Resource<int> {
  public:
    NumberResource(std::shared_ptr<ResourceInitData> initData, int value)
        : Resource(std::move(initData)), mValue(value) {}
    // Points into the object itself, so the pointer is valid only as long as the resource lives.
    int* GetPointer() override { return &mValue; }
    uint64_t GetPointerSize() override { return sizeof(mValue); }

  private:
    int mValue;
};

std::shared_ptr<ResourceInitData> InitDataFor(const std::string& path) {
    auto initData = std::make_shared<ResourceInitData>();
    initData->Path = path;
    return initData;
}

TEST(ResourceInitData, Defaults) {
    const ResourceInitData initData;
    EXPECT_EQ(initData.Parent, nullptr);
    EXPECT_EQ(initData.Path, "");
    EXPECT_EQ(initData.ByteOrder, Corran::Endianness::Little);
    EXPECT_EQ(initData.Type, 0u);
    EXPECT_EQ(initData.ResourceVersion, -1);
    EXPECT_EQ(initData.Id, 0xDEADBEEFDEADBEEFull);
    EXPECT_FALSE(initData.IsCustom);
    EXPECT_EQ(initData.Format, Corran::ResourceFormat::Binary);
}

TEST(File, StartsEmptyWithTheXmlAlternative) {
    const Corran::File file;
    EXPECT_EQ(file.DataOffset, 0u);
    EXPECT_EQ(file.Reader.index(), 0u);
    // The alternative at index 0 is selected but holds null, so code must test the pointer and not
    // just the index.
    EXPECT_EQ(std::get<0>(file.Reader), nullptr);
    EXPECT_FALSE(file.IsLoaded);
}

TEST(Resource, RawPointerIsTheTypedPointer) {
    auto initData = InitDataFor("numbers/seven");
    NumberResource resource(initData, 7);
    EXPECT_EQ(resource.GetRawPointer(), resource.GetPointer());
    EXPECT_EQ(*static_cast<int*>(resource.GetRawPointer()), 7);
    // The test kept its own reference, so this compares identity: the resource must return the
    // same init data object, not an equal copy.
    EXPECT_EQ(resource.GetInitData(), initData);
}

// Untyped data, as blobs and shaders hold it.
class BytesResource : public Corran::Resource<void> {
  public:
    explicit BytesResource(std::shared_ptr<ResourceInitData> initData)
        : Resource(std::move(initData)), mBytes { 1, 2, 3 } {}
    void* GetPointer() override { return mBytes.data(); }
    uint64_t GetPointerSize() override { return mBytes.size(); }

  private:
    std::vector<char> mBytes;
};

TEST(Resource, UntypedResourceHandsOutItsBytes) {
    BytesResource resource(InitDataFor("blob"));
    Corran::IResource& base = resource;
    EXPECT_EQ(base.GetRawPointer(), resource.GetPointer());
    EXPECT_EQ(base.GetPointerSize(), 3u);
    EXPECT_EQ(static_cast<char*>(base.GetRawPointer())[2], 3);
}

TEST(Resource, DirtyStaysSetAndKeepsTheData) {
    NumberResource resource(InitDataFor("n"), 3);
    EXPECT_FALSE(resource.IsDirty());
    resource.Dirty();
    // The second call shows that Dirty sets the flag and does not toggle it.
    resource.Dirty();
    EXPECT_TRUE(resource.IsDirty());
    EXPECT_EQ(*resource.GetPointer(), 3);
}

TEST(Resource, LastReferenceLogsTheUnload) {
    qztest::LogCapture log;
    std::shared_ptr<Corran::IResource> cached = std::make_shared<NumberResource>(InitDataFor("maps/one"), 1);
    // With two owners, dropping the first must log nothing; the unload line belongs to the
    // destruction of the object, which the second reset triggers.
    auto user = cached;
    cached.reset();
    EXPECT_FALSE(log.HasPrefix(trace, "Resource Unloaded"));
    user.reset();
    EXPECT_EQ(log.Count(trace, "Resource Unloaded: maps/one"), 1u);
}

} // namespace

}  // namespace resource_test
