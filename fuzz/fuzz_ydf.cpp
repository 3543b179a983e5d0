// libFuzzer target: the job-file reader with every section asked for. A file that is
// not whole is refused and changes nothing; one that is read gives a sound drawing,
// and written and read again it gives the same records (numbers to 12 digits: arcs are
// kept in radians and written in degrees), the same settings block and the same
// operation list section. That round trip follows from the file written alone, so it
// is made once per such file.
// The replay test includes this file with KESTRILON_FUZZ_ENTRY_ONLY defined.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzReaders.h"
#include "FuzzTools.h"
#include "cam/CamOpFile.h"
#include "cam/CamOpList.h"
#include "formats/UniYDF.h"
#include "formats/UniYDFSections.h"
#include "shell/MainVars.h"

inline std::vector<std::string> FuzzYdfRecords() {
    std::vector<std::string> lines;
    for (const TObjHeader* p = MainVars.DataStart; p; p = p->Next) YdfObjectLines(p, "  ", false, lines);
    return lines;
}

// The operation list section as the job file holds it.
inline std::string FuzzYdfOps() {
    const std::string file = ProgramDir + "/Ops.txt";
    std::remove(file.c_str());
    std::string bytes;
    FUZZ_REQUIRE(CamOpsToFile(file) && ReadFileBytes(file, bytes));
    return bytes;
}

// While it lives, a job is saved without its tool sections.
struct TFuzzNoToolSections {
    decltype(SaveMillsetSection) Millset = SaveMillsetSection;
    decltype(SaveToolTechSection) Tech = SaveToolTechSection;
    decltype(SaveToolPlungesSection) Plunges = SaveToolPlungesSection;
    decltype(SaveToolOutsSection) Outs = SaveToolOutsSection;
    TFuzzNoToolSections() {
        SaveMillsetSection = nullptr;
        SaveToolTechSection = nullptr;
        SaveToolPlungesSection = nullptr;
        SaveToolOutsSection = nullptr;
    }
    ~TFuzzNoToolSections() {
        SaveMillsetSection = Millset;
        SaveToolTechSection = Tech;
        SaveToolPlungesSection = Plunges;
        SaveToolOutsSection = Outs;
    }
};

// Equal lines, where numbers (tokens between blanks and "=") may differ in the last digits.
inline bool FuzzSameRecords(const std::vector<std::string>& A, const std::vector<std::string>& B) {
    if (A.size() != B.size()) return false;
    auto tokens = [](const std::string& L) {
        std::vector<std::string> t(1);
        for (char c : L) {
            if (c == ' ' || c == '=') t.emplace_back();
            else t.back() += c;
        }
        return t;
    };
    for (size_t i = 0; i < A.size(); ++i) {
        if (A[i] == B[i]) continue;
        const std::vector<std::string> a = tokens(A[i]), b = tokens(B[i]);
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); ++k) {
            Extended x = 0, y = 0;
            if (a[k] == b[k]) continue;
            if (!StrToExtCalc(a[k], x, false) || !StrToExtCalc(b[k], y, false)) return false;
            if (std::fabs(x - y) > 1e-12L * std::max<Extended>(1, std::fabs(x))) return false;
        }
    }
    return true;
}

// Whether the settings reader may find a block in Bytes: it starts at a line whose key
// is "SETUP" (a key before "=" is read in upper case), so bytes without that word, in
// any case, give the settings nothing to read. Its first letter is found by memchr,
// not by a test of every byte (a job holds tens of thousands).
inline bool FuzzYdfMayHoldSettings(const std::string& Bytes) {
    static constexpr std::string_view Word = "SETUP";
    const char* const end = Bytes.data() + Bytes.size();
    for (const char first : {'S', 's'}) {
        for (const char* p = Bytes.data(); p < end; ++p) {
            p = static_cast<const char*>(std::memchr(p, first, size_t(end - p)));
            if (!p) break;
            if (size_t(end - p) >= Word.size() && SameUpper(std::string_view(p, Word.size()), Word)) return true;
        }
    }
    return false;
}

// The job as SaveYdfFile wrote it, without its first three lines (version, date and
// time of the save), and whether its settings block is compared (Cfg).
inline std::string FuzzYdfSaved(const std::string& File, bool Cfg) {
    std::string bytes;
    FUZZ_REQUIRE(ReadFileBytes(File, bytes));
    size_t body = 0;
    for (int k = 0; k < 3 && body != std::string::npos; ++k) body = bytes.find('\n', body + (k > 0));
    std::string saved(Cfg ? "1" : "0");
    if (body != std::string::npos) saved.append(bytes, body + 1);
    return saved;
}

