/*
 * Drives ResourceLoader with files built in memory, through the steps a load takes: find or read
 * the description of the resource, look up a factory by format, type and version, and let it read
 * the payload. The description comes from a binary header, an XML root element, a JSON text or the
 * caller. Each test gets a new loader with the blob factory added, and a log capture, since many
 * failures show only as a null result and an error line. Those lines are mostly matched word for
 * word.
 */
#include "ResourceFixture.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/factory/BlobFactory.h"
#include "corran/resource/type/Blob.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tinyxml2.h>

namespace loader_test {

namespace {

using Corran::ResourceFormat;
using Corran::ResourceLoader;
using spdlog::level::err;

// No factory is registered for this type, so the tests can use it for a lookup that must fail and
// for a header that is read but not loaded.
constexpr Corran::ResourceType kTextureType = 0x4F544558;

// The buffer holds exactly the bytes given, with no terminator added, so readers have to respect
// its size.
std::shared_ptr<Corran::File> MakeFile(const std::string& bytes) {
    auto file = std::make_shared<Corran::File>();
    file->Buffer = std::make_shared<std::vector<char>>(bytes.begin(), bytes.end());
    file->IsLoaded = true;
    return file;
}

// A loaded blob's Data ends in 16 bytes beyond its payload, which are cut off here: "xyz" is held
// as 19 bytes. The cast is unchecked, so pass only a resource that is not null and is known to be
// a Blob.
std::string BlobBytes(const std::shared_ptr<Corran::IResource>& resource) {
    const auto& data = std::static_pointer_cast<Corran::Blob>(resource)->Data;
    return std::string(data.begin(), data.end() - 16);
}

class LoaderTest : public testing::Test {
  protected:
    // Only version 0 in binary form is added, so a blob described with another version or format
    // finds no factory.
    void SetUp() override {
        loader.RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(), ResourceFormat::Binary,
                                       "Blob", qztest::kBlobType, 0);
    }

    ResourceLoader loader;
    qztest::LogCapture log;
};

// SetUp adds nothing but the blob factory, so whatever is found here was registered by the
// loader's own constructor, under both the key and the type name.
TEST_F(LoaderTest, RegistersTheJsonAndShaderFactoriesItself) {
    EXPECT_NE(loader.GetFactory(ResourceFormat::Binary, qztest::kJsonType, 0), nullptr);
    EXPECT_NE(loader.GetFactory(ResourceFormat::Binary, qztest::kShaderType, 0), nullptr);
    EXPECT_EQ(loader.GetResourceType("Json"), qztest::kJsonType);
    EXPECT_EQ(loader.GetResourceType("Shader"), qztest::kShaderType);
}

TEST_F(LoaderTest, SecondFactoryForAKeyIsRefusedAndTheFirstStays) {
    const auto first = loader.GetFactory(ResourceFormat::Binary, qztest::kJsonType, 0);
    EXPECT_FALSE(loader.RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(),
                                                ResourceFormat::Binary, "Json", qztest::kJsonType, 0));
    // The number is the loader's own key for this format, type and version, so a change in how
    // keys are built shows up here.
    EXPECT_TRUE(log.Has(err, "Failed to register resource factory: factory with key 012469737740 already exists"))
        << log.Text();
    // Compares pointers: a replacement of the same kind would fail too.
    EXPECT_EQ(loader.GetFactory(ResourceFormat::Binary, qztest::kJsonType, 0), first);
}

// A name is bound to the first type code it is registered with. Another code under "Json" is
// refused before anything is stored, so its key stays empty, while the same code with version 1 is
// a new key and is accepted.
TEST_F(LoaderTest, TypeNameNamesOneCode) {
    EXPECT_FALSE(loader.RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(),
                                                ResourceFormat::Binary, "Json", 0x12345678, 0));
    EXPECT_TRUE(log.Has(err, "Failed to register resource factory: conflicting types for name Json"));
    EXPECT_EQ(loader.GetFactory(ResourceFormat::Binary, 0x12345678, 0), nullptr);

    EXPECT_TRUE(loader.RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(),
                                               ResourceFormat::Binary, "Json", qztest::kJsonType, 1));
    EXPECT_NE(loader.GetFactory(ResourceFormat::Binary, qztest::kJsonType, 1), nullptr);
}

