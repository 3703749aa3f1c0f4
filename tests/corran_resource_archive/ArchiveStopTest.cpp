// Once the program is stopping, the archive manager opens no further archive: a
// start-up that mounts many ends at the next one.
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/StopRequest.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

namespace archive_stop_test {

namespace {

TEST(ArchiveStop, NoArchiveIsOpenedOnceTheProgramIsStopping) {
    qztest::TempDir dir;
    qztest::WriteZip("first.v2k", { { "a", "1" } });
    qztest::WriteZip("second.v2k", { { "b", "2" } });
    Corran::ArchiveManager manager;
    ASSERT_NE(manager.AddArchive("first.v2k"), nullptr);
    Corran::RequestStop();
    EXPECT_EQ(manager.AddArchive("second.v2k"), nullptr);
    Corran::ClearStopRequest();
    EXPECT_TRUE(manager.HasFile("a"));
    EXPECT_FALSE(manager.HasFile("b"));
    EXPECT_EQ(manager.GetArchives()->size(), 1u);
}

} // namespace

}  // namespace archive_stop_test
