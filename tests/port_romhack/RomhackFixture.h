#pragma once
// A framework context whose archive manager serves an overlay archive the test
// writes and whose event system knows the port's events, with the romhack
// configuration, the shared hack hooks, the hack behaviours and the known-hack
// digests fresh.
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/KnownHacks.h"
#include "port/Romhack/Shared/HackListen.h"
#include "port/Romhack/Shared/ProximityDialogs.h"
#include "port/Romhack/Shared/StealthNoise.h"
#include "port/Romhack/Shared/Storybook.h"
#include "port/Romhack/Shared/ZorbleReward.h"
#include "port/Romhack/Specific/Blackbrine.h"
#include "port/Romhack/Specific/Brindlemoor.h"
#include "port/Romhack/Specific/Jelvitch.h"
#include "port/Romhack/Specific/Rimewhistle.h"
#include "HackBehaviourSeams.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/NullPortHooks.h"
#include "support/ZipFixture.h"

#include "factories/qz64/GameConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qztest {

// A digest of the given byte repeated: 40 lower-case hexadecimal characters.
inline std::string Digest(uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 20; i++) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

inline std::array<uint8_t, 20> DigestBytes(uint8_t byte) {
    std::array<uint8_t, 20> bytes;
    bytes.fill(byte);
    return bytes;
}

class RomhackTest : public ContextTest {
  protected:
    static constexpr int32_t kOneWorker = 100000;

    void SetUp() override {
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        RegisterPortEvents();
        Forget();
    }
    void TearDown() override {
        Forget();
        ForgetPortEvents();
    }

    // Mounts one archive holding the entries and, unless config is null, the
    // configuration's blob as "assets/aGameConfig", and loads the configuration as
    // start-up does.
    void Mount(const QZ64::GameConfigData* config, std::vector<ZipEntry> entries = {}) {
        if (config != nullptr) {
            const auto blob = QZ64::WriteGameConfig(*config);
            entries.push_back({ "assets/aGameConfig", std::string(blob.begin(), blob.end()) });
        }
        entries.push_back({ "assets/other", "other" });
        WriteZip("hack.v2k", entries);
        ASSERT_TRUE(mContext.Get()->InitResourceManager({ (mContext.Dir().Path() / "hack.v2k").string() }, {},
                                                        kOneWorker, true));
        LoadGameConfig();
    }

    void MountRaw(const std::string& bytes) {
        WriteZip("hack.v2k", { { "assets/aGameConfig", bytes } });
        ASSERT_TRUE(mContext.Get()->InitResourceManager({ (mContext.Dir().Path() / "hack.v2k").string() }, {},
                                                        kOneWorker, true));
    }

    // The messages that begin with "[GameConfig]", as "level|text" lines.
    std::vector<std::string> ConfigLines() const {
        std::vector<std::string> lines;
        for (const auto& message : log.Messages()) {
            if (message.text.rfind("[GameConfig]", 0) == 0) {
                lines.push_back(std::string(spdlog::level::to_string_view(message.level).data()) + "|" +
                                message.text);
            }
        }
        return lines;
    }

    LogCapture log;

  private:
    static void Forget() {
        GameConfig_Reset();
        HackShared_Reset();
        HackListen_ForgetAll();
        StealthNoise_Forget();
        ProximityDialogs_Forget();
        Storybook_Forget();
        ZorbleReward_Forget();
        Blackbrine_Forget();
        Brindlemoor_Forget();
        Rimewhistle_Forget();
        Jelvitch_Forget();
        Hack().Reset();
        for (const KnownHackEntry* row = KnownHacks; row->sha1 != nullptr; row++) {
            KnownHacks_SetDigest(row->name, "");
        }
    }
};

} // namespace qztest
