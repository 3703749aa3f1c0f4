// Console bank files as the sound bank factory reads them from a ROM: the candidate
// test of the bank search, the walk, and the rebuild that verifies it.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/SoundfontCtl.h"
#include "factories/qz64/SoundfontFactory.h"
#include "factories/qz64/SoundfontRebuild.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QZ64::IsPlausibleBankFile(data, size);
    try {
        const QZ64::SoundfontData parsed = QZ64::ParseSoundfontCtl(data, size);
        QZ64::VerifySoundfont(parsed, 0);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
