// Many co-op clients at once, each its own kelsto-headless process, in one room of our
// server: three teams on one map, 30 frames a second, every client sending its game's
// own player update to each player on the map every frame and streaming a further
// player update to the room 30 times a second. Every update carries its sender's sequence number and must reach every
// other client once and in order, nobody losing the connection. The figures (latency from the sender's game to the
// frame that dispatched the update, its p99 also to the server's reading it, its p50 and p99 to the receiver's receive
// thread, bytes a second per client and at the server) are printed and, with QZ_COOP_LOAD_REPORT naming a file,
// appended to it; they are never asserted. The default run is short, one client per team for 2 s; the full one sets
// QZ_COOP_LOAD_CLIENTS=2,8,16,50 and QZ_COOP_LOAD_SECONDS=60 (in an optimised build: sanitized clients fall behind the
// stream well before 16).
#include "HeadlessClient.h"
#include "support/KelstoTestServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace qztest {
namespace coop_load_test {

namespace {

constexpr int kTeams = 3;

std::vector<int> ClientCounts() {
    const char* text = std::getenv("QZ_COOP_LOAD_CLIENTS");
    std::vector<int> counts;
    std::stringstream list(text != nullptr ? text : "3");
    for (std::string item; std::getline(list, item, ',');) {
        const int count = std::atoi(item.c_str());
        if (count >= 2 && count <= 64) {
            counts.push_back(count);
        }
    }
    return counts;
}

double Seconds() {
    const char* text = std::getenv("QZ_COOP_LOAD_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 2.0;
    return seconds > 0.0 && seconds <= 600.0 ? seconds : 2.0;
}

// The number after "key=" in a report line, or -1.
double Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + key.size() + 2);
}

struct ClientReport {
    uint64_t sent = 0;
    double sentBytes = 0;
    double sendSeconds = 0;
    // Per sender id: updates received, and whether in order without duplicates.
    std::map<uint32_t, uint64_t> received;
    std::map<uint32_t, bool> clean;
    double p50 = 0;
    double p99 = 0;
    // The same to the receive thread's taking the update, before any frame.
    double receiptP50 = 0;
    double receiptP99 = 0;
    double receivedBytes = 0;
    double receiveSeconds = 0;
    bool complete = false;
};

ClientReport Read(HeadlessClient& client) {
    ClientReport report;
    // The latest report only: it begins with its "sent" line.
    const std::vector<std::string> lines = client.LinesStarting("[Load] ");
    size_t start = lines.size();
    while (start > 0 && lines[start - 1].rfind("[Load] sent=", 0) != 0) {
        start--;
    }
    if (start == 0) {
        return report;
    }
    const std::string& sent = lines[start - 1];
    report.sent = static_cast<uint64_t>(Field(sent, "sent"));
    report.sentBytes = Field(sent, "bytes");
    report.sendSeconds = Field(sent, "seconds");
    for (size_t i = start; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (line.rfind("[Load] from=", 0) == 0) {
            const uint32_t from = static_cast<uint32_t>(Field(line, "from"));
            report.received[from] = static_cast<uint64_t>(Field(line, "received"));
            report.clean[from] = line.find("order=ok duplicates=0") != std::string::npos;
        } else if (line.rfind("[Load] latency", 0) == 0) {
            report.p50 = Field(line, "p50");
            report.p99 = Field(line, "p99");
            report.receiptP50 = Field(line, "receiptP50");
            report.receiptP99 = Field(line, "receiptP99");
            report.receivedBytes = Field(line, "bytes");
            report.receiveSeconds = Field(line, "seconds");
            report.complete = true;
        }
    }
    return report;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

TEST(CoopLoadTest, ClientsOfThreeTeamsOnOneMapGetEveryUpdateOnceAndInOrder) {
    const double seconds = Seconds();
    for (const int count : ClientCounts()) {
        KelstoTestServer server;
        ASSERT_TRUE(server.Start());
        std::vector<std::unique_ptr<HeadlessClient>> clients;
        for (int n = 0; n < count; n++) {
            // One at a time, so that client n gets id n + 1.
            // The game's 30 frames a second; the packets' own lines would flood the output.
            const std::vector<std::string> options = { "--team",         "team" + std::to_string(n % kTeams),
                                                       "--frame-ms",     "33",
                                                       "--packet-lines", "0" };
            clients.push_back(
                std::make_unique<HeadlessClient>(server.Port(), "P" + std::to_string(n + 1), "load", options));
            ASSERT_TRUE(clients.back()->Started());
            ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVload") == static_cast<size_t>(n + 1); }));
        }
        const std::string last = "[Client] id=" + std::to_string(count) + " ";
        for (auto& client : clients) {
            ASSERT_TRUE(WaitWithin([&] { return client->LinesWith(last) >= 1; })) << client->Output();
        }

        const uint64_t readBefore = server.BytesRead();
        const uint64_t writtenBefore = server.BytesWritten();
        server.TakeArrivalDelays();
        const auto started = std::chrono::steady_clock::now();
        for (auto& client : clients) {
            client->Command("stream " + std::to_string(seconds));
        }
        // Every update sent has arrived everywhere once the reports add up, and every stream
        // is over once two fresh reports of each client in a row tell the same number sent
        // (a client that took its command late on a loaded machine streams on past the
        // test's own count of the seconds).
        std::vector<ClientReport> reports(clients.size());
        std::vector<size_t> reportsSeen(clients.size(), 0);
        std::vector<uint64_t> sentBefore(clients.size(), 0);
        const auto allArrived = [&] {
            for (auto& client : clients) {
                client->Command("report");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            bool streamsOver = true;
            for (size_t n = 0; n < clients.size(); n++) {
                reports[n] = Read(*clients[n]);
                const size_t seen = clients[n]->LinesStarting("[Load] sent=").size();
                streamsOver = streamsOver && seen > reportsSeen[n] && reports[n].sent == sentBefore[n];
                if (seen > reportsSeen[n]) {
                    reportsSeen[n] = seen;
                    sentBefore[n] = reports[n].sent;
                }
            }
            if (!streamsOver) {
                return false;
            }
            for (size_t n = 0; n < clients.size(); n++) {
                const double streamed =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                if (!reports[n].complete || reports[n].sent == 0 || streamed < seconds) {
                    return false;
                }
                for (size_t other = 0; other < clients.size(); other++) {
                    if (other != n && reports[other].received[static_cast<uint32_t>(n + 1)] < reports[n].sent) {
                        return false;
                    }
                }
            }
            return true;
        };
        // The streams' own seconds come on top of the hang guard.
        const auto streaming = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::duration<double>(seconds));
        ASSERT_TRUE(WaitWithin(allArrived, streaming + kHangGuard))
            << count << " clients\n"
            << [&] {
                   std::string text;
                   for (auto& client : clients) {
                       const std::vector<std::string> lines = client->LinesStarting("[Load] ");
                       for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); i++) {
                           text += lines[i] + "\n";
                       }
                       text += client->LinesWith("[Toast]") > 0
                                   ? "toasts: " + std::to_string(client->LinesWith("[Toast]")) + "\n"
                                   : "";
                   }
                   return text;
               }();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const uint64_t serverBytes = server.BytesRead() - readBefore + server.BytesWritten() - writtenBefore;
        std::vector<int64_t> arrivals = server.TakeArrivalDelays();
        std::sort(arrivals.begin(), arrivals.end());
        const double serverP99 = arrivals.empty() ? 0.0 : static_cast<double>(arrivals[arrivals.size() * 99 / 100]);

        std::vector<double> p50s;
        std::vector<double> p99s;
        std::vector<double> receiptP50s;
        std::vector<double> receiptP99s;
        std::vector<double> inRates;
        std::vector<double> outRates;
        for (size_t n = 0; n < clients.size(); n++) {
            const ClientReport& report = reports[n];
            EXPECT_EQ(report.received.count(static_cast<uint32_t>(n + 1)), 0u) << "no update comes back to its sender";
            for (size_t other = 0; other < clients.size(); other++) {
                if (other == n) {
                    continue;
                }
                const uint32_t from = static_cast<uint32_t>(other + 1);
                EXPECT_EQ(report.received.at(from), reports[other].sent) << "client " << n + 1 << " from " << from;
                EXPECT_TRUE(report.clean.at(from)) << "client " << n + 1 << " from " << from;
            }
            EXPECT_EQ(clients[n]->LinesWith("[Toast] Lost connection"), 0u) << clients[n]->Output();
            p50s.push_back(report.p50);
            p99s.push_back(report.p99);
            receiptP50s.push_back(report.receiptP50);
            receiptP99s.push_back(report.receiptP99);
            inRates.push_back(report.receiveSeconds > 0 ? report.receivedBytes / report.receiveSeconds : 0);
            outRates.push_back(report.sendSeconds > 0 ? report.sentBytes / report.sendSeconds : 0);
        }
        char figures[512];
        std::snprintf(figures, sizeof(figures),
                      "%d clients, %.0f s at 30 updates/s: latency p50 %.0f us (median of clients), p99 %.0f us "
                      "(worst client), p99 to the server %.0f us, to the receive thread p50 %.0f us (median of "
                      "clients) and p99 %.0f us "
                      "(worst client); "
                      "per client %.0f B/s out, %.0f B/s in; server %.0f B/s in and out",
                      count, seconds, Median(p50s), *std::max_element(p99s.begin(), p99s.end()), serverP99,
                      Median(receiptP50s), *std::max_element(receiptP99s.begin(), receiptP99s.end()), Median(outRates),
                      Median(inRates), serverBytes / wall);
        std::printf("[CoopLoad] %s\n", figures);
        if (const char* path = std::getenv("QZ_COOP_LOAD_REPORT")) {
            std::ofstream(path, std::ios::app) << figures << "\n";
        }
        for (auto& client : clients) {
            EXPECT_EQ(client->Quit(), 0);
        }
    }
}

} // namespace

}  // namespace coop_load_test
} // namespace qztest
