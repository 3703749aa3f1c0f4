// A randomizer file through the save manager: the writer names every check in the
// slot file's "rando" member, the reader brings back the same states, and a file
// whose states name what the tables lack is refused.
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Save/SaveManager.h"
#include "support/FakeGameServices.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/NullPortHooks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <memory>

namespace rando_save_file_test {

namespace {

using nlohmann::json;

constexpr int32_t kSlot = 0;
// A save event for slot 0 writes this path and a load event for slot 0 reads it, so a test can
// edit the file between the two.
constexpr const char* kSlotFile = "saves/file1.json";

// Each test starts from a zeroed record marked as a randomizer file. The game's record table and
// the randomizer's current slot both point at it, so run state, flags and saves all meet in
// mRecord. Commit and Load reach the save manager only through port events.
class RandoSaveFileTest : public qztest::NullPortHooksTest {
  protected:
    void SetUp() override {
        NullPortHooksTest::SetUp();
        SaveManager_Init();
        // The wipe has to come before the marker, file type and seed id, which live in the same
        // bytes and would be lost after it.
        std::memset(mRecord.get(), 0, sizeof(SaveBuffer));
        mRecord->game[0] = SAVEBUFFER_MARKER;
        RandoRecord_SetFileType(*mRecord, kRandoFileType);
        RandoRecord_SetSeedId(*mRecord, -123456789);
        Rando_ResetSlotRecord(mRecord.get());
        mGame.records[kRecordIndex] = mRecord.get();
        // This takes the index into the game's records, 3 here, and not the save slot 0 that the
        // events carry.
        Rando_SetCurrentSlot(kRecordIndex);
    }

    void TearDown() override {
        // The current slot and the run state are global and would outlast mRecord, so both are let
        // go before the next test.
        Rando_SetCurrentSlot(-1);
        Rando_ClearRunState();
        NullPortHooksTest::TearDown();
    }

    // The event returns nothing to the caller. What was written is checked by reading the slot
    // file or by loading it again.
    void Commit() {
        SaveFileSaveEvent event = {};
        event.record = mRecord.get();
        event.slot = kSlot;
        EventSystemCallEvent(PortEventIds::OnSaveFileSave, &event, "test", 1, "test:1");
    }

    // Returns the result the load handler left in the event: in these tests 0 for a file that was
    // accepted and 2 for one that was refused.
    int32_t Load(SaveBuffer* destination) {
        SaveFileLoadEvent event = {};
        event.slot = kSlot;
        event.data = destination;
        EventSystemCallEvent(PortEventIds::OnSaveFileLoad, &event, "test", 1, "test:1");
        return event.result;
    }

