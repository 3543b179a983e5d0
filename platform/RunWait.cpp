#include "platform/RunWait.h"

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// So many entries are no conversion's work files: the folder counts as full.
constexpr int MaxFolderEntries = 10000;

// The bytes of every file under Folder (sizes as the files claim them, so that a file
// with holes counts whole); links are not followed. Beyond MaxFolderEntries entries,
// more than any limit.
int64_t FolderBytes(const std::string& Folder) {
    std::error_code ec;
    int64_t sum = 0;
    int entries = 0;
    for (fs::recursive_directory_iterator it(Folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (++entries > MaxFolderEntries) return INT64_MAX;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) sum += int64_t(st.st_size);
    }
    return sum;
}

// The search path the started program gets, whatever the user's is.
constexpr const char* ChildSearchPath = "/usr/local/bin:/usr/bin:/bin";

// The absolute path of Program as the shell would find it on PATH; empty when none.
std::string FindProgram(const std::string& Program) {
    auto runnable = [](const std::string& P) {
        struct stat st {};
        return ::stat(P.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(P.c_str(), X_OK) == 0;
    };
    std::error_code ec;
    if (Program.find('/') != std::string::npos) return runnable(Program) ? fs::absolute(Program, ec).string() : "";
    const char* p = std::getenv("PATH");
    const std::string path = p ? p : "/usr/local/bin:/usr/bin:/bin";
    for (size_t a = 0; a <= path.size();) {
        size_t b = path.find(':', a);
        if (b == std::string::npos) b = path.size();
        const std::string dir = b > a ? path.substr(a, b - a) : ".";
        const std::string cand = dir + "/" + Program;
        if (runnable(cand)) return fs::absolute(cand, ec).string();
        a = b + 1;
    }
    return {};
}

void Pause() {
    const timespec t{0, 20 * 1000 * 1000};
    nanosleep(&t, nullptr);
}

// The program's side of the fork: only calls that are safe between fork and exec.
[[noreturn]] void Child(const char* Path, char* const* Argv, char* const* Envp, const char* Folder, const char* Messages,
                        const TRunBounds& B, int MaxFd) {
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    if (chdir(Folder) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = Messages ? open(Messages, O_WRONLY | O_CREAT | O_TRUNC, 0600) : open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
    for (int fd = 3; fd < MaxFd; ++fd) close(fd);
    const rlimit mem{rlim_t(B.MaxMemoryBytes), rlim_t(B.MaxMemoryBytes)};
    const rlimit size{rlim_t(B.MaxFolderBytes), rlim_t(B.MaxFolderBytes)};
    const rlimit core{0, 0};
    if (setrlimit(RLIMIT_AS, &mem) != 0 || setrlimit(RLIMIT_FSIZE, &size) != 0 || setrlimit(RLIMIT_CORE, &core) != 0)
        _exit(126);
    execve(Path, Argv, Envp);
    _exit(127);
}

// Ends the program's whole group, then the program itself should it not have made its
// group yet, and takes its exit.
void EndGroup(pid_t Pid) {
    kill(-Pid, SIGKILL);
    kill(Pid, SIGKILL);
    int status = 0;
    while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

TRunResult RunInFolder(const std::string& Program, const std::vector<std::string>& Args, const std::string& Folder,
                       const std::string& Messages, const TRunBounds& Bounds, const TRunGoing& Going) {
    const std::string path = FindProgram(Program);
    if (path.empty()) return TRunResult::NotFound;
    std::error_code ec;
    const std::string folder = fs::absolute(Folder, ec).string();
    if (ec) return TRunResult::Failed;
    // Everything the child needs is made before the fork: it may not allocate.
    std::vector<char*> argv{const_cast<char*>(Program.c_str())};
    for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // An environment of its own: the program finds its helpers in the system's folders,
    // its home and temporary folder are the private folder and numbers are written the C
    // way. Nothing of the user's environment reaches it, not even the search path, so a
    // file it runs cannot copy a variable into what it draws.
    std::vector<std::string> env;
    env.emplace_back("PATH=" + std::string(ChildSearchPath));
    for (const char* k : {"HOME=", "TMPDIR=", "TMP=", "TEMP="}) env.push_back(k + folder);
    env.emplace_back("LC_ALL=C");
    env.emplace_back("LANG=C");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string messages = Messages.empty() ? "" : folder + "/" + Messages;
    const long open = sysconf(_SC_OPEN_MAX);
    const int maxFd = open > 0 && open < 65536 ? int(open) : 65536;
    const pid_t pid = fork();
    if (pid < 0) return TRunResult::Failed;
    if (pid == 0)
        Child(path.c_str(), argv.data(), envp.data(), folder.c_str(), messages.empty() ? nullptr : messages.c_str(),
              Bounds, maxFd);
    // Also made here, so that a stop right after the start ends the whole group: the
    // child may not have run a single instruction yet.
    setpgid(pid, pid);
    for (int waited = 0;; waited += 20) {
        // Its end is looked at without taking it, so that its group can still be ended:
        // what it started must not go on writing.
        siginfo_t info{};
        const int w = waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (w == 0 && info.si_pid == pid) {
            EndGroup(pid);
            // A file stopped at the size limit fails the program that wrote it.
            if (FolderBytes(folder) >= Bounds.MaxFolderBytes ||
                (info.si_code != CLD_EXITED && info.si_status == SIGXFSZ))
                return TRunResult::TooBig;
            if (info.si_code != CLD_EXITED) return TRunResult::Failed;
            if (info.si_status == 127) return TRunResult::NotFound;
            return info.si_status == 0 ? TRunResult::Done : TRunResult::Failed;
        }
        if (w < 0 && errno != EINTR) {
            EndGroup(pid);
            return TRunResult::Failed;
        }
        TRunResult verdict;
        if (FolderBytes(folder) > Bounds.MaxFolderBytes) verdict = TRunResult::TooBig;
        else if (waited >= Bounds.TimeoutMs) verdict = TRunResult::TimedOut;
        else if (Going && !Going(waited)) verdict = TRunResult::Stopped;
        else {
            Pause();
            continue;
        }
        EndGroup(pid);
        return verdict;
    }
}

std::string MakeTempFolder(const std::string& Prefix) {
    std::error_code ec;
    std::string base = fs::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/" + Prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return fs::absolute(pattern, ec).string();
}

void RemoveTempFolder(const std::string& Folder) {
    if (Folder.empty()) return;
    std::error_code ec;
    fs::remove_all(Folder, ec);
}