// The name is recorded before the key is checked. A call that returns false can therefore still
// leave a new name behind, here a second one for the JSON type.
TEST_F(LoaderTest, NameOfARefusedKeyIsStillRecorded) {
    EXPECT_FALSE(loader.RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(),
                                                ResourceFormat::Binary, "Alias", qztest::kJsonType, 0));
    EXPECT_EQ(loader.GetResourceType("Alias"), qztest::kJsonType);
}

// The four bytes of 0x4F544558 are printed as characters from the highest down: 4F, 54, 45, 58
// give OTEX.
TEST_F(LoaderTest, MissingFactoryIsReportedWithTheTypeAsLettersAndHex) {
    EXPECT_EQ(loader.GetFactory(ResourceFormat::Binary, kTextureType, 2), nullptr);
    EXPECT_TRUE(log.Has(err, "GetFactory failed to find an import factory for resource of type OTEX as hex: "
                             "0x4F544558. Format: 0, Version: 2"))
        << log.Text();
}

// 63 is one byte below the limit, and 0 shows that looking at the first byte copes with an empty
// buffer. The filler is not "<", which would send the file to the XML reader instead.
TEST_F(LoaderTest, NonXmlFileShorterThanAHeaderLoadsNothing) {
    for (const size_t size : { size_t(63), size_t(0), size_t(1) }) {
        // Without this, a line from an earlier size would still be in the log.
        log.Clear();
        EXPECT_EQ(loader.LoadResource("short.bin", MakeFile(std::string(size, '\x01'))), nullptr);
        EXPECT_TRUE(log.Has(err, "Failed to parse ResourceInitData, buffer size too small. File: short.bin. Got " +
                                     std::to_string(size) + " bytes and needed 64 bytes."))
            << log.Text();
    }
}

TEST_F(LoaderTest, LittleEndianHeaderDescribesThePayload) {
    auto file = MakeFile(qztest::HeaderBytes({ .type = kTextureType, .version = 7, .custom = true, .id = 0x0102 }));
    const auto initData = loader.ReadResourceInitDataLegacy("tex", file);
    ASSERT_NE(initData, nullptr);
    EXPECT_EQ(initData->Path, "tex");
    EXPECT_EQ(initData->Type, kTextureType);
    EXPECT_EQ(initData->ResourceVersion, 7);
    EXPECT_EQ(initData->Id, 0x0102u);
    EXPECT_TRUE(initData->IsCustom);
    EXPECT_EQ(initData->ByteOrder, Corran::Endianness::Little);
    EXPECT_EQ(initData->Format, ResourceFormat::Binary);
    // Reading the header has a side effect on the file: its offset is moved past the 64 bytes, to
    // where the payload starts.
    EXPECT_EQ(file->DataOffset, 64u);
}

// The byte is kept as a signed value and not reduced to 0 or 1: 0x80 becomes 128 - 256 = -128.
// Code that compares it with one named byte order would miss such files, so everything but zero
// has to count as swapped.
TEST_F(LoaderTest, AnyNonZeroByteOrderSwapsHeaderAndPayload) {
    struct Case {
        uint8_t byteOrder;
        int32_t expected;
    };
    for (const Case c : { Case { 1, 1 }, Case { 0x80, -128 }, Case { 2, 2 } }) {
        // The payload is a four-byte length, high byte first, and then the text. Read in the wrong
        // order the length would be 0x03000000, or 50331648, instead of 3.
        std::string payload = { 0, 0, 0, 3, 'x', 'y', 'z' };
        auto file = MakeFile(qztest::HeaderBytes({ .version = 0, .byteOrder = c.byteOrder, .id = 0x0102030405060708 }) +
                             payload);
        const auto initData = loader.ReadResourceInitDataLegacy("blob", file);
        ASSERT_NE(initData, nullptr);
        EXPECT_EQ(static_cast<int32_t>(initData->ByteOrder), c.expected);
        EXPECT_EQ(initData->Type, qztest::kBlobType);
        EXPECT_EQ(initData->Id, 0x0102030405060708u);

        // The header of the same file is read a second time here, so the reader must not depend on
        // the offset that the first read moved.
        const auto resource = loader.LoadResource("blob", file);
        ASSERT_NE(resource, nullptr) << log.Text();
        EXPECT_EQ(BlobBytes(resource), "xyz");
    }
}

