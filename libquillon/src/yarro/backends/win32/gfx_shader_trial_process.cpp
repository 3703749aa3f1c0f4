// The trial process on Windows: CreateProcessW without a shell, the helper's path and
// the program's process id its whole command line, its standard streams named pipes
// whose program ends are read and written overlapped (so that every wait has a
// timeout), and those three handles alone inherited. It runs in a job object that
// kills it when the program's handle to the job closes (the program ending, however it
// ends) and ends it without a dialog on an unhandled exception.
#include "yarro/backends/gfx_shader_trial_process.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Yarro {

namespace {

// What is kept of the helper's standard error, and the pipes' buffers.
constexpr size_t kMaxChatter = 4096;
// 65536 bytes, also the most that Write hands to one WriteFile call.
constexpr DWORD kPipeBytes = 64 << 10;
// An exit code from this one up is the exception that ended the process.
constexpr DWORD kFirstExceptionCode = 0xC0000000;

// Sole owner of one kernel handle, with null as its single empty state. CreateNamedPipeW and
// CreateFileW report failure as INVALID_HANDLE_VALUE, CreateEventW and CreateJobObjectW as null;
// folding the first into the second lets one bool test cover them all.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : mHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() { Close(); }
    Handle(Handle&& other) noexcept : mHandle(std::exchange(other.mHandle, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        Close();
        mHandle = std::exchange(other.mHandle, nullptr);
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return mHandle; }
    explicit operator bool() const { return mHandle != nullptr; }
    void Close() {
        if (mHandle != nullptr) {
            CloseHandle(mHandle);
            mHandle = nullptr;
        }
    }

  private:
    HANDLE mHandle = nullptr;
};

// Falls back to the bare number, such as "error 1234", when the system has no text for the code.
std::string SystemMessage(DWORD code) {
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof(text), nullptr);
    return length > 0 ? std::string(text, length) : "error " + std::to_string(code);
}

// A pipe of the program's own: its end overlapped, the helper's end inheritable.
struct TrialPipe {
    Handle ours;
    Handle theirs;
};

