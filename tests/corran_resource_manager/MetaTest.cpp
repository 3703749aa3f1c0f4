/*
 * Checks how a JSON description stored as "name.meta" changes the loading of "name". The
 * description can give the type, version and format of the data and can redirect to another path,
 * so an entry may be a bare payload or have no file under its own name. Each test writes its
 * archives, starts the manager and loads the plain name, never the description itself. The text of
 * the resulting blob shows which bytes the factory was given.
 */
#include "ResourceFixture.h"
#include "corran/resource/type/Blob.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace meta_test {

namespace {

using Corran::IResource;
using Corran::ResourceIdentifier;
using Corran::ResourceLoadError;
using spdlog::level::err;

// Removes the 16 extra bytes that follow the payload in the loaded data. For a blob with count 0
// only those bytes are present, and the result is an empty string.
std::string BlobText(const std::shared_ptr<IResource>& resource) {
    const auto& data = std::static_pointer_cast<Corran::Blob>(resource)->Data;
    return std::string(data.begin(), data.end() - 16);
}

class MetaTest : public qztest::ResourceTest {};

// A header in the data file, paired with the text that results when the description calls the file
// a blob.
struct HeaderCase {
    const char* name;
    uint8_t byteOrder;
    Corran::ResourceType type;
    // The blob the factory reads: from byte 64, or from byte 0 where the header's
    // first four bytes are taken as the count.
    std::string expected;
};

class MetaHeaderTest : public MetaTest, public testing::WithParamInterface<HeaderCase> {};

// The header is skipped only if its type agrees with the description and its byte order is 0 or 1;
// otherwise the file counts as payload from its first byte. With byte order 2 the file starts 02
// 00 00 00, a count of 2, and the next two bytes are the start of the type, "OB". With the JSON
// type it starts with four zero bytes, a count of 0, which gives an empty blob.
TEST_P(MetaHeaderTest, HeaderOfTheDescribedTypeIsSkipped) {
    const auto& c = GetParam();
    qztest::WriteZip("data.v2k", { { "data.bin", qztest::HeaderBytes({ .type = c.type, .byteOrder = c.byteOrder }) +
                                                     qztest::BlobPayload("abc") },
                                   { "res.meta", R"({"path": "data.bin", "type": "Blob", "version": 0})" } });
    Start({ "data.v2k" });
    const auto resource = Manager()->LoadResource("res");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(BlobText(resource), c.expected);
    // The init data names the file that was read, not the path that was asked for.
    EXPECT_EQ(resource->GetInitData()->Path, "data.bin");
}

INSTANTIATE_TEST_SUITE_P(Cases, MetaHeaderTest,
                         testing::Values(HeaderCase { "SameTypeLittle", 0, qztest::kBlobType, "abc" },
                                         HeaderCase { "SameTypeBig", 1, qztest::kBlobType, "abc" },
                                         HeaderCase { "ByteOrderTwo", 2, qztest::kBlobType, "OB" },
                                         HeaderCase { "OtherType", 0, qztest::kJsonType, "" }),
                         [](const auto& info) { return std::string(info.param.name); });

// Without "path" the description applies to the file it is named after. That file has no header,
// so the custom flag can come only from the description.
TEST_F(MetaTest, DescriptionWithoutPathDescribesTheRequestedFile) {
    qztest::WriteZip("data.v2k", { { "raw", qztest::BlobPayload("raw bytes") },
                                   { "raw.meta", R"({"type": "Blob", "version": 0, "isCustom": true})" } });
    Start({ "data.v2k" });
    const auto resource = Manager()->LoadResource("raw");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(BlobText(resource), "raw bytes");
    EXPECT_TRUE(resource->GetInitData()->IsCustom);
}

TEST_F(MetaTest, DescriptionAloneCanProvideTheResource) {
    qztest::WriteZip("data.v2k", { { "elsewhere", qztest::BlobEntry("found") },
                                   { "virtual.meta", R"({"path": "elsewhere", "type": "Blob", "version": 0})" } });
    Start({ "data.v2k" });
    const auto resource = Manager()->LoadResource("virtual");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(BlobText(resource), "found");
}

// Archive order decides: a description redirects only to a target that its own or a later archive
// provides. Here the target is in an earlier one, so "res" loads from its own entry.
TEST_F(MetaTest, RedirectIntoAnEarlierArchiveIsIgnored) {
    qztest::WriteZip("1-early.v2k", { { "target", qztest::BlobEntry("redirected") } });
    qztest::WriteZip("2-late.v2k", { { "res", qztest::BlobEntry("own") },
                                     { "res.meta", R"({"path": "target", "type": "Blob", "version": 0})" } });
    Start({ "1-early.v2k", "2-late.v2k" });
    EXPECT_EQ(BlobText(Manager()->LoadResource("res")), "own");
}

// The reverse arrangement: the target lies in the later archive, so it wins over the entry that
// sits beside the description.
TEST_F(MetaTest, RedirectIntoALaterArchiveIsFollowed) {
    qztest::WriteZip("1-early.v2k", { { "res", qztest::BlobEntry("own") },
                                      { "res.meta", R"({"path": "target", "type": "Blob", "version": 0})" } });
    qztest::WriteZip("2-late.v2k", { { "target", qztest::BlobEntry("redirected") } });
    Start({ "1-early.v2k", "2-late.v2k" });
    EXPECT_EQ(BlobText(Manager()->LoadResource("res")), "redirected");
}

TEST_F(MetaTest, LowerCaseXmlFormatIsBinary) {
    qztest::WriteZip("data.v2k", { { "res", qztest::BlobEntry("bin") },
                                   { "res.meta", R"({"format": "xml", "type": "Blob", "version": 0})" } });
    Start({ "data.v2k" });
    EXPECT_EQ(BlobText(Manager()->LoadResource("res")), "bin");
}

// The description has no "version". The load fails as a whole and does not fall back to the valid
// "res" entry, and the failure is cached like any other.
TEST_F(MetaTest, MalformedDescriptionFailsTheLoad) {
    qztest::WriteZip("data.v2k", { { "res", qztest::BlobEntry("own") }, { "res.meta", R"({"type": "Blob"})" } });
    Start({ "data.v2k" });
    qztest::LogCapture log;
    EXPECT_EQ(Manager()->LoadResource("res"), nullptr);
    EXPECT_TRUE(log.HasPrefix(err, "Failed to load resource at path res: ")) << log.Text();
    EXPECT_EQ(std::get<0>(Manager()->CheckCache(ResourceIdentifier("res", 0, nullptr))), ResourceLoadError::LoadFailed);
}

TEST_F(MetaTest, DescriptionOfAMissingFileLoadsNothing) {
    qztest::WriteZip("data.v2k", { { "ghost.meta", R"({"path": "nowhere", "type": "Blob", "version": 0})" } });
    Start({ "data.v2k" });
    qztest::LogCapture log;
    EXPECT_EQ(Manager()->LoadResource("ghost"), nullptr);
    // The error names the requested path and not the target "nowhere".
    EXPECT_TRUE(log.Has(err, "Failed to load file at path ghost.")) << log.Text();
}

TEST_F(MetaTest, UnloadingADescriptionUnloadsItsResource) {
    qztest::WriteZip("data.v2k", { { "raw", qztest::BlobPayload("raw bytes") },
                                   { "raw.meta", R"({"type": "Blob", "version": 0})" } });
    Start({ "data.v2k" });
    ASSERT_NE(Manager()->LoadResource("raw"), nullptr);
    // The mask matches "raw.meta" but not "raw", so the cached resource is reached only by mapping
    // the description's name back to the path it describes.
    Manager()->UnloadResources("*.meta");
    EXPECT_EQ(std::get<0>(Manager()->CheckCache(ResourceIdentifier("raw", 0, nullptr))), ResourceLoadError::NotCached);
}

} // namespace

}  // namespace meta_test
