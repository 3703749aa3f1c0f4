// The user's gamepad mappings file: reading, safe rewriting, SDL's part.
#include "MapperFixture.h"

#include "Controller/Mapper/MappingStrings.h"
#include "Controller/Mapper/UserMappingsFile.h"

#include "support/LogCapture.h"
#include "support/TemporaryNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace user_mappings_file_test {

namespace {

namespace fs = std::filesystem;

// Compared byte for byte with the top of each rewritten file, so a change to the writer's header
// text must be made here too.
const std::string kHeader = "# Quorvane user gamepad mappings, written by the built-in gamepad mapper.\n"
                            "# Loaded on top of gamecontrollerdb.txt, so entries here win.\n";
// Two GUIDs, the first with a CRC in digits 5 to 8.
const std::string kGuidA = "0300aaaa514200000100000000000000";
const std::string kGuidB = "03000000514200000200000000000000";
// The crc field repeats the GUID's CRC digits, as in a line built for a real device. It is part of
// the key that saving compares.
const std::string kLineA = kGuidA + ",Pad A,platform:Linux,crc:aaaa,a:b0,";
const std::string kLineB = kGuidB + ",Pad B,platform:Linux,a:b1,";

class UserMappingsFileTest : public qztest::MapperTest {};

TEST_F(UserMappingsFileTest, ReadsEveryLineWithoutCarriageReturns) {
    // A file that does not exist gives an empty list, not nullopt. That difference lets a first
    // save go ahead while an unreadable file stops it.
    EXPECT_EQ(Mapper::ReadUserMappingLines(), std::vector<std::string> {});
    // The last line has no line break and must still be returned; the blank line comes back as an
    // empty string.
    WriteUserFile("# note\r\n\r\n" + kLineA + "\r\n" + kLineB);
    EXPECT_EQ(Mapper::ReadUserMappingLines(), (std::vector<std::string> { "# note", "", kLineA, kLineB }));
}

TEST_F(UserMappingsFileTest, SaveReplacesOnlyTheSameDeviceAndWritesFreshComments) {
    // Same GUID once normalised, but crc:bbbb gives it another key than kLineA, so saving must
    // treat it as another device.
    const std::string sameGuidOtherCrc = Mapper::NormalizeGuid(kGuidA) + ",Pad A old,platform:Linux,crc:bbbb,a:b5,";
    WriteUserFile("# my own note\n" + kLineA + "\n\n" + kLineB + "\n" + sameGuidOtherCrc + "\nstray line\n");
    const std::string replacement = kGuidA + ",Pad A,platform:Linux,crc:aaaa,a:b3,";

    ASSERT_TRUE(Mapper::SaveUserMapping(replacement));
    // The old line is dropped and the new one goes to the end, not into its place. Comments and
    // blank lines are lost, while a line that is no mapping, such as the stray one, is kept.
    EXPECT_EQ(UserFileText(), kHeader + kLineB + "\n" + sameGuidOtherCrc + "\nstray line\n" + replacement + "\n");
    // The text is written under a temporary name and then moved over the file, so a finished save
    // leaves no such name behind.
    EXPECT_FALSE(fs::exists(Mapper::GetUserMappingsPath() + ".tmp"));
    // SDL took the line.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuidA.c_str()));
    // Stops the test here, since building a std::string from a null pointer is undefined.
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("a:b3"), std::string::npos) << mapping;
    // SDL returns an allocated copy that the caller must release with SDL_free.
    SDL_free(mapping);
}

TEST_F(UserMappingsFileTest, SaveRefusesLinesWithoutAGuidOrThatSdlCannotRead) {
    WriteUserFile(kLineB + "\n");
    qztest::LogCapture log;
    EXPECT_FALSE(Mapper::SaveUserMapping(",Pad,a:b0,"));
    EXPECT_TRUE(log.Has("error", "Refusing to save a gamepad mapping with no GUID"));

    // No name field: SDL refuses the line, which must not reach the file.
    const std::string unreadable = kGuidA + ",Pad";
    // SDL is given the line before the file is touched, so a refusal leaves the file exactly as it
    // was.
    EXPECT_FALSE(Mapper::SaveUserMapping(unreadable));
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "SDL rejected the generated mapping \"" + unreadable + "\": "));
    EXPECT_EQ(UserFileText(), kLineB + "\n");
}

TEST_F(UserMappingsFileTest, RemoveDropsEveryLineOfTheDeviceOrLeavesTheFileAlone) {
    // Puts cccc into digits 5 to 8 of GUID A, so the two lines differ in both the CRC digits and
    // the crc field.
    const std::string otherCrc = kGuidA.substr(0, 4) + "cccc" + kGuidA.substr(8) + ",Pad A2,crc:cccc,a:b2,";
    const std::string original = "# note\n" + kLineA + "\n" + kLineB + "\n" + otherCrc + "\n";
    WriteUserFile(original);
    const auto before = fs::last_write_time(Mapper::GetUserMappingsPath());

    EXPECT_FALSE(Mapper::RemoveUserMapping("03000000514200000300000000000000"));
    EXPECT_EQ(UserFileText(), original);
    // An equal time shows that the file was not written again, even with the same text. A rewrite
    // would also have cost the user the note at the top.
    EXPECT_EQ(fs::last_write_time(Mapper::GetUserMappingsPath()), before);

    // Removal compares normalised GUIDs alone, so the lines with crc:aaaa and crc:cccc both go.
    // Saving is narrower and compares the crc field too.
    EXPECT_TRUE(Mapper::RemoveUserMapping(kGuidA));
    EXPECT_EQ(UserFileText(), kHeader + kLineB + "\n");
    // Nothing matches any more, and false reports that no line was removed.
    EXPECT_FALSE(Mapper::RemoveUserMapping(kGuidA));
}