// Creates the program's end as a named pipe, then opens the helper's end by that name. The
// direction flags are seen from the program: a pipe the helper writes is inbound here. On failure
// the end that was made is closed with the TrialPipe.
bool MakePipe(bool helperWrites, TrialPipe& pipe) {
    // The process id keeps names apart between processes, the counter between the pipes of this
    // one; being atomic, it hands out no number twice to concurrent starts.
    static std::atomic<uint32_t> serial { 0 };
    const std::wstring name = L"\\\\.\\pipe\\quillon-shader-trial-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(serial++);
    pipe.ours = Handle(CreateNamedPipeW(name.c_str(),
                                        (helperWrites ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND) |
                                            FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBytes,
                                        kPipeBytes, 0, nullptr));
    // TRUE makes the handle inheritable. The program's end was created without security attributes
    // and so is not.
    SECURITY_ATTRIBUTES inherited { sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE };
    pipe.theirs = Handle(CreateFileW(name.c_str(), helperWrites ? GENERIC_WRITE : GENERIC_READ, 0, &inherited,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return pipe.ours && pipe.theirs;
}

// One overlapped read kept going on a stream of the helper.
class StreamReader {
  public:
    // The event is manual-reset, so polling it in Read does not clear it; Begin resets it before
    // each read.
    explicit StreamReader(Handle pipe) : mPipe(std::move(pipe)), mEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        Begin();
    }
    ~StreamReader() { Stop(); }

    // The event to wait on, or null once the stream ended.
    HANDLE Event() const { return mPipe ? mEvent.Get() : nullptr; }
    // Appends what the finished read brought and starts the next.
    void Take(std::string& into, size_t most) {
        // The wait flag is FALSE because Read calls this once the event is signalled. A failed
        // result, as when the helper closed its end, stops the stream, and Event() is null from
        // then on.
        DWORD count = 0;
        if (!mPipe || !GetOverlappedResult(mPipe.Get(), &mOverlapped, &count, FALSE)) {
            Stop();
            return;
        }
        // Appends no more than fits below the limit: with 4000 bytes kept, a limit of 4096 and 200
        // read, 96 are appended and 104 dropped. The next read starts even at the limit, so a
        // talkative helper does not block on a full pipe.
        into.append(mBuffer.data(), std::min<size_t>(count, most - std::min(most, into.size())));
        Begin();
    }
    void Stop() {
        if (mPipe) {
            // Cancelling is only a request. The system may write into mBuffer and mOverlapped
            // until the read has finished, so the blocking GetOverlappedResult must come before
            // the pipe closes and the members go.
            CancelIoEx(mPipe.Get(), &mOverlapped);
            DWORD count = 0;
            GetOverlappedResult(mPipe.Get(), &mOverlapped, &count, TRUE);
            mPipe.Close();
        }
    }

  private:
    // A read that finishes at once signals the event just as a pending one does, so both reach
    // Take the same way. Any error but ERROR_IO_PENDING closes the pipe, which marks the stream as
    // ended.
    void Begin() {
        mOverlapped = {};
        mOverlapped.hEvent = mEvent.Get();
        ResetEvent(mEvent.Get());
        if (!ReadFile(mPipe.Get(), mBuffer.data(), static_cast<DWORD>(mBuffer.size()), nullptr, &mOverlapped) &&
            GetLastError() != ERROR_IO_PENDING) {
            mPipe.Close();
        }
    }

    Handle mPipe;
    Handle mEvent;
    // The system holds the addresses of this and of mBuffer while a read runs, so a StreamReader
    // must stay where it was built; its destructor and its Handle members leave it neither
    // copyable nor movable.
    OVERLAPPED mOverlapped {};
    std::array<char, 4096> mBuffer {};
};

class WindowsTrialProcess : public TrialProcess {
  public:
    WindowsTrialProcess(Handle process, Handle job, Handle input, Handle output, Handle error)
        : mProcess(std::move(process)), mJob(std::move(job)), mInput(std::move(input)), mOutput(std::move(output)),
          mError(std::move(error)) {}

    // Kill runs before the members are destroyed, while the process and job handles it needs are
    // still open.
    ~WindowsTrialProcess() override { Kill(); }

    // Returns how many bytes the pipe took, fewer than given when the time ran out, or nothing
    // when the pipe or the event failed. The timeout covers the whole call, not each piece.
    std::optional<size_t> Write(std::string_view bytes, std::chrono::milliseconds timeout) override {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        size_t taken = 0;
        while (taken < bytes.size()) {
            if (!mInput || !event) {
                return std::nullopt;
            }
            OVERLAPPED overlapped {};
            overlapped.hEvent = event.Get();
            // 150000 bytes, for example, go out as 65536, 65536 and 18928.
            const DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size() - taken, kPipeBytes));
            if (!WriteFile(mInput.Get(), bytes.data() + taken, size, nullptr, &overlapped) &&
                GetLastError() != ERROR_IO_PENDING) {
                return std::nullopt;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // A deadline already past must count as 0: a negative number cast to DWORD would be a
            // huge wait, and -1 would be INFINITE.
            const bool done = WaitForSingleObject(
                                  event.Get(), static_cast<DWORD>(std::max<int64_t>(0, left.count()))) == WAIT_OBJECT_0;
            if (!done) {
                // What the write took before it was cancelled counts.
                CancelIoEx(mInput.Get(), &overlapped);
            }
            DWORD written = 0;
            // Waits until the write is over, since the OVERLAPPED lives on this stack frame. After
            // a cancel a failed result is expected and not an error, hence the test of done.
            if (!GetOverlappedResult(mInput.Get(), &overlapped, &written, TRUE) && done) {
                return std::nullopt;
            }
            taken += written;
            if (!done) {
                break;
            }
        }
        return taken;
    }

    // The helper reads end of file once it has drained the pipe; a later Write of any bytes
    // returns nothing.
    void CloseInput() override { mInput.Close(); }

    // Waits until either stream has something, then takes at most one finished read from each, so
    // a long answer needs several calls. Returns at once, without using up the timeout, when both
    // streams have ended.
    void Read(std::chrono::milliseconds timeout, std::string& answers) override {
        std::vector<HANDLE> events;
        for (StreamReader* stream : { &mOutput, &mError }) {
            if (stream->Event() != nullptr) {
                events.push_back(stream->Event());
            }
        }
        if (events.empty()) {
            return;
        }
        WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE,
                               static_cast<DWORD>(std::max<int64_t>(0, timeout.count())));
        // The wait names just one signalled event even if both are, so each is polled on its own.
        if (mOutput.Event() != nullptr && WaitForSingleObject(mOutput.Event(), 0) == WAIT_OBJECT_0) {
            mOutput.Take(answers, SIZE_MAX);
        }
        if (mError.Event() != nullptr && WaitForSingleObject(mError.Event(), 0) == WAIT_OBJECT_0) {
            mError.Take(mChatter, kMaxChatter);
        }
    }

    const std::string& Chatter() const override { return mChatter; }

    std::chrono::milliseconds ProcessorTime() override {
        FILETIME created {};
        FILETIME exited {};
        FILETIME kernel {};
        FILETIME user {};
        // Processor time, kernel and user together, not time on the clock: a helper that sleeps
        // adds nothing. A failed query counts as 0.
        if (!GetProcessTimes(mProcess.Get(), &created, &exited, &kernel, &user)) {
            return std::chrono::milliseconds(0);
        }
        const auto ticks = [](const FILETIME& time) {
            return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
        };
        // FILETIME counts 100 ns.
        return std::chrono::milliseconds((ticks(kernel) + ticks(user)) / 10000);
    }

    // The end is recorded once and kept, so later calls give the same answer without asking the
    // system.
    std::optional<TrialProcessEnd> Ended() override {
        if (!mEnd.has_value() && WaitForSingleObject(mProcess.Get(), 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(mProcess.Get(), &code);
            // An access violation, 0xC0000005, counts as an exception; the code 1 that Kill sets
            // does not.
            mEnd = TrialProcessEnd { code >= kFirstExceptionCode, code };
        }
        return mEnd;
    }

    void Kill() override {
        if (mEnd.has_value()) {
            return;
        }
        // Ending the job takes any children of the helper in it along. If the helper had already
        // exited unnoticed, the wait returns at once and Ended records its own exit code.
        TerminateJobObject(mJob.Get(), 1);
        WaitForSingleObject(mProcess.Get(), INFINITE);
        Ended();
    }

    uint64_t Id() const override { return GetProcessId(mProcess.Get()); }

  private:
    Handle mProcess;
    Handle mJob;
    Handle mInput;
    StreamReader mOutput;
    StreamReader mError;
    std::string mChatter;
    std::optional<TrialProcessEnd> mEnd;
};

} // namespace

