// Decode and encode speed of the console codecs and the game's zip blocks, next to
// zlib at levels 1, 6 and 9, on the same inputs. Each run reports bytes per second of
// uncompressed data and the counter "ratio": compressed size / input size.
#include "codecs/Mio0.h"
#include "codecs/QzZip.h"
#include "codecs/Yay.h"
#include "codecs/Yaz0.h"
#include "kindrel_bytes/CodecInputs.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <zlib.h>

namespace {

using Bytes = std::vector<uint8_t>;

// 256 KiB is 262,144 bytes, small enough that the casts of sizes to uint32_t, uInt and uLong
// further down lose nothing.
constexpr size_t kInputSize = 256 * 1024;

struct Input {
    const char* name;
    Bytes bytes;
};

// Built on the first call and kept until the program ends. RegisterAll stores pointers into this
// vector for the encode runs, so it must stay static and unchanged once built.
const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = {
        { "text", qztest::TextLikeBytes(kInputSize) },
        { "zero", qztest::ZeroBytes(kInputSize) },
        { "random", qztest::RandomBytes(kInputSize) },
        { "texture", qztest::TextureLikeBytes(kInputSize) },
    };
    return inputs;
}

using Encoder = std::function<Bytes(const Bytes&)>;
using Decoder = std::function<size_t(const Bytes&)>; // returns the decoded size

// Takes ownership of a decoder's malloc'd buffer. A null buffer aborts the whole run, because a
// failed decode would otherwise be reported as a very fast one.
size_t FreeDecoded(uint8_t* decoded, uint32_t size) {
    if (decoded == nullptr) {
        std::abort();
    }
    std::free(decoded);
    return size;
}