TEST_F(UserMappingsFileTest, FindsTheFirstLineOfTheGuidWhateverItsCrc) {
    // Two decoys come first: a commented copy of line B, which must not be found for GUID B, and a
    // line whose GUID is empty.
    WriteUserFile("# " + kLineB + "\n,no guid\n" + kLineA + "\n" + kLineB + "\n");
    EXPECT_EQ(Mapper::FindUserMappingLine(kGuidB), kLineB);
    // Digits ffff stand where the file has aaaa; both become zeros before the comparison.
    EXPECT_EQ(Mapper::FindUserMappingLine("0300ffff514200000100000000000000"), kLineA);
    EXPECT_EQ(Mapper::FindUserMappingLine("03000000514200000900000000000000"), "");
    // An empty GUID must find nothing, even though the line ",no guid" has an empty one as well.
    EXPECT_EQ(Mapper::FindUserMappingLine(""), "");
}

TEST_F(UserMappingsFileTest, AFailedWriteLeavesTheOldFile) {
    const std::string path = Mapper::GetUserMappingsPath();
    WriteUserFile(kLineB + "\n");
    qztest::LogCapture log;

    // Folders stand at every temporary name: none can be made.
    qztest::HoldTemporaryNames(path);
    EXPECT_FALSE(Mapper::WriteUserMappingLines({ kLineA }));
    // Several names are tried in turn and the error tells of the last one. An existing entry
    // counts as taken and is never written into.
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "Failed to open \"" + path + ".16.tmp\" for writing: File exists"))
        << log.Text();
    EXPECT_EQ(UserFileText(), kLineB + "\n");
    // Frees the names again, so that the second half gets past creating the temporary and fails at
    // the move instead.
    for (int index = 1; index <= qztest::kTemporaryNameCount; index++) {
        fs::remove(qztest::TemporaryName(path, index));
    }

    // The target is a folder with something in it: the move fails, the temporary goes.
    fs::remove(path);
    fs::create_directories(fs::path(path) / "inside");
    EXPECT_FALSE(Mapper::WriteUserMappingLines({ kLineA }));
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "Failed to move \"" + path + ".tmp\" into place: "));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(UserMappingsFileTest, AFileOverTheLimitIsNeitherLoadedNorRewritten) {
    // Over the limit by the length of line B plus its line break. The valid mapping stands at the
    // front, where a partial read would pick it up.
    const std::string oversized = kLineB + "\n" + std::string(Mapper::kMaxUserMappingsBytes, '#');
    WriteUserFile(oversized);
    qztest::LogCapture log;
    EXPECT_EQ(Mapper::ReadUserMappingLines(), std::nullopt);
    EXPECT_FALSE(Mapper::LoadUserMappings());
    // -1 means the file could not be read; 0 is kept for a readable file without mappings.
    EXPECT_EQ(Mapper::AddUserMappingsToSdl(), -1);
    // Saving rewrites the whole file from the lines it read. Going on without them would replace
    // all the user's entries with this single one.
    EXPECT_FALSE(Mapper::SaveUserMapping(kLineA));
    EXPECT_FALSE(Mapper::RemoveUserMapping(kGuidB));
    EXPECT_EQ(UserFileText(), oversized) << "the user's file is left as it was";
    // Several of the calls above may each log the error, so only a minimum is asked for.
    EXPECT_GE(log.CountContaining(spdlog::level::err, "is larger than 1048576 bytes; it is not read"), 1u);
    // Line B was intact, yet SDL must not know it: an oversized file is refused whole.
    EXPECT_EQ(SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuidB.c_str())), nullptr);

    // At the limit it is read.
    WriteUserFile(kLineB + "\n" + std::string(Mapper::kMaxUserMappingsBytes - kLineB.size() - 1, '#'));
    EXPECT_TRUE(Mapper::ReadUserMappingLines().has_value());
}

// A named pipe under the file's name would block a plain open until a writer came.
TEST_F(UserMappingsFileTest, ANamedPipeIsNotOpenedForReading) {
    const std::string path = Mapper::GetUserMappingsPath();
    // Created under the real file name, so that the reader meets the pipe where it expects a
    // regular file.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    qztest::LogCapture log;
    EXPECT_EQ(Mapper::ReadUserMappingLines(), std::nullopt);
    EXPECT_EQ(Mapper::AddUserMappingsToSdl(), -1);
    EXPECT_FALSE(Mapper::SaveUserMapping(kLineA)) << "a file that cannot be read is not replaced";
    EXPECT_TRUE(log.Has("error", "Could not read \"" + path + "\": not a regular file")) << log.Text();
    fs::remove(path);
}

TEST_F(UserMappingsFileTest, AnEmptyFileLoadsNoMapping) {
    WriteUserFile("");
    EXPECT_EQ(Mapper::AddUserMappingsToSdl(), 0);
}

TEST_F(UserMappingsFileTest, LoadHandsTheFileToSdl) {
    qztest::LogCapture log;
    EXPECT_FALSE(Mapper::LoadUserMappings());
    // Having no mappings file is the normal state of a new user, so false comes back without any
    // log line.
    EXPECT_TRUE(log.Texts().empty());

    WriteUserFile(kHeader + kLineB + "\n");
    EXPECT_TRUE(Mapper::LoadUserMappings());
    // The two header lines are comments and do not count, which leaves the one mapping.
    EXPECT_TRUE(log.Has("info", "Added 1 user gamepad mapping(s) from \"" + Mapper::GetUserMappingsPath() + "\""));
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuidB.c_str()));
    ASSERT_NE(mapping, nullptr);
    SDL_free(mapping);
}

} // namespace

}  // namespace user_mappings_file_test
