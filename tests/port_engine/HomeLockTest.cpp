// The home's lock: one program per home, refused while another holds it, free again
// when the holder ends however it ends, and taken only on a regular file of the home.
#include "port/HomeLock.h"

#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace home_lock_test {

namespace {

namespace fs = std::filesystem;

// Whether a description of its own can lock the file now, as another program would.
bool OthersCanLock() {
    const int descriptor = ::open(kHomeLockFileName, O_RDWR);
    if (descriptor < 0) {
        return false;
    }
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    return locked;
}

class HomeLockTest : public testing::Test {
  protected:
    void TearDown() override { HomeLock_Release(); }

    qztest::TempDir mDir;
};

TEST_F(HomeLockTest, AFreeHomeIsHeldUntilLetGo) {
    std::string error;
    ASSERT_EQ(HomeLock_Take(error), HomeLockResult::Held) << error;
    EXPECT_TRUE(fs::is_regular_file(kHomeLockFileName));
    EXPECT_EQ(fs::file_size(kHomeLockFileName), 0u);
    EXPECT_FALSE(OthersCanLock());
    HomeLock_Release();
    EXPECT_TRUE(OthersCanLock());
}

// Another program holds the home; once it is killed (a crash: nothing of it runs to
// let the lock go) the home is free for the next start.
TEST_F(HomeLockTest, AHomeHeldByAnotherProgramIsInUseUntilThatProgramDies) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int descriptor = ::open(kHomeLockFileName, O_RDWR | O_CREAT, 0644);
        const char locked = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &locked, 1);
        ::pause();
        ::_exit(0);
    }
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');

    std::string error;
    EXPECT_EQ(HomeLock_Take(error), HomeLockResult::InUse);
    EXPECT_EQ(error, "another program holds quorvane.lock");

    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    error.clear();
    EXPECT_EQ(HomeLock_Take(error), HomeLockResult::Held) << error;
    ::close(ready[0]);
    ::close(ready[1]);
}

enum class Kind { Link, Folder, Pipe };

struct OddLockFile {
    const char* name;
    Kind kind;
    const char* error;
};

class OddLockFileTest : public HomeLockTest, public testing::WithParamInterface<OddLockFile> {};

// Nothing is locked, followed or waited on; the start goes on, unprotected, and says why.
TEST_P(OddLockFileTest, IsNotLocked) {
    const fs::path outside = mDir.Path() / "outside.txt";
    qztest::WriteFile(outside, "kept");
    switch (GetParam().kind) {
        case Kind::Link:
            fs::create_symlink(outside, kHomeLockFileName);
            break;
        case Kind::Folder:
            fs::create_directory(kHomeLockFileName);
            break;
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(kHomeLockFileName, 0600), 0);
            break;
    }
    std::string error;
    EXPECT_EQ(HomeLock_Take(error), HomeLockResult::Failed);
    EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
    EXPECT_EQ(qztest::ReadFile(outside), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddLockFileTest,
    testing::Values(OddLockFile { "Link", Kind::Link, "cannot open quorvane.lock: " },
                    OddLockFile { "Folder", Kind::Folder, "cannot open quorvane.lock: " },
                    OddLockFile { "Pipe", Kind::Pipe, "quorvane.lock is not a regular file" }),
    [](const testing::TestParamInfo<OddLockFile>& info) { return info.param.name; });

} // namespace

} // namespace home_lock_test