    static constexpr int32_t kRecordIndex = 3;
    qztest::FakeGameServices mGame;
    std::unique_ptr<SaveBuffer> mRecord = std::make_unique<SaveBuffer>();
};

// Builds a shuffled state in which check at gives the item that belongs to check source. The sub
// id comes from the source's table row, so it fits the item and not the place. Callers set
// obtained or skipped afterwards.
RandoCheckState Placed(RandoCheckId at, RandoItemId item, RandoCheckId source) {
    RandoCheckState state {};
    state.checkId = at;
    state.itemId = item;
    state.sourceCheckId = source;
    state.sourceSubId = Rando_GetCheck(source).subId;
    state.shuffled = true;
    return state;
}

TEST_F(RandoSaveFileTest, TheFileNamesEveryCheckAndReadsBackToTheSameStates) {
    RandoCheckState obtained = Placed(RC_ZM_PLINKET_WUBU, RI_MUSIC_NOTE, RC_JV_NOTE_TOP_OF_JORRUM_3);
    obtained.obtained = true;
    RandoCheckState skipped = Placed(RC_JV_NOTE_TOP_OF_JORRUM_3, RI_PLINKET, RC_ZM_PLINKET_WUBU);
    skipped.skipped = true;
    // The note and the plinket have changed places and the key lies at its own check. The list is
    // deliberately out of the order that the restore below gives back.
    Rando_RunState() = { skipped, obtained, Placed(RC_ZP_SNJ_ICE_KEY, RI_STOP_N_JUBB_KEY, RC_ZP_SNJ_ICE_KEY) };
    Rando_SetInfFlag(RANDO_INF_WATER_PYRAMID_DRAINED, 1);
    RandoRecord_SetOption(*mRecord, RO_SHUFFLE_MUSIC_NOTES, { "RO_SHUFFLE_MUSIC_NOTES", 1 });
    // The states were put into the run state alone, so both the file and mRecord, which is
    // compared below, must have received them by the time this returns.
    Commit();

    const json doc = json::parse(qztest::ReadFile(kSlotFile));
    const json& rando = doc["corran"]["rando"];
    // Equal size together with every table name being present means the file holds no check the
    // table lacks.
    ASSERT_EQ(rando["randoSaveCheck"].size(), static_cast<size_t>(kRandoCheckCount));
    for (const RandoCheck& check : Rando_CheckTable()) {
        EXPECT_TRUE(rando["randoSaveCheck"].contains(check.name)) << check.name;
    }
    // The fields are check, item, source, sub id, shuffled, obtained, skipped. Here check 680
    // holds item 10, the music note, and has been obtained.
    EXPECT_EQ(rando["randoSaveCheck"]["RC_ZM_PLINKET_WUBU"],
              json::parse("[680, 10, " + std::to_string(RC_JV_NOTE_TOP_OF_JORRUM_3) + ", 0, true, true, false]"));
    // A check outside the shuffle is still written, but with 0 as its check id and all three flags
    // false.
    EXPECT_EQ(rando["randoSaveCheck"]["RC_ZP_NOTE_FIRST_SLOPE_1"], json::parse("[0, 10, 423, 0, false, false, false]"));
    EXPECT_EQ(rando["randoSaveOption"]["RO_SHUFFLE_MUSIC_NOTES"], 1);
    // The one flag set above is the sixth entry, and the entries before it stay 0.
    EXPECT_EQ(rando["randoSaveFlag"], json::parse("[0, 0, 0, 0, 0, 1]"));
    EXPECT_EQ(rando["seedId"], -123456789);

    auto loaded = std::make_unique<SaveBuffer>();
    // With the destination zeroed, each value found in it after the load must have come from the
    // file.
    std::memset(loaded.get(), 0, sizeof(SaveBuffer));
    ASSERT_EQ(Load(loaded.get()), 0);
    EXPECT_EQ(RandoRecord_GetFileType(*loaded), kRandoFileType);
    EXPECT_EQ(RandoRecord_GetSeedId(*loaded), -123456789);
    EXPECT_EQ(RandoRecord_GetFlag(*loaded, RANDO_INF_WATER_PYRAMID_DRAINED), 1);
    // Every check is compared, those outside the shuffle included. The name field is left out of
    // the comparison.
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        const RandoCheckState written = RandoRecord_GetCheck(*mRecord, id);
        const RandoCheckState read = RandoRecord_GetCheck(*loaded, id);
        EXPECT_EQ(std::make_tuple(read.checkId, read.itemId, read.sourceCheckId, read.sourceSubId, read.shuffled,
                                  read.obtained, read.skipped),
                  std::make_tuple(written.checkId, written.itemId, written.sourceCheckId, written.sourceSubId,
                                  written.shuffled, written.obtained, written.skipped))
            << Rando_GetCheck(id).name;
    }
    // Options nobody set come back as well, with their table name and the value 0.
    for (const RandoOption& option : Rando_OptionTable()) {
        EXPECT_STREQ(RandoRecord_GetOption(*loaded, option.id).name, option.name);
        EXPECT_EQ(RandoRecord_GetOption(*loaded, option.id).value, option.id == RO_SHUFFLE_MUSIC_NOTES ? 1 : 0);
    }

