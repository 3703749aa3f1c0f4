#pragma once
// The process a shader trial runs in (gfx_shader_trials.h): the helper program started
// without a shell, its path and arguments the program's own (the helper's path and
// the program's process id), its standard streams pipes of the program's. It never
// outlives the program: it is killed when its object goes, and the system ends it
// when the program ends however it ends (on POSIX hosts the helper asks for that
// itself; on Windows a job object holds it). A crash of the helper leaves no core file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Yarro {

// How a trial process ended.
struct TrialProcessEnd {
    // Ended by a signal (POSIX) or an exception (Windows): code is its number.
    bool crashed = false;
    // The exit status, or the signal's or exception's number.
    uint32_t code = 0;
};

class TrialProcess {
  public:
    virtual ~TrialProcess() = default;

    // Writes what it takes of bytes to its standard input within timeout: how many bytes
    // it took; nothing once it reads no more (it ended).
    virtual std::optional<size_t> Write(std::string_view bytes, std::chrono::milliseconds timeout) = 0;
    // Closes its standard input: it reads the end of its requests.
    virtual void CloseInput() = 0;
    // Waits at most timeout for it to write; appends what its standard output brought to
    // answers, and keeps what its standard error brought, up to a few kilobytes.
    virtual void Read(std::chrono::milliseconds timeout, std::string& answers) = 0;
    // What its standard error brought, its first few kilobytes.
    virtual const std::string& Chatter() const = 0;
    // The processor time its threads have used.
    virtual std::chrono::milliseconds ProcessorTime() = 0;
    // How it ended; nothing while it runs. Once it answered, it is gone.
    virtual std::optional<TrialProcessEnd> Ended() = 0;
    // Ends it at once, and waits for the system to take it.
    virtual void Kill() = 0;
    // Its process id, for the log.
    virtual uint64_t Id() const = 0;
};

// Starts helper; null with error set when it cannot be started.
std::unique_ptr<TrialProcess> StartTrialProcess(const std::filesystem::path& helper, std::string& error);

} // namespace Yarro
