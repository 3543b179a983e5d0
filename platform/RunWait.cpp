#include "platform/RunWait.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

int64_t FileSize(const std::string& Path) {
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 ? int64_t(st.st_size) : 0;
}

void Pause() {
    const timespec t{0, 20 * 1000 * 1000};
    nanosleep(&t, nullptr);
}

}  // namespace

TRunResult RunAndWait(const std::string& Program, const std::vector<std::string>& Args, int TimeoutMs,
                      const std::string& OutFile, int64_t MaxBytes, const TRunGoing& Going) {
    std::vector<char*> argv{const_cast<char*>(Program.c_str())};
    for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t at;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&at);
    // A group of its own, so that the programs it starts end with it.
    posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&at, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, Program.c_str(), &fa, &at, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&at);
    if (rc != 0) return rc == ENOENT ? TRunResult::NotFound : TRunResult::Failed;
    TRunResult verdict = TRunResult::Failed;
    for (int waited = 0;; waited += 20) {
        int status = 0;
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return TRunResult::NotFound;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TRunResult::Done : TRunResult::Failed;
        }
        if (w < 0 && errno != EINTR) return TRunResult::Failed;
        if (!OutFile.empty() && FileSize(OutFile) > MaxBytes) verdict = TRunResult::TooBig;
        else if (waited >= TimeoutMs) verdict = TRunResult::TimedOut;
        else if (Going && !Going(waited)) verdict = TRunResult::Stopped;
        else {
            Pause();
            continue;
        }
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        return verdict;
    }
}

std::string MakeTempFolder(const std::string& Prefix) {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/" + Prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void RemoveTempFolder(const std::string& Folder) {
    if (Folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
}
