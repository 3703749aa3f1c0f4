// The co-op wire format: framing messages of 1 KB, 30 KB and 1 MB that arrive in reads
// of 512 bytes (bytes per second, which stays level as messages grow: the framer looks
// at each byte once), one player update encoded and parsed as the client does, and a
// message of the largest size parsed by the client and read by the test server's relay
// (which must outpace the client for the server's pacing of a burst to be tested).
#include "port/Network/MessageFraming.h"
#include "support/KelstoRelayHeader.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <string>

namespace {

// A JSON message of about size bytes, ended by its NUL.
std::string Message(size_t size) {
    std::string text = "{\"type\":\"SERVER_MESSAGE\",\"message\":\"";
    text.append(size > text.size() + 2 ? size - text.size() - 2 : 0, 'm');
    text += "\"}";
    text.push_back('\0');
    return text;
}

void BM_FramingIn512ByteReads(benchmark::State& state) {
    const std::string stream = Message(static_cast<size_t>(state.range(0)));
    constexpr size_t kRead = 512;
    std::string message;
    for (auto _ : state) {
        MessageFramer framer;
        const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
        for (size_t at = 0; at < stream.size(); at += kRead) {
            framer.Append(bytes + at, std::min(kRead, stream.size() - at));
            while (framer.Next(message)) {
                benchmark::DoNotOptimize(message.data());
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_FramingIn512ByteReads)->Arg(1024)->Arg(30 * 1024)->Arg(1024 * 1024);

// The keys and values of a player update as the client sends it every frame.
nlohmann::json PlayerUpdate() {
    return { { "type", "PLAYER_UPDATE" },
             { "clientId", 7 },
             { "targetClientId", 3 },
             { "map", 12 },
             { "exit", 1 },
             { "pos", { 1023.5, 87.25, -2210.0 } },
             { "rot", { 0.0, 0.0, 271.5 } },
             { "direction", 1 },
             { "updateType", 2 },
             { "velocity", { 12.5, 0.0, -301.25 } },
             { "velRanges", { 0.0, 80.0, 200.0, 500.0 } },
             { "scalable", true },
             { "durationScale", 1.0 },
             { "duration", 0.8 },
             { "durationRange", { 0.5, 1.2 } },
             { "subrange_end", 1.0 },
             { "ripsyLower", false },
             { "ripsyFeet", true },
             { "ripsyTurbos", false },
             { "ripsyUpper", false },
             { "ripsyBoots", false },
             { "tolvarLeftEye", 0.25 },
             { "tolvarRightEye", 0.25 },
             { "dorrelsBonus", 0 },
             { "carry", 0 } };
}

void BM_PlayerUpdateEncodeAndParse(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text = PlayerUpdate().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        nlohmann::json parsed = Message_Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_PlayerUpdateEncodeAndParse);

// A message of the largest size, its NUL left off.
std::string LargestMessage() {
    const std::string message = Message(kMaxMessageBytes + 1);
    return message.substr(0, message.size() - 1);
}

void BM_LargestMessageParsedByTheClient(benchmark::State& state) {
    const std::string text = LargestMessage();
    for (auto _ : state) {
        nlohmann::json parsed = Message_Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LargestMessageParsedByTheClient);

// A message of many empty objects in one array: the parse's time grows with their
// number, not with its square.
void BM_ManySmallObjectsParsedByTheClient(benchmark::State& state) {
    std::string text = R"({"type":"x","items":[)";
    for (int64_t i = 0; i < state.range(0); i++) {
        text += i == 0 ? "{}" : ",{}";
    }
    text += "]}";
    for (auto _ : state) {
        nlohmann::json parsed = Message_Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManySmallObjectsParsedByTheClient)->RangeMultiplier(4)->Range(1024, 65536)->Complexity();

void BM_LargestMessageReadByTheRelay(benchmark::State& state) {
    const std::string text = LargestMessage();
    for (auto _ : state) {
        auto header = qztest::KelstoRelayHeader_Read(text, kMaxMessageDepth);
        benchmark::DoNotOptimize(header);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LargestMessageReadByTheRelay);

} // namespace

BENCHMARK_MAIN();
