/*
 * Starts a program in a throwaway set of user folders and times it by the lines it writes to
 * standard error. The constructor makes the folders, the environment and the pipe, then spawns;
 * secondsUntilLine reads the pipe until a mark appears, and the destructor ends the process before
 * it deletes the folders. When a step of the start fails, mPid stays -1 and the other calls return
 * at once or have nothing to do.
 */
#include "bench/editor_bench/FreshLaunch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace kybench {

namespace {

constexpr size_t kKeptLines = 12;
// How long the program has to end after SIGTERM before SIGKILL.
constexpr auto kStopGrace = std::chrono::seconds(5);

const char* const kFolderVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                        "XDG_RUNTIME_DIR"};

bool isFolderVariable(const char* entry) {
    for (const char* name : kFolderVariables) {
        const size_t length = std::strlen(name);
        // The '=' check makes the whole name match: "HOME=/x" is a folder variable, "HOMEPAGE=1"
        // is not.
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') return true;
    }
    return false;
}

// This process's environment with the folders replaced by fresh ones under
// root.
std::vector<std::string> freshEnvironment(const std::string& root) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        // The old entries are left out so that no variable appears twice.
        if (!isFolderVariable(*entry)) entries.emplace_back(*entry);
    }
    for (const char* name : kFolderVariables) {
        const std::string folder = root + "/" + name;
        std::filesystem::create_directory(folder);
        entries.push_back(std::string(name) + "=" + folder);
    }
    // The runtime folder must be private to its user.
    chmod((root + "/XDG_RUNTIME_DIR").c_str(), 0700);
    return entries;
}

// The pointers lead into the strings themselves, which must stay alive and unchanged until the
// spawn; the closing null marks the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

FreshLaunch::FreshLaunch(const std::vector<std::string>& argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ky-fresh-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    mRoot = pattern;
    std::vector<std::string> environment = freshEnvironment(mRoot);
    std::vector<std::string> arguments = argv;
    std::vector<char*> environmentPointers = pointers(environment);
    std::vector<char*> argumentPointers = pointers(arguments);

    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the program; the copy made on descriptor 2 does
    // not inherit the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, (mRoot + "/HOME").c_str());
    mStart = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // posix_spawn does not search PATH, and the folder change comes first, so argv[0] should be an
    // absolute path.
    if (posix_spawn(&pid, argumentPointers[0], &actions, nullptr, argumentPointers.data(),
                    environmentPointers.data()) == 0) {
        mPid = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With this end still open here, read would never report the end of the pipe after the program
    // has gone.
    close(pipeEnds[1]);
    mErrorPipe = pipeEnds[0];
}

FreshLaunch::~FreshLaunch() {
    stop();
    if (mErrorPipe >= 0) close(mErrorPipe);
    if (!mRoot.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
}

// The deadline counts from the program's start, not from this call. Text after the last newline
// waits in mPending: "rea" in one read and "dy\n" in the next give the line "ready", timed at the
// second read.
double FreshLaunch::secondsUntilLine(const std::string& mark, double deadlineSeconds) {
    if (mPid <= 0) return -1.0;
    const auto deadline = mStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(deadlineSeconds));
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return -1.0;
        pollfd entry{mErrorPipe, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the deadline decides.
        if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t got = read(mErrorPipe, buffer, sizeof buffer);
        if (got <= 0) return -1.0;  // the program closed its standard error: it ended
        const auto now = std::chrono::steady_clock::now();
        mPending.append(buffer, static_cast<size_t>(got));
        size_t end;
        while ((end = mPending.find('\n')) != std::string::npos) {
            std::string line = mPending.substr(0, end);
            mPending.erase(0, end + 1);
            const bool found = line.find(mark) != std::string::npos;
            mLastLines.push_back(std::move(line));
            if (mLastLines.size() > kKeptLines) mLastLines.pop_front();
            if (found) return std::chrono::duration<double>(now - mStart).count();
        }
    }
}

std::string FreshLaunch::lastLines() const {
    std::string text;
    for (const std::string& line : mLastLines) text += line + "\n";
    return text;
}

void FreshLaunch::stop() {
    if (mPid <= 0) return;
    // Nobody reads standard error any more: a write there must not block it.
    if (mErrorPipe >= 0) close(mErrorPipe);
    // Keeps the destructor from closing the same descriptor number again.
    mErrorPipe = -1;
    kill(mPid, SIGTERM);
    const auto killAt = std::chrono::steady_clock::now() + kStopGrace;
    int status = 0;
    // Checks every 5 ms until the process is reaped. SIGKILL cannot be caught, so the wait after
    // it may block.
    while (waitpid(mPid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= killAt) {
            kill(mPid, SIGKILL);
            waitpid(mPid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A reaped process id can be reused by the system, so it must not be signalled again.
    mPid = -1;
}

}  // namespace kybench