    Rando_RestoreRunState(loaded.get());
    // The restore takes only shuffled checks from the record, so three states return and not one
    // for each table row.
    ASSERT_EQ(Rando_RunState().size(), 3u);
    EXPECT_EQ(Rando_RunState()[0].checkId, RC_JV_NOTE_TOP_OF_JORRUM_3);
    EXPECT_TRUE(Rando_RunState()[0].skipped);
    // The key was third in the list given to the save and is second here, so the order comes from
    // the record and not from that list.
    EXPECT_EQ(Rando_RunState()[1].checkId, RC_ZP_SNJ_ICE_KEY);
    EXPECT_EQ(Rando_RunState()[2].checkId, RC_ZM_PLINKET_WUBU);
    EXPECT_TRUE(Rando_RunState()[2].obtained);
}

// One damaged form of a single check: the state to write in its place, or null to erase the check,
// and the error line expected for it.
struct BrokenCheck {
    const char* state;
    const char* message;
};

TEST_F(RandoSaveFileTest, AFileWhoseStatesNameWhatTheTablesLackIsRefusedAndKeptAside) {
    // Each state breaks one field: check id 1208, check id -1, item 13, source check 5000. The
    // last case has no state at all.
    const BrokenCheck cases[] = {
        { "[1208, 2, 3, 0, true, false, false]", "names a check or item that does not exist" },
        { "[-1, 2, 3, 0, true, false, false]", "names a check or item that does not exist" },
        { "[3, 13, 3, 0, true, false, false]", "names a check or item that does not exist" },
        { "[3, 2, 5000, 0, true, false, false]", "names a check or item that does not exist" },
        { nullptr, "the randomizer's check RC_VQS_PLINKET_THORNIK is missing" },
    };
    Commit();
    // One good file serves as the base. Each pass edits its own copy, so faults do not add up.
    const json written = json::parse(qztest::ReadFile(kSlotFile));
    for (const BrokenCheck& broken : cases) {
        qztest::LogCapture log;
        json doc = written;
        json& checks = doc["corran"]["rando"]["randoSaveCheck"];
        if (broken.state != nullptr) {
            checks["RC_VQS_PLINKET_THORNIK"] = json::parse(broken.state);
        } else {
            checks.erase("RC_VQS_PLINKET_THORNIK");
        }
        // The previous pass ended in a refusal that took the slot file from its name, so the
        // folder is emptied and this case's file is the only one in it.
        std::filesystem::remove_all("saves");
        std::filesystem::create_directories("saves");
        qztest::WriteFile(kSlotFile, doc.dump());

        SaveBuffer destination = {};
        EXPECT_EQ(Load(&destination), 2) << broken.message;
        // A refused file no longer stands under the slot's name.
        EXPECT_FALSE(std::filesystem::exists(kSlotFile)) << broken.message;
        EXPECT_EQ(log.CountContaining(spdlog::level::err, broken.message), 1u) << log.Text();
    }
}

// The token bits of a record, by token number (the record keeps token n at bit n % 8 of
// byte (n - 1) / 8 from offset 18).
constexpr int32_t kTokenBits = 18;

// The byte is picked by n - 1 but the bit by n, so token 8 is bit 0 of the first byte and token 1
// is bit 1. Token 61 is byte 7, bit 5. Numbers start at 1.
bool TokenTaken(const SaveBuffer& record, int32_t n) {
    return (reinterpret_cast<const uint8_t*>(&record)[kTokenBits + (n - 1) / 8] >> (n % 8) & 1) != 0;
}

// Only sets the bit and leaves the other tokens in that byte as they were. Token 116 is byte 14,
// mask 0x10.
void TakeToken(SaveBuffer& record, int32_t n) {
    reinterpret_cast<uint8_t*>(&record)[kTokenBits + (n - 1) / 8] |= static_cast<uint8_t>(1u << (n % 8));
}

struct SharedNumberCase {
    const char* world;
    // The number the game gives the token at the renumbered place and its own.
    int32_t shared;
    int32_t own;
};

// A randomizer file saved while the twice-numbered tokens shared their numbers, its token
// taken at the renumbered place (Klonko's, or the spring wood's by the frog) under the
// shared number: the file loads with that token taken under its own number and the
// other token of the shared number still there to take once; saved again, it keeps both.
TEST_F(RandoSaveFileTest, AFileFromBeforeTheTokensHadTheirOwnNumbersReadsTheSharedBitForTheTokenTaken) {
    for (const SharedNumberCase& c : { SharedNumberCase { "ZWM", 61, 116 }, SharedNumberCase { "ZZW", 94, 93 } }) {
        SCOPED_TRACE(c.world);
        // Sixteen bytes cover tokens 1 to 128, which includes 116. The second pass needs this,
        // since the first one ends by copying a loaded record with token 116 into mRecord.
        std::memset(reinterpret_cast<uint8_t*>(mRecord.get()) + kTokenBits, 0, 16);
        TakeToken(*mRecord, c.shared);
        Commit();
        json doc = json::parse(qztest::ReadFile(kSlotFile));
        // The save just made carries this mark. Taking it out, along with the world's member
        // below, gives the file its earlier form, and the assertion makes sure there was a mark to
        // take.
        ASSERT_TRUE(doc["corran"]["rando"].erase("ownTokenNumbers")) << "the file says nothing of its tokens";
        doc["worlds"]["ZWM"].erase("zorbleTokensOwnNumbers");
        qztest::WriteFile(kSlotFile, doc.dump());

        auto loaded = std::make_unique<SaveBuffer>();
        std::memset(loaded.get(), 0, sizeof(SaveBuffer));
        qztest::LogCapture log;
        ASSERT_EQ(Load(loaded.get()), 0);
        EXPECT_TRUE(TokenTaken(*loaded, c.own)) << "the token taken stands again";
        EXPECT_FALSE(TokenTaken(*loaded, c.shared)) << "the other token never comes";
        // The move from the shared to the own number is logged once, naming the bit it read, such
        // as "its bit 61" in the first pass.
        EXPECT_EQ(log.CountContaining(spdlog::level::info, "its bit " + std::to_string(c.shared)), 1u) << log.Text();

        // The corrected record becomes the one the game saves. That file carries the mark again,
        // so the second load must leave the bits where they are.
        std::memcpy(mRecord.get(), loaded.get(), sizeof(SaveBuffer));
        Commit();
        std::memset(loaded.get(), 0, sizeof(SaveBuffer));
        ASSERT_EQ(Load(loaded.get()), 0);
        EXPECT_TRUE(TokenTaken(*loaded, c.own));
        EXPECT_FALSE(TokenTaken(*loaded, c.shared));
    }
}

// A file written now keeps each token under its own number: the other token taken under
// the shared number stays that token's, and Klonko's own number outside the mansion's
// range of tokens is kept too.
TEST_F(RandoSaveFileTest, AFileOfOwnTokenNumbersKeepsEachTokensBit) {
    // These are the two numbers that were once shared. Here they are taken as own numbers, so
    // neither may turn into 116 or 93 on loading.
    TakeToken(*mRecord, 61);
    TakeToken(*mRecord, 94);
    Commit();
    const json doc = json::parse(qztest::ReadFile(kSlotFile));
    EXPECT_EQ(doc["corran"]["rando"]["ownTokenNumbers"], true);
    // Token 116 has an entry of its own under the world, 0 while it is not taken.
    EXPECT_EQ(doc["worlds"]["ZWM"]["zorbleTokensOwnNumbers"], json::parse(R"({"116": 0})"));

    auto loaded = std::make_unique<SaveBuffer>();
    std::memset(loaded.get(), 0, sizeof(SaveBuffer));
    ASSERT_EQ(Load(loaded.get()), 0);
    EXPECT_TRUE(TokenTaken(*loaded, 61));
    EXPECT_TRUE(TokenTaken(*loaded, 94));
    EXPECT_FALSE(TokenTaken(*loaded, 116));
    EXPECT_FALSE(TokenTaken(*loaded, 93));

    // Added on top of 61, so the reload has to bring back both the separately kept token and an
    // ordinary one.
    TakeToken(*mRecord, 116);
    Commit();
    std::memset(loaded.get(), 0, sizeof(SaveBuffer));
    ASSERT_EQ(Load(loaded.get()), 0);
    EXPECT_TRUE(TokenTaken(*loaded, 116)) << "Klonko's token stands again after a reload";
    EXPECT_TRUE(TokenTaken(*loaded, 61));
}

} // namespace

}  // namespace rando_save_file_test
