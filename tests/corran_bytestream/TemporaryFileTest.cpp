// The byte layer's replacement on the real disk: its temporary file takes the first of
// the target's sixteen names that nothing holds and never opens or changes what stands
// at the others (a link, a named pipe, a file of a killed run); the names an owner
// removes are exactly those; and the replacement's steps, failing at each one, leave
// the target as it was.
#include "bytestream/ReplaceFile.h"
#include "support/Files.h"
#include "support/RecordingFileLayer.h"
#include "support/TempDir.h"
#include "support/TemporaryNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace temporary_file_test {

namespace {

namespace fs = std::filesystem;
using qztest::TemporaryName;
// The count comes from the test support, so the loops below follow it, while the literals with 16
// and 17 in the name tables do not.
constexpr int kNames = qztest::kTemporaryNameCount;

constexpr const char* kTarget = "file1.json";
constexpr const char* kOldBytes = "the old contents";
constexpr const char* kNewBytes = "the new contents";
constexpr const char* kOutsideBytes = "a file the link leads to";

// Checks the two directions against each other: from a target and index to the name, and from the
// name back to its possible targets. The test's own TemporaryName is compared with the production
// function first, since the other tests rely on it.
TEST(TemporaryNameTest, EveryNameOfATargetLeadsBackToIt) {
    for (const char* target : { "file1.json", "imgui.ini", "x", "a.2", "usergamepadmappings.txt" }) {
        for (int index = 1; index <= kNames; index++) {
            const std::string name = TemporaryName(target, index).filename().string();
            ASSERT_EQ(Bytestream::TemporaryNameOf(target, index), TemporaryName(target, index));
            const std::vector<std::string> targets = Bytestream::TargetsOfTemporaryName(name);
            // A search, not an equality, because a name can have two readings: "a.2.tmp" is the
            // first name of "a.2" and also the second name of "a".
            EXPECT_NE(std::find(targets.begin(), targets.end(), target), targets.end()) << name;
        }
    }
}

TEST(TemporaryNameTest, ANameLeadsToNoOtherTarget) {
    // Maps a file name to the targets it may belong to. The first name has no number and the
    // others carry 2 to 16, so "a.json.2.tmp" yields both "a.json.2" and "a.json", in that order,
    // as the vectors are compared element by element. A reading that would leave an empty target
    // is dropped: ".tmp" gives nothing and ".2.tmp" gives just ".2". The suffix is matched with
    // its case.
    const std::map<std::string, std::vector<std::string>> cases = {
        { "a.json", {} },
        { ".tmp", {} },
        { "a.json.TMP", {} },
        { "a.json.tmp.bak", {} },
        { "a.json.tmp", { "a.json" } },
        { "a.json.2.tmp", { "a.json.2", "a.json" } },
        { "a.json.16.tmp", { "a.json.16", "a.json" } },
        // Numbers the names are never written with.
        { "a.json.1.tmp", { "a.json.1" } },
        { "a.json.17.tmp", { "a.json.17" } },
        { "a.json.02.tmp", { "a.json.02" } },
        { "a.json.bak.tmp", { "a.json.bak" } },
        { ".2.tmp", { ".2" } },
    };
    for (const auto& [name, targets] : cases) {
        EXPECT_EQ(Bytestream::TargetsOfTemporaryName(name), targets) << name;
    }
}

// What the writer meets at one of the names.
enum class Held { Link, Pipe, Taken };

// GoogleTest finds this by its name and argument type when it prints a parameter; the suite below
// also uses it to name its cases.
void PrintTo(Held held, std::ostream* out) {
    *out << (held == Held::Link ? "Link" : held == Held::Pipe ? "Pipe" : "Taken");
}

// Puts one kind of obstacle at a chosen temporary name. A test calls Lay, runs the replacement and
// then calls ExpectUnchanged with the same index, which checks against the very contents that Lay
// wrote.
class HeldNameTest : public testing::TestWithParam<Held> {
  protected:
    void SetUp() override { qztest::WriteFile(mOutside.Path() / "outside.txt", kOutsideBytes); }
    // Covers a test that ended before closing the pipe itself; -1 means there is nothing to close.
    void TearDown() override {
        if (mReader != -1) {
            close(mReader);
        }
    }

