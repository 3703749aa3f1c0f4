/*
 * Runs the blob, shader and JSON factories on entries built in memory and checks what comes back.
 * Entry wraps bytes in a loaded File whose reader starts past the header; Read prepends a default
 * header to a payload and passes the result to a factory. The tests then compare the resource's
 * content, its GetPointerSize and what its GetRawPointer points at. Short or malformed payloads
 * are expected to throw, while init data in the wrong format gives a null resource and a logged
 * error.
 */
#include "ResourceFixture.h"
#include "corran/bytestream/BinaryReader.h"
#include "corran/bytestream/MemoryStream.h"
#include "corran/resource/factory/BlobFactory.h"
#include "corran/resource/factory/JsonFactory.h"
#include "corran/resource/factory/ShaderFactory.h"
#include "corran/resource/type/Blob.h"
#include "corran/resource/type/Json.h"
#include "corran/resource/type/Shader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace resource_types_test {

namespace {

using Corran::ResourceFormat;

// An entry as the loader hands it to a factory: a binary reader past the header.
struct Loaded {
    std::shared_ptr<Corran::File> file = std::make_shared<Corran::File>();
    std::shared_ptr<Corran::ResourceInitData> initData = std::make_shared<Corran::ResourceInitData>();
};

// The bytes must begin with a 64-byte header, since the reader skips that many and a factory reads
// its payload from there.
Loaded Entry(const std::string& bytes) {
    Loaded loaded;
    loaded.file->Buffer = std::make_shared<std::vector<char>>(bytes.begin(), bytes.end());
    // The same offset is given to the stream below; the two have to change together.
    loaded.file->DataOffset = 64;
    loaded.file->IsLoaded = true;
    loaded.file->Reader =
        std::make_shared<Corran::BinaryReader>(std::make_shared<Corran::MemoryStream>(loaded.file->Buffer, 64));
    loaded.initData->Path = "entry";
    return loaded;
}

std::shared_ptr<Corran::IResource> Read(Corran::ResourceFactory&& factory, const std::string& payload) {
    const auto loaded = Entry(qztest::HeaderBytes({}) + payload);
    return factory.ReadResource(loaded.file, loaded.initData);
}

TEST(BlobResourceTest, PayloadIsFollowedBySixteenZeroBytes) {
    // The empty string shows that a blob without content still has 16 readable bytes. "tail" lies
    // past the counted bytes, so it would show up in the size or the content if the factory read
    // to the end of the buffer.
    for (const std::string& bytes : { std::string(), std::string("\x01\x02\x03", 3) }) {
        const auto resource = Read(Corran::ResourceFactoryBinaryBlobV0(), qztest::BlobPayload(bytes) + "tail");
        ASSERT_NE(resource, nullptr);
        std::string expected = bytes + std::string(16, '\0');
        EXPECT_EQ(resource->GetPointerSize(), expected.size());
        EXPECT_EQ(std::string(static_cast<const char*>(resource->GetRawPointer()), expected.size()), expected);
    }
}

TEST(BlobResourceTest, PayloadShorterThanItsCountFails) {
    // Three ways to run short: a blob payload cut to six bytes, four 0xFF bytes with no data
    // behind them, and a single byte.
    for (const std::string& payload :
         { qztest::BlobPayload("abc").substr(0, 6), std::string("\xFF\xFF\xFF\xFF", 4), std::string("\x01", 1) }) {
        EXPECT_THROW(Read(Corran::ResourceFactoryBinaryBlobV0(), payload), std::out_of_range);
    }
}

TEST(ShaderResourceTest, TextEndsAfterItsFirstNul) {
    // The length 7 is spelled out because a string built from the bare literal would stop at the
    // NUL and lose "def".
    const auto shader = std::static_pointer_cast<Corran::Shader>(
        Read(Corran::ResourceFactoryBinaryShaderV0(), std::string("abc\0def", 7)));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->Data, std::string("abc\0", 4));
    EXPECT_EQ(shader->GetPointerSize(), 4u);
    // The raw pointer is the address of the string object, not of its characters, unlike the
    // blob's pointer to bytes.
    EXPECT_EQ(shader->GetRawPointer(), &shader->Data);
}

TEST(ShaderResourceTest, TextWithoutNulIsTheWholePayload) {
    const auto shader =
        std::static_pointer_cast<Corran::Shader>(Read(Corran::ResourceFactoryBinaryShaderV0(), "void main() {}"));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->Data, "void main() {}");
}

TEST(JsonResourceTest, CommentsAreAllowedAndTheSizeIsTheWholeFile) {
    std::string text = "// c\n{\"a\": [1, 2] /* x */}";
    text += '\0';
    const std::string bytes = qztest::HeaderBytes({ .type = qztest::kJsonType }) + text;
    // The text is 27 bytes with its NUL, so header and text make 91 and nine 'x' fill up to 100.
    // Those would break the JSON if parsing went past the NUL. The header and text must stay
    // within 100 bytes, or the unsigned subtraction wraps.
    const std::string padded = bytes + std::string(100 - bytes.size(), 'x');
    const auto loaded = Entry(padded);
    const auto json = std::static_pointer_cast<Corran::Json>(
        Corran::ResourceFactoryBinaryJsonV0().ReadResource(loaded.file, loaded.initData));
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->Data, nlohmann::json::parse(R"({"a": [1, 2]})"));
    EXPECT_EQ(json->GetPointerSize(), 100u);
    EXPECT_EQ(json->GetRawPointer(), &json->Data);
}

TEST(JsonResourceTest, TextThatIsNotJsonThrowsTheParseError) {
    EXPECT_THROW(Read(Corran::ResourceFactoryBinaryJsonV0(), "{\"a\": "), nlohmann::json::parse_error);
    EXPECT_THROW(Read(Corran::ResourceFactoryBinaryJsonV0(), ""), nlohmann::json::parse_error);
}

TEST(ResourceFactoryCheckTest, FactoriesRefuseXmlInitData) {
    qztest::LogCapture log;
    auto loaded = Entry(qztest::HeaderBytes({}) + qztest::BlobPayload("a"));
    loaded.initData->Format = ResourceFormat::XML;
    EXPECT_EQ(Corran::ResourceFactoryBinaryBlobV0().ReadResource(loaded.file, loaded.initData), nullptr);
    EXPECT_EQ(Corran::ResourceFactoryBinaryJsonV0().ReadResource(loaded.file, loaded.initData), nullptr);
    EXPECT_EQ(Corran::ResourceFactoryBinaryShaderV0().ReadResource(loaded.file, loaded.initData), nullptr);
    // One entry and one capture serve the three factories, so a count of 3 means one error for
    // each refusal.
    EXPECT_EQ(log.Count(spdlog::level::err, "resource file format does not match factory format."), 3u);
}

} // namespace

}  // namespace resource_types_test
