// The team save through our room server: the own state coming back, a team save of
// another game (one dialog per stored signature, synced packets blocked both ways), a
// file with progress the team save would overwrite (asked first; "Use Team Save" applies
// it and then the packets held meanwhile), an applied state (the save sections, the
// toast, the reload flag), a state that cannot be read whole (nothing applied), and the
// team's queue (only the types teammates queue, through the dispatcher's rules), and a
// randomizer file's checks and flag words.
#include "TeamFixture.h"
#include "core2/actor/abilityprogress.h"
#include "port/UI/QuorvaneModalWindow.h"

#include <cstring>

namespace qztest {
namespace team_save_test {

namespace {

class TeamSaveTest : public TeamTest {
  protected:
    void SetUp() override {
        TeamTest::SetUp();
        // A plain file of slot 0 is loaded.
        mGame.records[0] = &mRecord;
        Rando_SetCurrentSlot(0);
        mClient->PublishLocalGame();
        // The file just loaded has not met the team's save yet, as after a game start.
        mClient->isTeamSaveJoined.store(false);
        mPopupsBefore = QuorvaneModalWindow::GetPopups().size();
    }

    void TearDown() override {
        Rando_ClearRunState();
        mClient->isAwaitingTeamState.store(false);
        mClient->isTeamSaveMismatch.store(false);
        mClient->hasPendingTeamState = false;
        mClient->lastTeamSaveWarning.clear();
        std::memset(Section(ability_save_section_get).data(), 0, Section(ability_save_section_get).size());
        std::memset(Section(gamestate_level_scores_section).data(), 0, Section(gamestate_level_scores_section).size());
        QuorvaneModalWindow::ClearPopups();
        TeamTest::TearDown();
    }

    static std::span<uint8_t> Section(void (*section)(int32_t*, uint8_t**)) {
        int32_t size = 0;
        uint8_t* data = nullptr;
        section(&size, &data);
        return { data, static_cast<size_t>(size) };
    }

    // A team state whose progress flags hold the flags given alone.
    static json StateWithFlag(std::initializer_list<int32_t> flags) {
        std::vector<int> bytes(37, 0);
        for (const int32_t n : flags) {
            bytes[n / 8] |= 1 << (n % 8);
        }
        return { { "gameSig", TeamState_GetGameSignature() }, { "fileProgressFlags", bytes } };
    }
    static json StateWithFlag(int32_t n) { return StateWithFlag({ n }); }

    // The room server's own packet, without a sender (as its answer to a request for the
    // team state is) arrives and one frame dispatches it.
    void DeliverFromRoom(const json& packet) {
        mServer.SendRaw(packet.dump() + "\0"s);
        ASSERT_TRUE(WaitWithin([&] { return IsQueued(*mClient, packet); }));
        GameTurn();
    }

    // Whether the state's progress flags hold flag n.
    static bool HoldsFlag(const json& state, int32_t n) {
        const json& bytes = state.at("fileProgressFlags");
        return (bytes.at(n / 8).get<int>() >> (n % 8) & 1) != 0;
    }

    static json Team(json state) {
        return { { "type", "UPDATE_TEAM_STATE" }, { "state", std::move(state) }, { "queue", json::array() } };
    }

    std::vector<ModalPopup> NewPopups() const {
        const std::vector<ModalPopup> all = QuorvaneModalWindow::GetPopups();
        return { all.begin() + static_cast<std::ptrdiff_t>(std::min(mPopupsBefore, all.size())), all.end() };
    }

    // A randomizer file in play whose run holds the checks, none obtained yet.
    void PlayRandoFileWithChecks(std::initializer_list<int32_t> checks) {
        PlayRandoFile();
        for (const int32_t check : checks) {
            RandoCheckState state {};
            state.checkId = check;
            state.shuffled = true;
            Rando_RunState().push_back(state);
        }
        mClient->PublishLocalGame();
    }

    bool Obtained(int32_t check) const { return RandoRecord_GetCheck(mRecord, check).obtained; }