    // Files of killed runs at the names before index, and the case's kind at index. A
    // pipe gets a reader of the case's own: a writer that opened it would go on, not
    // block, and what it wrote would show.
    void Lay(int index) {
        // For index 1 this loop does nothing, so the obstacle is the first name the writer meets.
        for (int before = 1; before < index; before++) {
            qztest::WriteFile(TemporaryName(kTarget, before), "taken " + std::to_string(before));
        }
        const fs::path at = TemporaryName(kTarget, index);
        switch (GetParam()) {
            case Held::Link:
                fs::create_symlink(mOutside.Path() / "outside.txt", at);
                break;
            case Held::Pipe:
                ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
                // Without O_NONBLOCK, opening a pipe for reading would wait until somebody opens
                // it for writing.
                mReader = open(at.c_str(), O_RDONLY | O_NONBLOCK);
                ASSERT_NE(mReader, -1);
                break;
            case Held::Taken:
                qztest::WriteFile(at, "taken " + std::to_string(index));
                break;
        }
    }

    // Everything at the names up to index as Lay left it.
    void ExpectUnchanged(int index) {
        for (int before = 1; before < index; before++) {
            EXPECT_EQ(qztest::ReadFile(TemporaryName(kTarget, before)), "taken " + std::to_string(before)) << before;
        }
        const fs::path at = TemporaryName(kTarget, index);
        switch (GetParam()) {
            case Held::Link:
                // symlink_status looks at the link itself; status would follow it and report the
                // regular file behind it.
                EXPECT_EQ(fs::symlink_status(at).type(), fs::file_type::symlink);
                EXPECT_EQ(qztest::ReadFile(mOutside.Path() / "outside.txt"), kOutsideBytes);
                break;
            case Held::Pipe: {
                EXPECT_EQ(fs::symlink_status(at).type(), fs::file_type::fifo);
                char byte = 0;
                // With no writer and no data, a read from the pipe returns 0. Had the replacement
                // written into it, a byte would come back and the result would be 1.
                EXPECT_EQ(read(mReader, &byte, 1), 0) << "the pipe was written to";
                break;
            }
            case Held::Taken:
                EXPECT_EQ(qztest::ReadFile(at), "taken " + std::to_string(index));
                break;
        }
    }

