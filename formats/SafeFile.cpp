#include "formats/SafeFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Files.h"

std::function<int64_t(const std::string&)> SafeFileDiskFree;

namespace {

TTempFile Temp;
// The free space at the target, asked before the temporary file took any of it.
int64_t FreeAtTarget = -1;

// The target's folder, or its nearest existing parent: a missing folder is a failure
// to write, not a full disk.
std::string TargetFolder(const std::string& Target) {
    std::string folder = Target;
    for (;;) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) return ".";
        if (slash == 0) return "/";
        folder.resize(slash);
        if (DirectoryExists(folder)) return folder;
    }
}

}  // namespace

void ResetSafeFile() {
    SafeFileDiskFree = nullptr;
    DiscardTemp(Temp);
}

std::string TempFilePath() { return Temp.Path; }

int64_t DiskFreeFor(const std::string& Target) {
    const std::string folder = TargetFolder(Target);
    return SafeFileDiskFree ? SafeFileDiskFree(folder) : DiskFree(folder);
}

bool OpenTempFor(const std::string& Target, TTempFile& T) {
    const size_t slash = Target.find_last_of('/');
    if (slash != std::string::npos) RemoveStaleTempFiles(slash == 0 ? "/" : Target.substr(0, slash), Target.substr(slash + 1));
    return OpenTempFile(Target, T);
}

bool BeginTempFile(const std::string& Target) {
    DiscardTemp(Temp);
    const std::string target = WriteTargetOf(Target);
    FreeAtTarget = DiskFreeFor(target);
    return OpenTempFor(target, Temp);
}

bool AppendTempBytes(std::string_view Bytes) { return AppendTemp(Temp, Bytes); }

bool SyncTempFile() { return SyncTemp(Temp); }

bool AppendTempLines(const std::vector<std::string>& Lines) { return AppendTemp(Temp, JoinTextLines(Lines)); }

void DeleteTempFile() { DiscardTemp(Temp); }

bool CommitTempFile(const std::string& Target, const std::string& DiskFullLog, const std::string& CopyFailLog,
                    const std::string& EndLog, TWriteResult& R) {
    // Sections appended by name count as much as those written here.
    struct stat st;
    const int64_t size = Temp.Fd >= 0 && ::fstat(Temp.Fd, &st) == 0 ? int64_t(st.st_size) : -1;
    if (size < 0) {
        // No temporary file, or it cannot be asked: nothing to put in place.
        DiscardTemp(Temp);
        if (!CopyFailLog.empty()) WriteLog(CopyFailLog);
        R.Problem(FileNotWrittenText(Target));
        return false;
    }
    if (FreeAtTarget < 0 || FreeAtTarget < size) {
        DiscardTemp(Temp);
        if (!DiskFullLog.empty()) WriteLog(DiskFullLog);
        R.Problem(Msg[24]);
        if (!EndLog.empty()) WriteLog(EndLog);
        return false;
    }
    if (!CommitTemp(Temp, Target)) {
        if (!CopyFailLog.empty()) WriteLog(CopyFailLog);
        R.Problem(FileNotWrittenText(Target));
        return false;
    }
    if (!EndLog.empty()) WriteLog(EndLog);
    R.Written = true;
    return true;
}

bool CopyFileSafe(const std::string& From, const std::string& To) {
    std::FILE* in = std::fopen(From.c_str(), "rb");
    if (!in) {
        NoteWriteErrno(errno);
        return false;
    }
    const std::string target = WriteTargetOf(To);
    TTempFile copy;
    bool ok = OpenTempFor(target, copy);
    // In pieces: a job may be larger than the memory spared for one read.
    std::vector<char> buf(size_t(1) << 20);
    while (ok) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), in);
        if (n) ok = AppendTemp(copy, std::string_view(buf.data(), n));
        if (n < buf.size()) {
            if (std::ferror(in)) {
                NoteWriteErrno(EIO);
                ok = false;
            }
            break;
        }
    }
    std::fclose(in);
    if (!ok) {
        DiscardTemp(copy);
        return false;
    }
    // Under the name asked for: a link written through is noted as the link it is.
    return CommitTemp(copy, To);
}