// Builds pipes, job and handle list, starts the helper suspended, puts it in the job and only then
// lets it run. Each failure sets error and returns null, with the Handles closing what was opened.
// On return the helper's pipe ends close here too; while the program held them, the streams would
// not end when the helper does.
std::unique_ptr<TrialProcess> StartTrialProcess(const std::filesystem::path& helper, std::string& error) {
    TrialPipe input;
    TrialPipe output;
    TrialPipe chatter;
    if (!MakePipe(false, input) || !MakePipe(true, output) || !MakePipe(true, chatter)) {
        error = "no pipe: " + SystemMessage(GetLastError());
        return nullptr;
    }
    Handle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (!job || !SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
        error = "no job object: " + SystemMessage(GetLastError());
        return nullptr;
    }

    // Only the three pipe ends reach the helper, whatever else the program holds.
    std::array<HANDLE, 3> inherited { input.theirs.Get(), output.theirs.Get(), chatter.theirs.Get() };
    SIZE_T listSize = 0;
    // This first call is meant to fail: it only reports the size the list needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<char> listBytes(listSize);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBytes.data());
    // The list keeps a pointer to the inherited array, not a copy, so the array must live until
    // the list is deleted.
    if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                   inherited.size() * sizeof(HANDLE), nullptr, nullptr)) {
        error = "no attribute list: " + SystemMessage(GetLastError());
        return nullptr;
    }
    STARTUPINFOEXW startup {};
    // The size of the extended structure, as EXTENDED_STARTUPINFO_PRESENT demands.
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.theirs.Get();
    startup.StartupInfo.hStdOutput = output.theirs.Get();
    startup.StartupInfo.hStdError = chatter.theirs.Get();
    startup.lpAttributeList = list;

    // A path of the program's own, quoted; Windows paths hold no quote.
    std::wstring command = L"\"" + helper.wstring() + L"\" " + std::to_wstring(GetCurrentProcessId());
    PROCESS_INFORMATION started {};
    // Suspended, so that no code of the helper runs outside the job. The command line is passed as
    // a writable buffer because CreateProcessW may change it, and inheritance must be TRUE for the
    // handle list to work.
    const BOOL created = CreateProcessW(helper.wstring().c_str(), command.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                        nullptr, &startup.StartupInfo, &started);
    // Read before the list is deleted, as a later call may overwrite the last error.
    const DWORD createError = GetLastError();
    DeleteProcThreadAttributeList(list);
    if (!created) {
        error = SystemMessage(createError);
        return nullptr;
    }
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    if (!AssignProcessToJobObject(job.Get(), process.Get())) {
        error = "the job object takes it not: " + SystemMessage(GetLastError());
        // Outside the job, the suspended helper would not die with the job handle, so it is ended
        // directly.
        TerminateProcess(process.Get(), 1);
        return nullptr;
    }
    ResumeThread(thread.Get());
    return std::make_unique<WindowsTrialProcess>(std::move(process), std::move(job), std::move(input.ours),
                                                 std::move(output.ours), std::move(chatter.ours));
}

} // namespace Yarro
