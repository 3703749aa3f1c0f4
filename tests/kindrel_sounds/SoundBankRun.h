#pragma once
// A driver run over the synthetic ROM holding the synthetic bank, described as the
// sound bank asset "sfx_bank" (sound effects from id 160, instrument 5 named "Flute").
#include "BankWriter.h"
#include "support/ExtractorRun.h"

namespace soundtest {

class SoundBankRunTest : public qztest::ExtractorRunTest {
  protected:
    static constexpr uint32_t kCtlOffset = 0x18000;
    static constexpr uint32_t kTblOffset = 0x19000;

    // The bank placed delta bytes from where its asset says it is.
    void Place(int32_t delta) {
        std::copy(bank.ctl.begin(), bank.ctl.end(), image.begin() + kCtlOffset + delta);
        std::copy(bank.tbl.begin(), bank.tbl.end(), image.begin() + kTblOffset + delta);
    }
    void Describe() {
        YAML::Node assets;
        assets[":config"]["instrument_names"][5] = "Flute";
        YAML::Node node = assets["sfx_bank"];
        node["type"] = "QZ64:SOUNDFONT";
        node["offset"] = kCtlOffset;
        node["size"] = bank.ctl.size();
        node["tbl_offset"] = kTblOffset;
        node["sfx_base"] = 160;
        WriteSources(assets);
    }

    SyntheticBank bank = MakeSyntheticBank();
};

} // namespace soundtest
