// Mapping ids and records read back from a configuration someone else wrote: ids
// that would reach into other records, and reloads that drop many records.
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "libquillon/qln/Controller.h"
#include "support/LogCapture.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace hostile_records_test {

namespace {

using namespace Corran;

// Writes id lists and records into the console variables, reloads a button or a whole controller
// from them, and checks the mappings, the remaining configuration, the log and the number of file
// writes. A button's ids share one comma-separated string, and an id becomes part of its record's
// dotted key, which is why its characters matter. Tests that count the writes of a reload save
// their setup first and create the counter afterwards, so that the setup is not counted.
constexpr const char* kIdsOfA = "gSettings.Controllers.Port1.Buttons.32768ButtonMappingIds";
// The id counts ports from zero and the list key above counts from one, so P0 and Port1 are the
// same port. 32768 is QLN::A in decimal and 45 is the key given to the mapping.
constexpr const char* kRecord = "gSettings.Controllers.ButtonMappings.P0-B32768-KB45";

// Counts the configuration files moved into place in a directory while it lives.
class ConfigWriteCounter {
  public:
    // The watch is on the directory because moving a new file into place would leave a watch on
    // the old file behind. IN_NONBLOCK lets Writes return when nothing is queued instead of
    // waiting.
    explicit ConfigWriteCounter(const std::filesystem::path& dir)
        : mFd(inotify_init1(IN_NONBLOCK)), mWatch(inotify_add_watch(mFd, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE)) {}
    // Closing the inotify descriptor releases its watch too, so mWatch needs no step of its own.
    ~ConfigWriteCounter() { close(mFd); }

    // Drains the event queue, so a second call would report only what happened since the first.
    size_t Writes() {
        size_t writes = 0;
        // The buffer is aligned for inotify_event because the loop reads event headers in place
        // through a cast pointer.
        alignas(inotify_event) char buffer[64 * 1024];
        // Once the queue is empty the non-blocking read returns -1, which ends the loop.
        for (ssize_t length; (length = read(mFd, buffer, sizeof(buffer))) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Matching the final name keeps a temporary file under another name out of the
                // count. The length is checked first because an event without a name has no bytes
                // to compare.
                if (event->len > 0 && std::strcmp(event->name, "quorvane.cfg.json") == 0) {
                    writes++;
                }
                // Events vary in size: len covers the name and its padding after the fixed header,
                // so both are needed to reach the next event.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return writes;
    }

  private:
    // Has to be declared before mWatch, because members are initialised in declaration order and
    // the watch is added to this descriptor.
    int mFd;
    int mWatch;
};

class HostileRecordsTest : public qztest::ControllerTest {};

TEST_F(HostileRecordsTest, IdWithADotDoesNotReachIntoAnotherRecord) {
    std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::A, 45)->SaveToConfig();
    // The dotted id would address keys below the Bitmask value of the real record. It stands first
    // so that the valid id shows loading goes on after a refusal, and the trailing comma must not
    // count as another mapping.
    CVars()->SetString(kIdsOfA, "P0-B32768-KB45.Bitmask,P0-B32768-KB45,");
    qztest::LogCapture log;
    ControllerButton button(0, QLN::A);
    button.ReloadAllMappingsFromConfig();
    // The fallback 0 would appear if refusing the bad id had removed the good record's bitmask.
    EXPECT_EQ(CVars()->GetInteger((std::string(kRecord) + ".Bitmask").c_str(), 0), QLN::A);
    EXPECT_NE(button.GetButtonMappingById("P0-B32768-KB45"), nullptr);
    EXPECT_EQ(button.GetAllButtonMappings().size(), 1u);
    EXPECT_TRUE(log.Contains("Ignoring controller mapping id \"P0-B32768-KB45.Bitmask\"")) << log.Text();
}

TEST_F(HostileRecordsTest, EveryFactoryRefusesIdsThatAreNotLettersDigitsAndDashes) {
    std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::A, 45)->SaveToConfig();
    // These are all permitted letters, so this id can be refused only for its length.
    const std::string longId(65, 'a');
    // c_str gives the braced list one element type, const char*, which the loop needs to deduce
    // it.
    for (const std::string id : { "", ".", "a.b", "P0/x", "P0~0", "P0 B", longId.c_str() }) {
        EXPECT_EQ(CreateButtonMappingFromConfig(0, id), nullptr) << id;
        EXPECT_EQ(CreateAxisDirectionMappingFromConfig(0, LEFT_STICK, id), nullptr) << id;
        EXPECT_EQ(CreateRumbleMappingFromConfig(0, id), nullptr) << id;
        EXPECT_EQ(CreateGyroMappingFromConfig(0, id), nullptr) << id;
        EXPECT_EQ(CreateLEDMappingFromConfig(0, id), nullptr) << id;
    }
    // After 7 ids through 5 factories, 35 refusals in all, the stored record is intact and its own
    // id still loads.
    EXPECT_TRUE(ConfigHas(std::string(kRecord) + ".Bitmask"));
    EXPECT_NE(CreateButtonMappingFromConfig(0, "P0-B32768-KB45"), nullptr);
}