// ProgramDir is set and exists; the settings are in their written form (the state
// FuzzStart made). Every section of the file is read; the round trip then checks the
// drawing, the settings (when the file may hold them: else they are the start-up ones,
// whose round trip the settings target checks) and the operation list, written and
// read without the tool sections: each of those holds all 64 layer tools whatever the
// file held, and their own target checks their round trip. What the round trip reads
// and compares follows from the file written (the settings it holds give the layers
// the records name), so a file written before is not read again: most mutations of an
// input change what the reader skips or the tool sections alone. True when the file
// may have changed the settings.
inline bool FuzzYdfFileFromStart(const std::string& Bytes) {
    static TFuzzChecked checked;
    FuzzWriteProgramFile("Fuzz.ydf", Bytes);
    InitCamOps();
    Osy mn, mx;
    // A file is refused exactly when it is not whole (the reading checks that first, so
    // a file it read was whole).
    if (!LoadYdfFile(ProgramDir + "/Fuzz.ydf", true, true, mx, mn, true, true, true, true)) {
        FUZZ_REQUIRE(!YdfStructureProblem(SplitTextLineViews(Bytes)).empty());
        FUZZ_REQUIRE(MainVars.DataStart == nullptr && OpList.CamCnt == 0);
        return false;
    }
    FUZZ_REQUIRE(CheckObjList(MainVars.DataStart, MainVars.DataEnd).empty());
    const bool cfg = FuzzYdfMayHoldSettings(Bytes);
    const std::string again = ProgramDir + "/Again.ydf";
    {
        const TFuzzNoToolSections noTools;
        FUZZ_REQUIRE(SaveYdfFile(again, true, true));
    }
    if (checked.Before(FuzzYdfSaved(again, cfg))) {
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        return cfg;
    }
    const std::vector<std::string> records = FuzzYdfRecords();
    const std::vector<std::string> settings = cfg ? GlobalCfgLines(true) : std::vector<std::string>();
    const std::string ops = FuzzYdfOps();
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    InitCamOps();
    FUZZ_REQUIRE(LoadYdfFile(again, false, cfg, mx, mn, false, false, false, true));
    FUZZ_REQUIRE(CheckObjList(MainVars.DataStart, MainVars.DataEnd).empty());
    FUZZ_REQUIRE(FuzzSameRecords(FuzzYdfRecords(), records));
    FUZZ_REQUIRE(!cfg || GlobalCfgLines(true) == settings);
    FUZZ_REQUIRE(FuzzYdfOps() == ops);
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    return cfg;
}

// The same from any state: the dialogs' built-in number texts mix "," and ".", so the
// settings are brought into their written form first.
inline void FuzzYdfFile(const std::string& Bytes) {
    SetCfgDecimalSeparator(',');
    LinesToGlobalCfg(GlobalCfgLines(true));
    FuzzYdfFileFromStart(Bytes);
    ClearOpList(OpList);
}

#ifndef KESTRILON_FUZZ_ENTRY_ONLY
// Whether a tool section's reader was given its section's lines in this input: the
// layer tools change only then (a reader finds nothing to read in no lines).
inline bool FuzzYdfToolsRead = false;

// The section reader in Load, wrapped to note when it is given lines.
using TLoad = bool (*)(const std::string&, const TJobLines&);
template <TLoad& Load>
void FuzzYdfNoteReads() {
    static const TLoad inner = Load;
    Load = [](const std::string& F, const TJobLines& L) {
        FuzzYdfToolsRead = FuzzYdfToolsRead || !L.empty();
        return inner(F, L);
    };
}

// The tool sections' readers, each noting when it is given lines.
inline void FuzzYdfNoteToolReads() {
    FuzzYdfNoteReads<LoadMillsetSection>();
    FuzzYdfNoteReads<LoadToolTechSection>();
    FuzzYdfNoteReads<LoadToolPlungesSection>();
    FuzzYdfNoteReads<LoadToolOutsSection>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Every input leaves the start-up state behind it: only the first makes it here.
    static const bool started = (FuzzRestoreToolGlob(), FuzzRestoreSettingsDialogs(), FuzzYdfNoteToolReads(), true);
    (void)started;
    FuzzYdfToolsRead = false;
    // The program folder is kept: the readers write no file, and every file the target
    // reads (the job, the job written again, the operation list) it writes anew first.
    FuzzBeginInput(FuzzResetSettings | FuzzKeepFolder);
    // The operation list is emptied by the next input's start. A file that cannot hold
    // a settings block leaves the settings' dialog texts as they were.
    const bool cfg = FuzzYdfFileFromStart(std::string(reinterpret_cast<const char*>(Data), Size));
    FuzzEndInput(0);
    // A settings block changes the settings' dialogs and the settings record: both are
    // put back by assignment (the record below), not by reading the start-up block again.
    if (cfg) FuzzRestoreSettingsDialogs();
    // Of the readers only those of the settings and of the tool sections change the
    // settings record (the others set a field and put it back): a file that gave them
    // nothing to read leaves it as the start made it, and its 64 layer tools (1 MB) are
    // not copied back.
    if (cfg || FuzzYdfToolsRead) FuzzRestoreToolGlob();
    return 0;
}
#endif
