// The bank descriptor's bytes for the entries that carry no record.
#include "BankWriter.h"
#include "factories/qz64/SoundfontBinaryExporter.h"
#include "factories/qz64/SoundfontCtl.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bank_descriptor_test {

namespace {

using namespace soundtest;

// Exports a parsed bank file and compares the descriptor's bytes with a hand-written list.
// Descriptor drops the first 64 bytes of the output, which must be at least that long, and returns
// the rest. The input comes from BankWriter by way of ParseSoundfontCtl, as in a real extraction.
Bytes Descriptor(const QZ64::SoundfontData& data) {
    QZ64::SoundfontBinaryExporter exporter;
    std::ostringstream out;
    std::string name = "sfx_bank";
    YAML::Node node;
    exporter.Export(out, std::make_shared<QZ64::SoundfontData>(data), name, node, &name);
    const std::string text = out.str();
    return Bytes(text.begin() + 64, text.end());
}

TEST(BankDescriptor, EmptyBanksInstrumentsAndSoundsKeepTheirPlaces) {
    BankWriter writer(2);
    const uint32_t table = writer.RawWaveTable(0, 9, 0, 0, 0, 0);
    const uint32_t sound = writer.Sound(0, 0, table, 0, 0, 0);
    // Twelve different parameter values make a swapped or dropped byte visible.
    const uint32_t instrument = writer.Instrument({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, -2, { 0, sound, sound });
    const uint32_t bank = writer.Bank(3, 9, 0x5622, { 0, instrument });
    const Bytes ctl = writer.Finish({ 0, bank });
    QZ64::SoundfontData data = QZ64::ParseSoundfontCtl(ctl.data(), ctl.size());
    // The parser leaves the sample area empty; 16 bytes cover the wave table's 9.
    data.tbl.assign(16, 0);

    const Bytes path = { 'm', 'u', 's', 'i', 'c', '/', 'p', 'r', 'o', 'g', 'r', 'a', 'm', '1', '_', '1' };
    // Numbers are little-endian here, unlike in the bank file: the rate 0x5622 becomes 22 56 and
    // the bend range -2 becomes FE FF. An empty sound is a path of length zero.
    Bytes expected = { 2,    0,    0,  0,                           // two banks
                       0,    0,    0,  0,  0,  0,    0,    0, 0, 0, // the empty one
                       0x22, 0x56, 0,  0,  3,  9,    2,    0, 0, 0, 0, 1, 1, 2, 3, 4,  5, 6, 7,
                       8,    9,    10, 11, 12, 0xFE, 0xFF, 3, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0 };
    expected.insert(expected.end(), path.begin(), path.end());
    expected.insert(expected.end(), { 16, 0, 0, 0 });
    // The instrument lists the same sound twice, so its path is written twice.
    expected.insert(expected.end(), path.begin(), path.end());
    EXPECT_EQ(Descriptor(data), expected);
}

} // namespace

}  // namespace bank_descriptor_test
