/*
 * Shows a file dialog by running a desktop dialog program and reading the path it prints.
 * FileDialog_ShowNative searches PATH, builds the arguments for the program it finds, starts it
 * with standard output on a pipe and blocks until it exits. A cancel, a failed start and empty
 * output all come back as nullopt, so a caller cannot tell them apart. The search result is not
 * kept, so FileDialog_HasNative and FileDialog_ShowNative each look through PATH again.
 */
#ifndef _WIN32
#include "Extractor/FileDialogPrograms.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const std::vector<std::string> kDialogPrograms = { "zenity", "kdialog" };

// The regular-file test is needed because directories usually pass the X_OK check as well.
// Symbolic links are followed, so a link to a program counts.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        // One read may return just part of the output, so the loop goes on until end of file (0).
        // A read interrupted by a signal is repeated; another error ends the loop with the text
        // gathered so far.
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return text;
        }
    }
}

std::string SearchPath() {
    const char* searchPath = std::getenv("PATH");
    return searchPath != nullptr ? searchPath : "";
}

} // namespace

std::vector<std::string> FileDialog_BuildArguments(const std::string& programPath, const FileDialogRequest& request) {
    if (std::filesystem::path(programPath).filename() == "kdialog") {
        std::string filterText;
        for (const FileDialogFilter& filter : request.filters) {
            // kdialog takes all filters as one argument, a line for each with the pattern first,
            // as in "*.z64|Q64 ROMs (.z64)". The zenity form further down has one option per
            // filter, with the label first.
            filterText += (filterText.empty() ? "" : "\n") + filter.pattern + "|" + filter.label;
        }
        std::vector<std::string> arguments = { programPath, "--title", request.title };
        if (request.saveMode) {
            // The filter text is positional and follows the start path, so a path must be given
            // even when no name is proposed.
            arguments.insert(arguments.end(), { "--getsavefilename", request.proposedName.empty() ? "." : request.proposedName });
        } else {
            arguments.insert(arguments.end(), { "--getopenfilename", "." });
        }
        if (!filterText.empty()) {
            arguments.push_back(filterText);
        }
        return arguments;
    }
    std::vector<std::string> arguments = { programPath, "--file-selection", "--title=" + request.title };
    if (request.saveMode) {
        arguments.push_back("--save");
        if (!request.proposedName.empty()) {
            arguments.push_back("--filename=" + request.proposedName);
        }
    }
    for (const FileDialogFilter& filter : request.filters) {
        arguments.push_back("--file-filter=" + filter.label + " | " + filter.pattern);
    }
    return arguments;
}

std::string FileDialog_FindProgram(const std::vector<std::string>& names, const std::string& searchPath) {
    // Names form the outer loop, so an earlier name in the last directory wins over a later name
    // in the first one.
    for (const std::string& name : names) {
        size_t start = 0;
        while (start <= searchPath.size()) {
            // After the last colon find returns npos, which min turns into the end of the string;
            // start then becomes size + 1 and ends the loop. "/a::/b" gives "/a", an empty part
            // and "/b".
            const size_t end = std::min(searchPath.find(':', start), searchPath.size());
            const std::string directory = searchPath.substr(start, end - start);
            if (!directory.empty()) {
                const std::string candidate = directory + "/" + name;
                if (IsExecutableFile(candidate)) {
                    return candidate;
                }
            }
            start = end + 1;
        }
    }
    return "";
}

std::optional<std::string> FileDialog_RunProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    int output[2];
    if (pipe(output) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order they are added, so the pipe's write end must
    // be copied to standard output before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    // The desktop toolkits chatter on standard error.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers refer to the strings in arguments, which must stay unchanged until the
        // spawn call returns.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its write end before reading, or ReadAll would never see end of
    // file.
    close(output[1]);
    // posix_spawn returns the error number itself, so strerror gets spawned and not errno.
    if (spawned != 0) {
        close(output[0]);
        SPDLOG_ERROR("[FileDialog] Could not start {}: {}", arguments[0], std::strerror(spawned));
        return std::nullopt;
    }
    // Output is drained before waiting; a child blocked on a full pipe would never exit if the
    // parent waited first.
    std::string text = ReadAll(output[0]);
    close(output[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text.empty() ? std::nullopt : std::optional(text);
}

std::string FileDialog_FindDialogProgram(const std::string& searchPath) {
    return FileDialog_FindProgram(kDialogPrograms, searchPath);
}

bool FileDialog_HasNative() {
    return !FileDialog_FindDialogProgram(SearchPath()).empty();
}

std::optional<std::string> FileDialog_ShowNative(const FileDialogRequest& request) {
    const std::string program = FileDialog_FindDialogProgram(SearchPath());
    return program.empty() ? std::nullopt : FileDialog_RunProgram(FileDialog_BuildArguments(program, request));
}
#endif