TEST_F(HostileRecordsTest, ReloadThatDropsManyRecordsWritesTheConfigurationOnce) {
    std::string ids;
    // Records without a bitmask: each is dropped, and each drop changes the file.
    for (int i = 0; i < 200; i++) {
        const std::string id = "P0-B32768-KB" + std::to_string(1000 + i);
        ids += id + ",";
        CVars()->SetString(("gSettings.Controllers.ButtonMappings." + id + ".ButtonMappingClass").c_str(),
                           "KeyboardKeyToButtonMapping");
    }
    CVars()->SetString(kIdsOfA, ids.c_str());
    // Puts the 200 records on disk before the counter exists. The removals then have something to
    // change, and this write stays out of the count.
    CVars()->Save();
    const auto controller = std::make_shared<QLN::Controller>(0, std::vector<uint16_t> { QLN::A });
    ConfigWriteCounter counter(mContext.Dir().Path());
    controller->ReloadAllMappingsFromConfig();
    EXPECT_TRUE(controller->GetButton(QLN::A)->GetAllButtonMappings().empty());
    // The class name was all that was stored for this id, so its absence shows the record was
    // removed and not merely skipped.
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.ButtonMappings.P0-B32768-KB1000.ButtonMappingClass"));
    // All 200 removals share one save; saving after each of them would show here as a far higher
    // count.
    EXPECT_EQ(counter.Writes(), 1u);
}

TEST_F(HostileRecordsTest, IdsWithoutAMappingLeaveTheListAtTheFirstReload) {
    std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::A, 45)->SaveToConfig();
    std::string ids = "P0-B32768-KB45,";
    // Adds ids ending in KB2000 to KB3999, none of which has a stored record, behind the one id
    // that does.
    for (int i = 0; i < 2000; i++) {
        ids += "P0-B32768-KB" + std::to_string(2000 + i) + ",";
    }
    CVars()->SetString(kIdsOfA, ids.c_str());
    CVars()->Save();
    {
        // The enclosing block ends this capture before the second reload starts its own, which
        // must stay empty.
        qztest::LogCapture log;
        const auto controller = std::make_shared<QLN::Controller>(0, std::vector<uint16_t> { QLN::A });
        ConfigWriteCounter counter(mContext.Dir().Path());
        controller->ReloadAllMappingsFromConfig();
        EXPECT_EQ(controller->GetButton(QLN::A)->GetAllButtonMappings().size(), 1u);
        // The list is written back with the surviving id alone and keeps its closing comma, the
        // form it was read in.
        EXPECT_STREQ(CVars()->GetString(kIdsOfA, ""), "P0-B32768-KB45,");
        EXPECT_EQ(counter.Writes(), 1u);
        EXPECT_EQ(log.Count(spdlog::level::warn, "Removed 2000 controller mapping ids without a usable mapping from "
                                                 "gSettings.Controllers.Port1.Buttons.32768ButtonMappingIds"),
                  1u)
            << log.Text();
        // Records that are not stored at all have nothing to drop and add no line of their own.
        EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Dropping controller mapping record"), 0u);
    }
    // The next start finds nothing to remove and says nothing.
    mContext.Config()->Reload();
    // The variables are loaded after the configuration has been read again, so the second
    // controller works from what the first reload left on disk.
    CVars()->Load();
    qztest::LogCapture log;
    const auto controller = std::make_shared<QLN::Controller>(0, std::vector<uint16_t> { QLN::A });
    controller->ReloadAllMappingsFromConfig();
    EXPECT_EQ(controller->GetButton(QLN::A)->GetAllButtonMappings().size(), 1u);
    // Messages of any level count here, so even a harmless notice at a normal start would fail the
    // test.
    EXPECT_EQ(log.Messages().size(), 0u) << log.Text();
}

TEST_F(HostileRecordsTest, SavesOutsideABatchStillWrite) {
    ConfigWriteCounter counter(mContext.Dir().Path());
    std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::A, 45)->SaveToConfig();
    std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::A, 46)->SaveToConfig();
    // Saves made one by one are not held back. Grouping that stayed switched on after a reload
    // would show as fewer than two writes.
    EXPECT_EQ(counter.Writes(), 2u);
}

} // namespace

}  // namespace hostile_records_test