// The ten bytes are far fewer than a binary header needs, so the check for "<" has to come before
// the check of the size. The root's name is looked up as a type name; without a Version attribute
// the version is 0, and the resource counts as custom.
TEST_F(LoaderTest, FileStartingWithAnglebracketIsXmlWhateverItsLength) {
    const auto initData = loader.ReadResourceInitDataLegacy("x.xml", MakeFile("<Json/>   "));
    ASSERT_NE(initData, nullptr);
    EXPECT_EQ(initData->Format, ResourceFormat::XML);
    EXPECT_EQ(initData->Type, qztest::kJsonType);
    EXPECT_EQ(initData->ResourceVersion, 0);
    EXPECT_TRUE(initData->IsCustom);
}

// A Version that is not a number is treated like a missing one, as 0, and not as an error.
TEST_F(LoaderTest, XmlVersionAttributeGivesTheVersion) {
    struct Case {
        const char* text;
        int32_t version;
    };
    for (const Case c : { Case { "<Shader Version=\"3\"/>", 3 }, Case { "<Shader Version=\"three\"/>", 0 },
                          Case { "<Shader/>", 0 } }) {
        const auto initData = loader.ReadResourceInitDataLegacy("x.xml", MakeFile(c.text));
        ASSERT_NE(initData, nullptr) << c.text;
        EXPECT_EQ(initData->ResourceVersion, c.version) << c.text;
    }
}

// An unknown root still gives a description, with type 0, and the load fails only at the factory
// lookup. That leaves two error lines, one from GetFactory and one from LoadResource with the
// path. The count of 1 shows that reading the description alone looks up no factory.
TEST_F(LoaderTest, XmlRootThatIsNoTypeNameFindsNoFactory) {
    auto file = MakeFile("<Unknown Version=\"0\"/>");
    EXPECT_EQ(loader.ReadResourceInitDataLegacy("u.xml", file)->Type, 0u);
    EXPECT_EQ(loader.LoadResource("u.xml", file), nullptr);
    EXPECT_EQ(log.CountContaining(err, "as hex: 0x0. Format: 1, Version: 0"), 1u) << log.Text();
    EXPECT_TRUE(log.Has(err, "LoadResource failed to find factory for the resource at path: u.xml"));
}

TEST_F(LoaderTest, MalformedXmlIsReported) {
    EXPECT_EQ(loader.LoadResource("bad.xml", MakeFile("<open><close>")), nullptr);
    // Only the start is compared, because the rest is the XML library's own wording.
    EXPECT_TRUE(log.HasPrefix(err, "Failed to parse XML file bad.xml. Error: ")) << log.Text();
}

// This text parses without an error but has no root element to take a type from, so the loader has
// to handle a missing root apart from a parse failure.
TEST_F(LoaderTest, XmlWithoutAnElementLoadsNothing) {
    EXPECT_EQ(loader.LoadResource("c.xml", MakeFile("<!-- only a comment -->")), nullptr);
}

// Both readers report the missing input yet return a description, so a caller cannot detect the
// failure by testing for null. The values to look for are version -1 and type 0.
TEST_F(LoaderTest, ReadersWithoutInputReturnTheDefaults) {
    const auto binary = loader.ReadResourceInitDataBinary("b", nullptr);
    EXPECT_TRUE(log.Has(err, "Error reading VRK header from Binary: No header buffer document for file b"));
    const auto xml = loader.ReadResourceInitDataXml("x", nullptr);
    EXPECT_TRUE(log.Has(err, "Error reading VRK header from XML: No XML document for file x"));
    for (const auto& initData : { binary, xml }) {
        ASSERT_NE(initData, nullptr);
        EXPECT_EQ(initData->ResourceVersion, -1);
        EXPECT_EQ(initData->Type, 0u);
        EXPECT_EQ(initData->Id, 0xDEADBEEFDEADBEEFu);
        EXPECT_EQ(initData->Format, ResourceFormat::Binary);
        EXPECT_FALSE(initData->IsCustom);
    }
}

