/*
 * Checks how the binary and XML resource factories decide whether a file and its init data fit
 * them. The parameterized test takes a factory, a declared format and a kind of reader from each
 * table row, builds fresh arguments with FileWith and InitData, and compares the verdict and the
 * logged error. A plain test feeds null arguments to the same check. No resource is parsed, so the
 * factories are stubs around the check they inherit.
 */
#include "support/LogCapture.h"
#include "corran/bytestream/BinaryReader.h"
#include "corran/bytestream/MemoryStream.h"
#include "corran/resource/ResourceFactoryBinary.h"
#include "corran/resource/ResourceFactoryXML.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace resource_factory_test {

namespace {

using Corran::File;
using Corran::ResourceFormat;
using Corran::ResourceInitData;
using spdlog::level::err;

// Factories that only run the check of their base.
class BinaryFactory : public Corran::ResourceFactoryBinary {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<File>, std::shared_ptr<ResourceInitData>) override {
        return nullptr;
    }
};

class XmlFactory : public Corran::ResourceFactoryXML {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<File>, std::shared_ptr<ResourceInitData>) override {
        return nullptr;
    }
};

// XmlEmpty leaves the reader as a new File has it, a null pointer in the XML alternative, so it
// differs from XmlDocument only in that pointer.
enum class ReaderKind { XmlEmpty, XmlDocument, Binary };

std::shared_ptr<File> FileWith(ReaderKind kind) {
    auto file = std::make_shared<File>();
    // The buffer has to exist before the Binary branch, whose stream is built over it.
    file->Buffer = std::make_shared<std::vector<char>>(4);
    file->IsLoaded = true;
    if (kind == ReaderKind::XmlDocument) {
        file->Reader = std::make_shared<tinyxml2::XMLDocument>();
    } else if (kind == ReaderKind::Binary) {
        file->Reader = std::make_shared<Corran::BinaryReader>(std::make_shared<Corran::MemoryStream>(file->Buffer));
    }
    return file;
}

std::shared_ptr<ResourceInitData> InitData(ResourceFormat format) {
    auto initData = std::make_shared<ResourceInitData>();
    initData->Format = format;
    // The reader errors below spell out this type and path, so a change to either means a change
    // to those strings.
    initData->Type = 0x4F44434C; // "ODCL"
    initData->Path = "gfx/list";
    return initData;
}

struct CheckCase {
    const char* name;
    bool binaryFactory;
    ResourceFormat format;
    ReaderKind reader;
    bool accepted;
    const char* error;
};

class FactoryCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(FactoryCheck, AcceptsOnlyItsFormatAndReader) {
    const auto& c = GetParam();
    qztest::LogCapture log;
    BinaryFactory binary;
    XmlFactory xml;
    // The arms are two different class types, so one is cast to the base to give the conditional a
    // common type; the other then converts by itself.
    Corran::ResourceFactory& factory = c.binaryFactory ? static_cast<Corran::ResourceFactory&>(binary) : xml;
    EXPECT_EQ(factory.FileHasValidFormatAndReader(FileWith(c.reader), InitData(c.format)), c.accepted);
    if (c.error != nullptr) {
        EXPECT_TRUE(log.Has(err, c.error)) << c.error;
    } else {
        EXPECT_TRUE(log.Messages().empty());
    }
}

constexpr const char* kMismatch = "resource file format does not match factory format.";
// The type code prints in decimal.
constexpr const char* kNoBinaryReader = "Failed to load resource: File has Reader (1329873740 - gfx/list)";
constexpr const char* kNoDocument = "Failed to load resource: File has no XML document (1329873740 - gfx/list)";

// Rows with the wrong format carry the reader that the factory wants, and rows with the wrong
// reader carry the right format, so each refusal has one cause. The names become part of the gtest
// names and must be unique, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, FactoryCheck,
    testing::Values(
        CheckCase { "BinaryAccepts", true, ResourceFormat::Binary, ReaderKind::Binary, true, nullptr },
        CheckCase { "BinaryRefusesXmlInitData", true, ResourceFormat::XML, ReaderKind::Binary, false, kMismatch },
        CheckCase { "BinaryRefusesXmlReader", true, ResourceFormat::Binary, ReaderKind::XmlEmpty, false,
                    kNoBinaryReader },
        CheckCase { "BinaryRefusesDocument", true, ResourceFormat::Binary, ReaderKind::XmlDocument, false,
                    kNoBinaryReader },
        CheckCase { "XmlAccepts", false, ResourceFormat::XML, ReaderKind::XmlDocument, true, nullptr },
        CheckCase { "XmlRefusesBinaryInitData", false, ResourceFormat::Binary, ReaderKind::XmlDocument, false,
                    kMismatch },
        CheckCase { "XmlRefusesMissingDocument", false, ResourceFormat::XML, ReaderKind::XmlEmpty, false, kNoDocument },
        CheckCase { "XmlRefusesBinaryReader", false, ResourceFormat::XML, ReaderKind::Binary, false, kNoDocument }),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(FactoryCheck, RefusesMissingFileOrInitData) {
    qztest::LogCapture log;
    BinaryFactory binary;
    XmlFactory xml;
    EXPECT_FALSE(binary.FileHasValidFormatAndReader(nullptr, InitData(ResourceFormat::Binary)));
    EXPECT_FALSE(xml.FileHasValidFormatAndReader(nullptr, InitData(ResourceFormat::XML)));
    EXPECT_FALSE(binary.FileHasValidFormatAndReader(FileWith(ReaderKind::Binary), nullptr));
    EXPECT_FALSE(xml.FileHasValidFormatAndReader(FileWith(ReaderKind::XmlDocument), nullptr));
    // The reader errors print type and path, so they must come from the calls that have init data
    // and a null file. The mismatch line is expected twice, once per factory.
    EXPECT_TRUE(log.Has(err, kNoBinaryReader));
    EXPECT_TRUE(log.Has(err, kNoDocument));
    EXPECT_EQ(log.Count(err, kMismatch), 2u);
}

} // namespace

}  // namespace resource_factory_test