    size_t mPopupsBefore = 0;
};

TEST_F(TeamSaveTest, TheOwnStateComingBackOnlyClearsTheReloadFlag) {
    mClient->reloadAfterTeamState = true;
    json own = Team(StateWithFlag(41));
    own["clientId"] = mClient->clientId.load();
    Deliver(own);
    EXPECT_FALSE(flags_progress_get(41));
    EXPECT_FALSE(mClient->reloadAfterTeamState);
    EXPECT_EQ(Toasts("Save updated from team"), 1u) << "only the one of joining";
}

TEST_F(TeamSaveTest, AnAppliedStateTakesTheSectionsAndTellsThePlayer) {
    Deliver(Team(StateWithFlag(41)));
    EXPECT_TRUE(flags_progress_get(41));
    EXPECT_EQ(Toasts("Save updated from team"), 2u);
    // An empty state changes no save data and still tells the player.
    Deliver(Team(json::object()));
    EXPECT_TRUE(flags_progress_get(41));
    EXPECT_EQ(Toasts("Save updated from team"), 3u);
    // Stores travel with it (a trailing incomplete entry is ignored); a level nobody is
    // on is forgotten once the state is applied.
    Deliver(Team({ { "brokenObjects", { kMap, 611, 1, 2, 3, 54, 611, 1, 2, 3, 54 } } }));
    EXPECT_TRUE(BreakObject_IsBroken(kMap, 611, 1, 2, 3));
    EXPECT_FALSE(BreakObject_IsBroken(54, 611, 1, 2, 3));
}

TEST_F(TeamSaveTest, AStateThatCannotBeReadWholeChangesNothing) {
    const std::vector<std::pair<std::string, json>> bad = {
        { "huts", "x" },
        { "plinkets", { 1, 256 } },
        { "brokenObjects", { 1, 2.5 } },
        { "noteScores", { "1" } },
        { "randoChecks", { 0, 256 } },
        { "randoChecks", { 0, true } },
        { "randoFlags", { 0, 2.5 } },
        { "randoFlags", { 0, 4294967296 } },
        { "randoFlags", "x" },
    };
    for (const auto& [key, value] : bad) {
        SCOPED_TRACE(key);
        json state = StateWithFlag(41);
        state[key] = value;
        Deliver(Team(state));
        EXPECT_FALSE(flags_progress_get(41));
    }
    Deliver({ { "type", "UPDATE_TEAM_STATE" }, { "state", 5 } });
    EXPECT_EQ(Errors("[Kelsto] Exception while processing incoming packet"), bad.size() + 1);
    EXPECT_EQ(Toasts("Save updated from team"), 1u);
}

TEST_F(TeamSaveTest, AnotherGamesSaveOpensOneDialogPerSignatureAndBlocksSyncedPackets) {
    json state = StateWithFlag(41);
    state["gameSig"] = "Gloomvale";
    Deliver(Team(state));
    Deliver(Team(state));
    ASSERT_EQ(NewPopups().size(), 1u);
    EXPECT_EQ(NewPopups()[0].title, "Team State Mismatch");
    EXPECT_NE(NewPopups()[0].message.find("    Stored save:  Gloomvale\n"), std::string::npos);
    EXPECT_FALSE(flags_progress_get(41));
    EXPECT_TRUE(mClient->isTeamSaveMismatch.load());

    // Item and flag packets go neither way while it lasts.
    Deliver(Flag("SET_FLAG", 0, 42));
    EXPECT_FALSE(flags_progress_get(42));
    mClient->SendPacket_SetFlag(0, 42);
    EXPECT_EQ(SentOfType("SET_FLAG"), 0u);

    mClient->isTeamSaveMismatch.store(false);
    state["gameSig"] = "Duskmarch";
    Deliver(Team(state));
    EXPECT_EQ(NewPopups().size(), 2u);
}

TEST_F(TeamSaveTest, OnlyProgressTheStateWouldOverwriteCountsAsMissing) {
    struct Case {
        const char* name;
        void (*section)(int32_t*, uint8_t**);
        size_t index;
        uint8_t local;
        const char* key;
        bool missing;
    };
    const Case cases[] = {
        { "learned ability", ability_save_section_get, 0, 0x01, "abilities", true },
        { "used abilities only", ability_save_section_get, 5, 0x01, "abilities", false },
        { "progress flag", flags_progress_save_section, 3, 0x10, "fileProgressFlags", true },
        { "global flag", flags_global_save_section, 1, 0x02, "volatileFlags", true },
        { "piece", puzzlepiece_save_section, 2, 0x04, "plinkets", true },
        { "note score", gamestate_level_scores_section, 2, 9, "noteScores", true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::span<uint8_t> local = Section(row.section);
        ASSERT_GT(local.size(), row.index);
        const uint8_t before = local[row.index];
        local[row.index] = row.local;
        const json state = { { row.key, std::vector<int>(local.size(), 0) } };
        EXPECT_EQ(TeamState_LocalHasMissingProgress(state), row.missing);
        EXPECT_FALSE(TeamState_LocalHasMissingProgress(json::object())) << "absent members are not compared";
        local[row.index] = before;
    }
}

TEST_F(TeamSaveTest, AFileWithMoreProgressAsksAndUseTeamSaveAppliesThenTheHeldPackets) {
    flags_progress_write(12, 1, 0);
    Deliver(Team(StateWithFlag(41)));
    ASSERT_EQ(NewPopups().size(), 1u);
    EXPECT_EQ(NewPopups()[0].title, "Team Save Differs");
    EXPECT_EQ(NewPopups()[0].button1, "Use Team Save");
    EXPECT_TRUE(mClient->isAwaitingTeamState.load());
    EXPECT_FALSE(flags_progress_get(41));
    // What arrives meanwhile waits, in order.
    Deliver(Flag("SET_FLAG", 0, 50));
    EXPECT_FALSE(flags_progress_get(50));
    ASSERT_EQ(mClient->deferredPackets.size(), 1u);

    NewPopups()[0].button1Callback();
    GameTurn();
    EXPECT_TRUE(flags_progress_get(41));
    EXPECT_FALSE(flags_progress_get(12)) << "the team's flags replaced the file's";
    EXPECT_FALSE(mClient->isAwaitingTeamState.load());
    GameTurn();
    EXPECT_TRUE(flags_progress_get(50));
    EXPECT_TRUE(mClient->deferredPackets.empty());
}

// Once the file took the room's team state, the team's later states are merged into it
// (nothing of the file goes, nothing is asked): a teammate's save is taken so, and the
// room's answer to a rejoin that lacks some of the file's progress brings the merged
// file back to the room; one that holds all of it sends nothing.
TEST_F(TeamSaveTest, LaterTeamStatesMergeIntoTheFileAndARejoinTellsTheRoomWhatItLacks) {
    DeliverFromRoom(Team(StateWithFlag(41)));
    ASSERT_TRUE(mClient->isTeamSaveJoined.load());
    // Set while the connection was lost.
    flags_progress_write(12, 1, 0);
    std::span<uint8_t> notes = Section(gamestate_level_scores_section);
    notes[2] = 9;
    const size_t sent = SentOfType("UPDATE_TEAM_STATE");

    // The team's stores keep the file's entries too: the later egg toll's stage, an
    // object the file alone broke.
    EggToll_LoadFromVector({ kMap, 1, 3 });
    BreakObject_LoadFromVector({ kMap, 611, 1, 2, 3 });

    json mate = Team(StateWithFlag(42));
    mate["state"]["noteScores"] = { 0, 0, 5, 7 };
    mate["state"]["eggTolls"] = { kMap, 1, 2, kMap, 2, 1 };
    mate["state"]["brokenObjects"] = { kMap, 612, 4, 5, 6 };
    mate["clientId"] = kTeammate;
    Deliver(mate);
    EXPECT_TRUE(flags_progress_get(12) && flags_progress_get(41) && flags_progress_get(42));
    EXPECT_EQ(notes[2], 9) << "the higher score stays";
    EXPECT_EQ(notes[3], 7);
    EXPECT_EQ(EggToll_GetStage(kMap, 1), 3);
    EXPECT_EQ(EggToll_GetStage(kMap, 2), 1);
    EXPECT_TRUE(BreakObject_IsBroken(kMap, 611, 1, 2, 3) && BreakObject_IsBroken(kMap, 612, 4, 5, 6));
    EXPECT_EQ(SentOfType("UPDATE_TEAM_STATE"), sent) << "a teammate's save is not answered";

    DeliverFromRoom(Team(StateWithFlag(43)));
    EXPECT_TRUE(flags_progress_get(12) && flags_progress_get(43));
    ASSERT_EQ(SentOfType("UPDATE_TEAM_STATE"), sent + 1);
    const json back = ReceivedOfType("UPDATE_TEAM_STATE").back()["state"];
    for (const int32_t flag : { 12, 41, 42, 43 }) {
        EXPECT_TRUE(HoldsFlag(back, flag)) << flag;
    }
    EXPECT_EQ(back["noteScores"][2], 9);

    DeliverFromRoom(Team(StateWithFlag({ 12, 41, 42, 43 })));
    EXPECT_EQ(SentOfType("UPDATE_TEAM_STATE"), sent + 1);
    EXPECT_TRUE(NewPopups().empty());
    EXPECT_FALSE(mClient->isAwaitingTeamState.load());
}

// While the player is asked, newer team states take the place of the one asked about:
// one answer applies the newest, with the queue that came with the first.
TEST_F(TeamSaveTest, NewerTeamStatesReplaceTheOneThePlayerIsAskedAbout) {
    flags_progress_write(12, 1, 0);
    const size_t saves = Toasts("Save updated from team");
    json first = Team(StateWithFlag(41));
    first["queue"] = json::array({ Flag("SET_FLAG", 0, 50).dump() });
    Deliver(first);
    ASSERT_EQ(NewPopups().size(), 1u);
    for (const int32_t flag : { 42, 43, 44 }) {
        Deliver(Team(StateWithFlag(flag)));
    }
    EXPECT_EQ(NewPopups().size(), 1u) << "asked once";
    EXPECT_TRUE(mClient->deferredPackets.empty());
    EXPECT_FALSE(flags_progress_get(44)) << "nothing applied before the answer";

    NewPopups()[0].button1Callback();
    GameTurn();
    GameTurn();
    EXPECT_TRUE(flags_progress_get(44));
    EXPECT_FALSE(flags_progress_get(41));
    EXPECT_FALSE(flags_progress_get(12));
    EXPECT_TRUE(flags_progress_get(50)) << "the first one's queue was kept";
    EXPECT_EQ(Toasts("Save updated from team"), saves + 1);
    EXPECT_EQ(NewPopups().size(), 1u) << "the answer is not asked for again";
    EXPECT_FALSE(mClient->isAwaitingTeamState.load());
}

TEST_F(TeamSaveTest, TheQueueReplaysOnlyQueuedTypesThroughTheDispatcher) {
    const json queue = json::array({ Flag("SET_FLAG", 0, 41).dump(),
                                     json({ { "type", "DISABLE_KELSTO" } }).dump(),
                                     Flag("SET_FLAG", 0, 65535).dump() });
    Deliver({ { "type", "UPDATE_TEAM_STATE" }, { "queue", queue } });
    GameTurn();
    EXPECT_TRUE(flags_progress_get(41));
    EXPECT_TRUE(mClient->IsEnabled()) << "a type teammates never queue is dropped";
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "which the team does not share"), 1u);
    EXPECT_EQ(Toasts("Save updated from team"), 1u) << "a queue alone touches no save";
}

// A queue element that is no packet (no text, text that is no JSON, JSON nesting too
// deep) is skipped with one line for the queue; the state and every other element apply.
TEST_F(TeamSaveTest, ABadQueueEntrySpoilsNeitherTheStateNorTheOtherEntries) {
    const struct {
        const char* name;
        json bad;
        const char* reason;
    } rows[] = {
        { "no text", 7, "type must be string, but is number" },
        { "not JSON", "{", "parse error" },
        { "nesting too deep", "{\"x\":" + std::string(100, '['), "nests deeper than" },
    };
    int32_t flag = 90;
    for (const auto& row : rows) {
        mLog.Clear();
        // The file holds nothing the team state lacks, which would ask before applying it.
        flags_progress_clear_all();
        json packet = Team(StateWithFlag(96));
        packet["queue"] =
            json::array({ Flag("SET_FLAG", 0, flag).dump(), row.bad, Flag("SET_FLAG", 0, flag + 1).dump() });
        Deliver(packet);
        GameTurn();
        EXPECT_TRUE(flags_progress_get(96)) << row.name << ": the state applies";
        EXPECT_TRUE(flags_progress_get(flag)) << row.name << ": the entry before the bad one";
        EXPECT_TRUE(flags_progress_get(flag + 1)) << row.name << ": the entry after it";
        EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "Skipped 1 entries of the team's queue"), 1u) << row.name;
        EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, row.reason), 1u) << row.name;
        EXPECT_EQ(Errors(""), 0u) << row.name;
        flag += 2;
    }
}