TEST_F(LoaderTest, SuppliedInitDataIsUsedInsteadOfTheFilesHeader) {
    // A raw blob payload without a header, described by the caller.
    auto initData = loader.CreateDefaultResourceInitData();
    // Type and version must name the factory from SetUp; the format is left at its default, which
    // has to be binary for this load to succeed.
    initData->Path = "raw";
    initData->Type = qztest::kBlobType;
    initData->ResourceVersion = 0;
    const auto resource = loader.LoadResource("raw", MakeFile(qztest::BlobPayload("raw!")), initData);
    ASSERT_NE(resource, nullptr) << log.Text();
    EXPECT_EQ(BlobBytes(resource), "raw!");
    // The resource keeps the caller's own object, not a copy, so later changes to it are seen
    // through the resource.
    EXPECT_EQ(resource->GetInitData(), initData);
}

TEST_F(LoaderTest, NoFileAndNoDescriptionIsReported) {
    EXPECT_EQ(loader.LoadResource("nowhere", nullptr), nullptr);
    EXPECT_TRUE(log.Has(err, "Failed to load file at path nowhere."));
}

TEST_F(LoaderTest, MetaDescriptionFieldsAreRead) {
    struct Case {
        const char* json;
        const char* path;
        ResourceFormat format;
        Corran::ResourceType type;
        int32_t version;
        bool custom;
    };
    // A missing path falls back to the one asked for. Only the exact text "XML" selects that
    // format; "xml" and the number 1 both give binary. Versions are converted to integers, so 2.9
    // becomes 2 and true becomes 1, and -4 is kept. An unknown type name gives type 0 instead of
    // an error.
    const Case cases[] = {
        { R"({"type": "Json", "version": 0})", "asked", ResourceFormat::Binary, qztest::kJsonType, 0, false },
        { R"({"path": "other", "format": "XML", "type": "Shader", "version": 2.9, "isCustom": true})", "other",
          ResourceFormat::XML, qztest::kShaderType, 2, true },
        { R"({"format": "xml", "type": "Blob", "version": true})", "asked", ResourceFormat::Binary, qztest::kBlobType,
          1, false },
        { R"({"format": 1, "type": "Nothing", "version": -4, "isCustom": false})", "asked", ResourceFormat::Binary, 0,
          -4, false },
    };
    for (const auto& c : cases) {
        const auto initData = loader.ReadResourceInitDataJson("asked", MakeFile(c.json));
        ASSERT_NE(initData, nullptr) << c.json;
        EXPECT_EQ(initData->Path, c.path) << c.json;
        EXPECT_EQ(initData->Format, c.format) << c.json;
        EXPECT_EQ(initData->Type, c.type) << c.json;
        EXPECT_EQ(initData->ResourceVersion, c.version) << c.json;
        EXPECT_EQ(initData->IsCustom, c.custom) << c.json;
    }
}

// In turn: no type, a type that is no string, no version, a version given as text, a flag given as
// a number, a path that is no string, an array at the top, a comment, and text cut short. Unlike
// the binary and XML readers this one throws, so its callers have to catch. The common base class
// is expected because parse errors and wrong types raise different exceptions.
TEST_F(LoaderTest, MalformedMetaDescriptionThrowsTheJsonError) {
    for (const char* json : {
             R"({"version": 0})",
             R"({"type": 5, "version": 0})",
             R"({"type": "Json"})",
             R"({"type": "Json", "version": "0"})",
             R"({"type": "Json", "version": 0, "isCustom": 1})",
             R"({"type": "Json", "version": 0, "path": 7})",
             R"([1, 2])",
             "// comment\n{\"type\": \"Json\", \"version\": 0}",
             "{",
         }) {
        EXPECT_THROW(loader.ReadResourceInitDataJson("m", MakeFile(json)), nlohmann::json::exception) << json;
    }
}

// The text is joined from pieces because a single literal would end at the NUL when made into a
// string. Parsing on into "junk" would throw. The other descriptions here hold no NUL, so the end
// of the buffer must end the text as well.
TEST_F(LoaderTest, MetaTextEndsAtItsFirstNul) {
    const auto initData = loader.ReadResourceInitDataJson(
        "m", MakeFile(std::string(R"({"type": "Json", "version": 0})") + '\0' + "junk"));
    EXPECT_EQ(initData->Type, qztest::kJsonType);
}

} // namespace

}  // namespace loader_test