// The sign of windowBits picks the wrapper: 15 writes a zlib header and checksum around the data,
// -15 writes bare deflate data, as the zip block needs.
Bytes Deflate(const Bytes& data, int level, int windowBits) {
    z_stream stream {};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream, as its answer depends on the settings. With that
    // much room a single Z_FINISH call can compress the whole input, so there is no loop.
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from the bound to the bytes really written, since the ratio is taken from
    // the block's size.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The game's zip block: magic, size, raw deflate at level 9.
Bytes QzZip(const Bytes& data) {
    // The four zeros hold the place of the big-endian size poked in at offset 2: for 262,144 bytes
    // they become 00 04 00 00. These six header bytes count towards the ratio.
    Bytes block = { 0x11, 0x72, 0, 0, 0, 0 };
    qztest::PokeBE32(block, 2, static_cast<uint32_t>(data.size()));
    const Bytes deflated = Deflate(data, 9, -15);
    block.insert(block.end(), deflated.begin(), deflated.end());
    return block;
}

// Expects the zlib wrapper, so it pairs with Deflate at windowBits 15 and cannot read the -15
// form. size must be the original length, as the output buffer is not grown.
size_t Inflate(const Bytes& compressed, size_t size) {
    Bytes out(size);
    uLongf outSize = static_cast<uLongf>(size);
    uncompress(out.data(), &outSize, compressed.data(), static_cast<uLong>(compressed.size()));
    return outSize;
}

// Each codec sets one of decode and decodeSized and leaves the other null: decode gets the block
// alone, decodeSized also gets the uncompressed size. A null encode means that no encode run is
// registered. The table below fills the fields by position, so their order matters.
struct Codec {
    std::string name;
    Encoder encode;
    Decoder decode; // given the encoded block and the input size
    std::function<size_t(const Bytes&, size_t)> decodeSized;
};

std::vector<Codec> Codecs() {
    // The encoders capture this helper by copy, because they are called long after this function
    // has returned.
    auto u32 = [](const Bytes& d) { return static_cast<uint32_t>(d.size()); };
    std::vector<Codec> codecs = {
        { "MIO0", [=](const Bytes& d) { return QZ64::Mio0Encode(d.data(), u32(d)); }, nullptr,
          [](const Bytes& b, size_t size) {
              // Allocated inside the timed call, so that MIO0 pays for its output buffer as the
              // decoders that return a fresh one do.
              Bytes out(size);
              return static_cast<size_t>(QZ64::Mio0Decode(b.data(), b.size(), out.data(), out.size(), nullptr));
          } },
        { "Yay0", [=](const Bytes& d) { return QZ64::Yay0Encode(d.data(), u32(d)); },
          [](const Bytes& b) {
              uint32_t size = 0;
              return FreeDecoded(QZ64::Yay0Decode(b.data(), b.size(), &size), size);
          },
          nullptr },
        { "Yay1", [=](const Bytes& d) { return QZ64::Yay1Encode(d.data(), u32(d)); },
          [](const Bytes& b) {
              uint32_t size = 0;
              return FreeDecoded(QZ64::Yay1Decode(b.data(), b.size(), &size), size);
          },
          nullptr },
        // No Yaz0 encoder ships; its blocks are re-laid Yay0 blocks and only decoding is timed.
        { "Yaz0", nullptr,
          [](const Bytes& b) {
              uint32_t size = 0;
              return FreeDecoded(QZ64::Yaz0Decode(b.data(), b.size(), &size), size);
          },
          nullptr },
        { "QZZIP", QzZip,
          [](const Bytes& b) {
              // Goes in holding the compressed length, whereas the Yay0, Yay1 and Yaz0 calls start
              // from zero.
              uint32_t size = static_cast<uint32_t>(b.size());
              return FreeDecoded(QZ64::qz_unzip(b.data(), &size), size);
          },
          nullptr },
    };
    for (const int level : { 1, 6, 9 }) {
        // level is captured by value, since the loop variable is gone by the time the encoder
        // runs.
        codecs.push_back({ "zlib-" + std::to_string(level), [level](const Bytes& d) { return Deflate(d, level, 15); },
                           nullptr, Inflate });
    }
    return codecs;
}

Bytes EncodedBlock(const Codec& codec, const Bytes& input) {
    // Yaz0 has a null encode, and calling an empty std::function throws, so this test must come
    // before the general case.
    if (codec.name == "Yaz0") {
        return qztest::Yaz0FromYay0(QZ64::Yay0Encode(input.data(), static_cast<uint32_t>(input.size())));
    }
    return codec.encode(input);
}

// Encodes every input once per codec, outside any timing, and registers the runs: 8 codecs by 4
// inputs give 32 decode runs, and the 7 codecs with an encoder add 28 encode runs.
void RegisterAll() {
    for (const Codec& codec : Codecs()) {
        for (const Input& input : Inputs()) {
            const Bytes block = EncodedBlock(codec, input.bytes);
            const double ratio = static_cast<double>(block.size()) / static_cast<double>(input.bytes.size());
            const size_t size = input.bytes.size();

            // The lambda owns copies of the codec and the block, because both loop variables are
            // destroyed before the benchmarks run.
            benchmark::RegisterBenchmark(("decode/" + codec.name + "/" + input.name).c_str(),
                                         [codec, block, ratio, size](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 const size_t decoded = codec.decode ? codec.decode(block)
                                                                                     : codec.decodeSized(block, size);
                                                 benchmark::DoNotOptimize(decoded);
                                             }
                                             // Counts uncompressed bytes, so codecs with different
                                             // ratios compare directly: 10 iterations count as
                                             // 2,621,440 bytes however small the block is.
                                             state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
                                             state.counters["ratio"] = ratio;
                                         });
            if (codec.encode) {
                // A pointer avoids another copy of the input per run, and it stays valid because
                // Inputs() returns a static vector.
                const Bytes* data = &input.bytes;
                benchmark::RegisterBenchmark(
                    ("encode/" + codec.name + "/" + input.name).c_str(), [codec, data, ratio](benchmark::State& state) {
                        for (auto _ : state) {
                            benchmark::DoNotOptimize(codec.encode(*data));
                        }
                        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data->size()));
                        state.counters["ratio"] = ratio;
                    });
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Registration has to come before RunSpecifiedBenchmarks, which only sees what is registered
    // by then; hence a written-out main here.
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program with status 1 before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