// The puzzle packets the client sends for the team's queue come back from the room's
// queue into a file that lost them, through the replay.
TEST_F(TeamSaveTest, PuzzleStepsAndCountersComeBackFromTheTeamsQueue) {
    // Puzzle 3 is shared on every map of level 4, which holds map 16.
    mGame.map = 16;
    PuzzleStep_AddBits(3, 0b1000);
    PuzzleStep_AddToCounter(0, 5, 1);
    ASSERT_EQ(SentOfType("PUZZLE_STEP"), 1u);
    ASSERT_EQ(SentOfType("PUZZLE_COUNT"), 1u);
    MapLoadArgs load = { false, 16, 16, 0 };
    EventSystemCallEvent(PortEventIds::OnSaveLoad, &load, __FILE__, __LINE__, "TeamSaveTest");
    ASSERT_EQ(PuzzleStep_GetBitsForMap(16, 3), 0);
    ASSERT_EQ(PuzzleStep_GetCounter(0), 0);

    ASSERT_TRUE(mClient->SendPacket_RequestTeamState(true));
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return PuzzleStep_GetBitsForMap(16, 3) == 0b1000 && PuzzleStep_GetCounter(0) == 1;
    }));
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "a type teammates do not queue"), 0u);
}

TEST_F(TeamSaveTest, ARandomizerFileTakesTheTeamsChecksUpTo1207AndFlagWordsOneToFive) {
    PlayRandoFileWithChecks({ 5, 300, 1207 });
    std::vector<int> checks(1300, 1);
    std::fill(checks.begin() + 1, checks.begin() + 1207, 0);
    checks[5] = 1;
    json state = { { "randoChecks", checks }, { "randoFlags", { 9, 1, 0, 7, 0, 1, 5 } } };
    Deliver(Team(state));
    EXPECT_TRUE(Obtained(5));
    EXPECT_FALSE(Obtained(300));
    EXPECT_TRUE(Obtained(1207));
    EXPECT_EQ(Errors("[Kelsto] Exception while processing incoming packet"), 0u) << "what lies beyond is not read";
    const std::vector<int32_t> words = { 0, 1, 0, 7, 0, 1 };
    for (int32_t word = 0; word < kRandoFlagWordCount; word++) {
        EXPECT_EQ(RandoRecord_GetFlag(mRecord, word), words[word]) << word;
    }
    // A shorter array leaves the words beyond it.
    Deliver(Team({ { "randoFlags", { 0, 3 } } }));
    EXPECT_EQ(RandoRecord_GetFlag(mRecord, 1), 3);
    EXPECT_EQ(RandoRecord_GetFlag(mRecord, 3), 7);
    EXPECT_EQ(Toasts("Save updated from team"), 3u);
}