    // Holds the file that links point to, apart from the folder in which the names are laid, so a
    // write through a link would show here.
    qztest::TempDir mOutside;
    qztest::TempDir mDir;
    // Read end of the pipe laid last, or -1 when none is open.
    int mReader = -1;
};

TEST_P(HeldNameTest, TheReplacementPassesItAtEachNameAndTakesTheNext) {
    // Moves the obstacle through the names: at index 1 the writer must take name 2, at index 15
    // name 16, and at index 16 there is none left to take.
    for (int index = 1; index <= kNames; index++) {
        SCOPED_TRACE(index);
        // A new folder for each round, so that what an earlier round laid does not hold names in
        // this one.
        qztest::TempDir dir;
        qztest::WriteFile(kTarget, kOldBytes);
        Lay(index);
        const Bytestream::ReplaceResult result = Bytestream::ReplaceFile(kTarget, kNewBytes);
        ExpectUnchanged(index);
        if (index < kNames) {
            EXPECT_TRUE(result) << result.error.message();
            // The result still tells which name was used, although the file has since been moved
            // over the target; that is why nothing may be left at that path two lines below.
            EXPECT_EQ(result.temporary, TemporaryName(kTarget, index + 1));
            EXPECT_EQ(qztest::ReadFile(kTarget), kNewBytes);
            EXPECT_EQ(fs::symlink_status(result.temporary).type(), fs::file_type::not_found);
        } else {
            // All sixteen are held: nothing is written, and the target is kept.
            EXPECT_EQ(result.failure, Bytestream::ReplaceFailure::Open);
            // The error is that of the exclusive creation failing on a held name, passed on to the
            // caller.
            EXPECT_EQ(result.error, std::errc::file_exists) << result.error.message();
            EXPECT_EQ(qztest::ReadFile(kTarget), kOldBytes);
        }
        // Had an obstacle itself been moved over the target, a link or a pipe would stand here.
        EXPECT_EQ(fs::symlink_status(kTarget).type(), fs::file_type::regular);
        // Every round with a pipe opens a new descriptor. Resetting to -1 keeps TearDown from
        // closing the same number a second time.
        if (mReader != -1) {
            close(mReader);
            mReader = -1;
        }
    }
}

// The generator makes the case names readable, so a failure says Link, Pipe or Taken instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Kinds, HeldNameTest, testing::Values(Held::Link, Held::Pipe, Held::Taken),
                         [](const testing::TestParamInfo<Held>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

TEST(TemporaryFileTest, AllSixteenNamesHeldByLinksPipesAndFoldersRefuseTheWrite) {
    qztest::TempDir outside;
    qztest::WriteFile(outside.Path() / "outside.txt", kOutsideBytes);
    qztest::TempDir dir;
    qztest::WriteFile("saves/file3.json", kOldBytes);
    // One name fewer than the full count, since the last one is held by a folder, laid just below.
    qztest::LayHostileNames(kTarget, kNames - 1, qztest::HostileName::OutsideLink, outside.Path() / "outside.txt",
                            "saves/file3.json");
    fs::create_directories(TemporaryName(kTarget, kNames));
    fs::path temporary;
    std::error_code error;
    // Calls the creation step on its own: a null result goes with a filled error, and neither the
    // outside file nor the linked save may have been touched by the attempts.
    EXPECT_EQ(Bytestream::TemporaryFile::CreateBeside(kTarget, temporary, error), nullptr);
    EXPECT_EQ(error, std::errc::file_exists) << error.message();
    EXPECT_EQ(qztest::ReadFile(outside.Path() / "outside.txt"), kOutsideBytes);
    EXPECT_EQ(qztest::ReadFile("saves/file3.json"), kOldBytes);
    // No target was laid in this test, so looking for a free temporary name must not have created
    // one.
    EXPECT_FALSE(fs::exists(kTarget));
}

TEST(LeftTemporaryNameTest, AnOwnerRemovesWhatStandsAtItsNamesAndNothingBeside) {
    qztest::TempDir outside;
    qztest::WriteFile(outside.Path() / "outside.txt", kOutsideBytes);
    qztest::TempDir dir;
    qztest::WriteFile(kTarget, kOldBytes);
    for (int index = 1; index <= kNames; index++) {
        const fs::path at = TemporaryName(kTarget, index);
        // Spreads four kinds over the sixteen names, four of each: files at 4, 8, 12 and 16, links
        // at 1, 5, 9 and 13, pipes at 2, 6, 10 and 14, folders at 3, 7, 11 and 15.
        switch (index % 4) {
            case 0:
                qztest::WriteFile(at, "left by a killed run");
                break;
            case 1:
                fs::create_symlink(outside.Path() / "outside.txt", at);
                break;
            case 2:
                ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
                break;
            case 3:
                // The folder is not empty, so it also shows that nothing is removed recursively.
                qztest::WriteFile(at / "inside", "a folder's file");
                break;
        }
    }
    // Near misses that must survive: a number past 16, the number 1, a padded number, text after
    // the suffix, a different middle part, and another target's name.
    const std::vector<std::string> beside = { "file1.json.17.tmp",  "file1.json.1.tmp",   "file1.json.02.tmp",
                                              "file1.json.tmp.bak", "file1.json.bak.tmp", "notes.tmp" };
    for (const std::string& name : beside) {
        qztest::WriteFile(name, "the player's " + name);
    }
    // Path of each reported name, with whether a regular file stood there.
    std::map<fs::path, bool> told;
    Bytestream::RemoveLeftTemporaryNames(kTarget, [&](const Bytestream::LeftTemporaryName& left) {
        EXPECT_FALSE(left.error) << left.path << ": " << left.error.message();
        told[left.path] = left.regular;
    });

    for (int index = 1; index <= kNames; index++) {
        const fs::path at = TemporaryName(kTarget, index);
        const bool folder = index % 4 == 3;
        // Links, pipes and files are removed; a folder stays where it is and is not reported
        // either.
        EXPECT_EQ(fs::symlink_status(at).type(), folder ? fs::file_type::directory : fs::file_type::not_found) << at;
        // The count is checked before told[at] is read below, because operator[] would add a
        // missing entry and hide that it was never reported.
        EXPECT_EQ(told.count(at), folder ? 0u : 1u) << at;
        if (!folder) {
            // The flag separates a file that a killed run may have left from a link or a pipe at
            // the same name.
            EXPECT_EQ(told[at], index % 4 == 0) << at;
        }
    }
    // Removing a link must take away the link, not the file it leads to.
    EXPECT_EQ(qztest::ReadFile(outside.Path() / "outside.txt"), kOutsideBytes);
    EXPECT_EQ(qztest::ReadFile(kTarget), kOldBytes);
    for (const std::string& name : beside) {
        EXPECT_EQ(qztest::ReadFile(name), "the player's " + name);
    }
}

TEST(LeftTemporaryNameTest, AFolderOwnerRemovesOnlyItsOwnTargetsNamesAndNothingThroughALink) {
    qztest::TempDir dir;
    // Covers the unnumbered name, a middle number and the highest one, over two targets.
    const std::vector<std::string> own = { "own1.json.tmp", "own1.json.2.tmp", "own2.json.16.tmp" };
    // "own1.json.17.tmp" belongs to the target "own1.json.17", which the owner does not claim, and
    // "own1.json" is the target itself.
    const std::vector<std::string> others = { "other.json.tmp", "own1.json.17.tmp", "own1.json", "notes.tmp" };
    for (const std::string& name : own) {
        qztest::WriteFile("folder/" + name, "left");
    }
    for (const std::string& name : others) {
        qztest::WriteFile("folder/" + name, "kept " + name);
    }
    // The owner decides by target name, not by temporary name. "own1.json.2.tmp" may also belong
    // to "own1.json.2", and it is enough that one of its two targets is claimed.
    const auto isOwn = [](const std::string& target) { return target == "own1.json" || target == "own2.json"; };
    size_t told = 0;
    const auto tell = [&](const Bytestream::LeftTemporaryName&) { told++; };

    fs::create_directory_symlink(fs::absolute("folder"), "link");
    // A link in place of the folder is refused with an error code, before a name in it is removed
    // or told. This call comes first, while the files are still there: the second call then shows
    // that the same files would have been removable.
    EXPECT_EQ(Bytestream::RemoveLeftTemporaryNamesIn("link", isOwn, tell), std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(told, 0u);
    for (const std::string& name : own) {
        EXPECT_TRUE(fs::exists("folder/" + name)) << "removed through a link: " << name;
    }

    // An error code converts to false when it holds no error.
    EXPECT_FALSE(Bytestream::RemoveLeftTemporaryNamesIn("folder", isOwn, tell));
    // The counter was still 0 after the refused call, so this counts the three removals in the
    // real folder.
    EXPECT_EQ(told, own.size());
    for (const std::string& name : own) {
        EXPECT_FALSE(fs::exists("folder/" + name)) << name;
    }
    for (const std::string& name : others) {
        EXPECT_EQ(qztest::ReadFile("folder/" + name), "kept " + name);
    }
}

// One row of the table below: the step made to fail, the failure the caller must be told, and the
// exact steps that must have run.
struct StepFault {
    const char* name;
    qztest::RecordingFileLayer::Fault fault;
    Bytestream::ReplaceFailure failure;
    std::vector<std::string> steps;
};

// Without this, GoogleTest would print the parameter as raw bytes.
void PrintTo(const StepFault& fault, std::ostream* out) {
    *out << fault.name;
}

class ReplaceStepsTest : public testing::TestWithParam<StepFault> {};

// Forced to the disk before it takes the name, and the move forced too; a step that
// fails leaves the target as it was and no temporary file behind.
TEST_P(ReplaceStepsTest, EachStepInTurnAndAFailureLeavesTheTargetAsItWas) {
    qztest::TempDir dir;
    qztest::WriteFile(kTarget, kOldBytes);
    // The layer takes effect while it lives, so it has to be created before the replacement runs.
    qztest::RecordingFileLayer layer(GetParam().fault);
    const Bytestream::ReplaceResult result = Bytestream::ReplaceFile(kTarget, kNewBytes);
    EXPECT_EQ(result.failure, GetParam().failure);
    // Compares the whole sequence, so a missing, additional or reordered step fails the test, for
    // instance a replace that comes before the sync.
    EXPECT_EQ(layer.Steps(), GetParam().steps);
    const bool replaced = result.failure == Bytestream::ReplaceFailure::None;
    EXPECT_EQ(qztest::ReadFile(kTarget), replaced ? kNewBytes : kOldBytes);
    // A failed folder flush is reported apart from the failure, which stays None because the
    // target already has its new contents.
    EXPECT_EQ(static_cast<bool>(result.folderError), GetParam().fault == qztest::RecordingFileLayer::Fault::SyncFolder);
    EXPECT_FALSE(fs::exists(TemporaryName(kTarget, 1)));
}

using Fault = qztest::RecordingFileLayer::Fault;
using Failure = Bytestream::ReplaceFailure;
// The rows show how the cleanup depends on the step reached. A failed create has nothing to
// remove; a failed write skips the sync but still closes before it removes; a failed replace
// removes a file that is already closed. After a successful replace there is no remove step, as
// the temporary name no longer exists.
const StepFault kStepFaults[] = {
    { "None",
      Fault::None,
      Failure::None,
      { "create file1.json.tmp", "write file1.json.tmp", "sync file1.json.tmp", "close file1.json.tmp",
        "replace file1.json.tmp file1.json", "sync folder ." } },
    { "Create", Fault::Create, Failure::Open, { "create file1.json.tmp" } },
    { "Write",
      Fault::Write,
      Failure::Write,
      { "create file1.json.tmp", "write file1.json.tmp", "close file1.json.tmp", "remove file1.json.tmp" } },
    { "Sync",
      Fault::Sync,
      Failure::Write,
      { "create file1.json.tmp", "write file1.json.tmp", "sync file1.json.tmp", "close file1.json.tmp",
        "remove file1.json.tmp" } },
    { "Replace",
      Fault::Replace,
      Failure::Replace,
      { "create file1.json.tmp", "write file1.json.tmp", "sync file1.json.tmp", "close file1.json.tmp",
        "replace file1.json.tmp file1.json", "remove file1.json.tmp" } },
    // The new contents are in place: a folder that cannot be flushed is told, no failure.
    { "SyncFolder",
      Fault::SyncFolder,
      Failure::None,
      { "create file1.json.tmp", "write file1.json.tmp", "sync file1.json.tmp", "close file1.json.tmp",
        "replace file1.json.tmp file1.json", "sync folder ." } },
};

// The row's name becomes the suffix of the test name, so it may contain just letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Faults, ReplaceStepsTest, testing::ValuesIn(kStepFaults),
                         [](const testing::TestParamInfo<StepFault>& info) { return std::string(info.param.name); });

} // namespace

} // namespace temporary_file_test
