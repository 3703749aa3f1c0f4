/*
 * Drops paths on a FileDropMgr and checks which handlers are asked, what is recorded, logged and
 * shown to the user. The fixture installs a fake window with a test GUI in a context, takes the
 * manager from there and records handler calls as "name:path". SetDroppedFile stores the path and
 * offers it to the handlers in order of registration until one returns true. If none does, a
 * warning is logged and, where there is a window, a notification appears.
 */
#include "support/LogCapture.h"
#include "support/WindowFixtures.h"

#include "corran/window/FileDropMgr.h"

#include <gtest/gtest.h>

namespace file_drop_mgr_test {

namespace {

// The handlers capture the fixture and write to mCalls, so they may only run while it lives. The
// GUI is kept as a member so that tests can read the notifications shown through the window.
class FileDropMgrTest : public testing::Test {
  protected:
    FileDropMgrTest() : mGui(std::make_shared<qztest::TestGui>()) {
        mContext.Get()->InitWindow(std::make_shared<qztest::FakeWindow>(mGui, nullptr));
        mContext.Get()->InitFileDropMgr();
        mDrops = mContext.Get()->GetFileDropMgr();
    }

    // A handler that records what it was offered and answers `takes`.
    Corran::DropHandler Handler(const std::string& name, bool takes) {
        return [this, name, takes](const char* path) {
            mCalls.push_back(name + ":" + path);
            return takes;
        };
    }

    qztest::ContextScope mContext;
    std::shared_ptr<qztest::TestGui> mGui;
    std::shared_ptr<Corran::FileDropMgr> mDrops;
    std::vector<std::string> mCalls;
};

TEST_F(FileDropMgrTest, StartsEmpty) {
    ASSERT_NE(mDrops, nullptr);
    EXPECT_FALSE(mDrops->FileDropped());
    EXPECT_EQ(mDrops->GetDroppedFile(), "");
}

TEST_F(FileDropMgrTest, HandlersAreAskedInOrderUntilOneTakesTheFile) {
    mDrops->RegisterDropHandler(Handler("first", false));
    mDrops->RegisterDropHandler(Handler("second", true));
    mDrops->RegisterDropHandler(Handler("third", true));
    qztest::LogCapture log;

    mDrops->SetDroppedFile("/home/player/rom.z64");

    // "third" is missing because "second" answered true, which ends the round.
    EXPECT_EQ(mCalls, (std::vector<std::string> { "first:/home/player/rom.z64", "second:/home/player/rom.z64" }));
    EXPECT_TRUE(mDrops->FileDropped());
    EXPECT_EQ(mDrops->GetDroppedFile(), "/home/player/rom.z64");
    EXPECT_TRUE(mGui->overlay->notifications.empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "not handled"), 0u);
}

TEST_F(FileDropMgrTest, UnhandledDropWarnsAndNotifies) {
    mDrops->RegisterDropHandler(Handler("only", false));
    qztest::LogCapture log;

    mDrops->SetDroppedFile("save.bin");

    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Dropped file save.bin not handled by any registered."), 1u);
    // Asserted, not just expected, since the next lines index the first notification.
    ASSERT_EQ(mGui->overlay->notifications.size(), 1u);
    EXPECT_FLOAT_EQ(mGui->overlay->notifications[0].duration, 30.0f);
    EXPECT_EQ(mGui->overlay->notifications[0].text, "Unsupported file dropped, ignoring");
    // The path stays recorded.
    EXPECT_EQ(mDrops->GetDroppedFile(), "save.bin");
}

TEST_F(FileDropMgrTest, SecondDropOverwritesAndNamesBothPaths) {
    mDrops->RegisterDropHandler(Handler("h", true));
    qztest::LogCapture log;

    mDrops->SetDroppedFile("a.z64");
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Overwriting"), 0u);
    mDrops->SetDroppedFile("b.z64");

    // The first path stays recorded even though a handler took it, so the second drop counts as an
    // overwrite.
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Overwriting dropped file: a.z64 with b.z64"), 1u);
    EXPECT_EQ(mDrops->GetDroppedFile(), "b.z64");
    EXPECT_EQ(mCalls, (std::vector<std::string> { "h:a.z64", "h:b.z64" }));
}

TEST_F(FileDropMgrTest, CallHandlersOffersTheRecordedPathAgain) {
    mDrops->RegisterDropHandler(Handler("h", true));
    mDrops->SetDroppedFile("again.z64");
    mDrops->CallHandlers();
    // CallHandlers makes the second call from the stored path, with no new drop.
    EXPECT_EQ(mCalls, (std::vector<std::string> { "h:again.z64", "h:again.z64" }));
}

TEST_F(FileDropMgrTest, HandlerMayRegisterAnotherWhileRunning) {
    // Registers a handler from inside the round that is calling it, so the manager's list grows
    // while it is being walked.
    mDrops->RegisterDropHandler([this](const char*) {
        mDrops->RegisterDropHandler(Handler("late", true));
        return false;
    });
    mDrops->SetDroppedFile("x");
    EXPECT_TRUE(mCalls.empty());
    mDrops->SetDroppedFile("y");
    // A round covers the handlers that were there when it began. "late" misses "x" and gets "y";
    // the second "late" registered during "y" isn't asked, so there is one entry and not two.
    EXPECT_EQ(mCalls, (std::vector<std::string> { "late:y" }));
}

TEST_F(FileDropMgrTest, NullPathIsIgnored) {
    mDrops->RegisterDropHandler(Handler("h", true));
    // Null has to be caught before the handlers run: they append the path to a string, which needs
    // a valid C string.
    mDrops->SetDroppedFile(nullptr);
    EXPECT_FALSE(mDrops->FileDropped());
    EXPECT_TRUE(mCalls.empty());
}

TEST(FileDropMgrWithoutWindowTest, UnhandledDropWithoutWindowOnlyWarns) {
    // Built directly and outside the fixture, so there is no window to show a notification; the
    // warning is still logged.
    Corran::FileDropMgr drops;
    qztest::LogCapture log;
    drops.SetDroppedFile("lonely.txt");
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Dropped file lonely.txt not handled by any registered."), 1u);
}

} // namespace

}  // namespace file_drop_mgr_test