TEST_F(TeamSaveTest, AFileWithoutRandomizerTakesTheRestButNoChecksOrFlagWords) {
    PlayRandoFileWithChecks({ 1 });
    RandoRecord_SetFileType(mRecord, 0);
    mClient->PublishLocalGame();
    json state = StateWithFlag(41);
    state["randoChecks"] = { 0, 1, 1 };
    state["randoFlags"] = { 0, 1, 1 };
    Deliver(Team(state));
    EXPECT_TRUE(flags_progress_get(41));
    EXPECT_FALSE(Obtained(1));
    EXPECT_EQ(RandoRecord_GetFlag(mRecord, 1), 0);
}

TEST_F(TeamSaveTest, AFlagWordTheTeamLacksIsMissingProgressButACheckIsNot) {
    PlayRandoFileWithChecks({ 5 });
    RandoRecord_SetFlag(mRecord, 2, 1);
    RandoCheckState obtained = RandoRecord_GetCheck(mRecord, 5);
    obtained.obtained = true;
    RandoRecord_SetCheck(mRecord, 5, obtained);
    EXPECT_TRUE(TeamState_LocalHasMissingProgress({ { "randoFlags", { 0, 0, 0 } } }));
    EXPECT_FALSE(TeamState_LocalHasMissingProgress({ { "randoFlags", { 0, 0, 1 } } }));
    EXPECT_FALSE(TeamState_LocalHasMissingProgress({ { "randoFlags", { 0, 0 } } })) << "beyond the team's array";
    EXPECT_FALSE(TeamState_LocalHasMissingProgress({ { "randoChecks", std::vector<int>(1208, 0) } }))
        << "the team's checks only add to the file's";

    Deliver(Team({ { "randoFlags", { 0, 0, 0 } } }));
    ASSERT_EQ(NewPopups().size(), 1u);
    EXPECT_EQ(NewPopups()[0].title, "Team Save Differs");
    EXPECT_EQ(RandoRecord_GetFlag(mRecord, 2), 1);

    // A file without randomizer compares no flag words.
    mClient->isAwaitingTeamState.store(false);
    RandoRecord_SetFileType(mRecord, 0);
    EXPECT_FALSE(TeamState_LocalHasMissingProgress({ { "randoFlags", { 0, 0, 0 } } }));
}

// The team state the client sends is the one a teammate's client applies.
TEST_F(TeamSaveTest, TheSentRandomizerMembersComeBackIntoAnEmptiedFile) {
    mClient->SendPacket_UpdateTeamState();
    ASSERT_EQ(SentOfType("UPDATE_TEAM_STATE"), 1u);
    const json plain = ReceivedOfType("UPDATE_TEAM_STATE").back()["state"];
    EXPECT_FALSE(plain.contains("randoChecks"));
    EXPECT_FALSE(plain.contains("randoFlags"));

    PlayRandoFileWithChecks({ 5, 1207 });
    Kelsto_ApplyTeamCheck(1207);
    RandoRecord_SetFlag(mRecord, 3, 1);
    mClient->SendPacket_UpdateTeamState();
    ASSERT_EQ(SentOfType("UPDATE_TEAM_STATE"), 2u);
    json sent = ReceivedOfType("UPDATE_TEAM_STATE").back();
    const json& state = sent["state"];
    ASSERT_EQ(state["randoChecks"].size(), 1208u);
    EXPECT_EQ(state["randoChecks"][1207], 1);
    EXPECT_EQ(state["randoChecks"][5], 0);
    EXPECT_EQ(state["randoFlags"], json({ 0, 0, 0, 1, 0, 0 }));

    // The file forgets them, and the teammate's copy of the state brings them back.
    RandoCheckState check = RandoRecord_GetCheck(mRecord, 1207);
    check.obtained = false;
    RandoRecord_SetCheck(mRecord, 1207, check);
    Rando_RunState().back().obtained = false;
    RandoRecord_SetFlag(mRecord, 3, 0);
    sent["clientId"] = kTeammate;
    Deliver(sent);
    EXPECT_TRUE(Obtained(1207));
    EXPECT_FALSE(Obtained(5));
    EXPECT_EQ(RandoRecord_GetFlag(mRecord, 3), 1);
}

} // namespace

}  // namespace team_save_test
} // namespace qztest
