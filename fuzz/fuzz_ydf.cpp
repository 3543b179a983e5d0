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
#include "core/MainVars.h"
#include "formats/ReadResult.h"
#include "formats/TextBytes.h"
#include "formats/UniYDF.h"
#include "core/TextCodePage.h"
#include "formats/UniYDFSections.h"

inline std::vector<std::string> FuzzYdfRecords() {
    std::vector<std::string> lines;
    for (const TObjHeader* p = MainVars.DataStart; p; p = p->Next) YdfObjectLines(p, "  ", false, lines);
    return lines;
}

// The operation list section as the job file holds it.
inline std::string FuzzYdfOps() {
    std::string bytes;
    FUZZ_REQUIRE(AppendCamOps(ProgramDir + "/Ops.txt", bytes));
    return bytes;
}

// The program's sections without the tool sections' writers: a job saved with them
// has no tool sections.
inline const TJobSections& FuzzNoToolSections() {
    static const TJobSections Sections = [] {
        TJobSections S = JobSections();
        S.SaveMillset = nullptr;
        S.SaveToolTech = nullptr;
        S.SaveToolPlunges = nullptr;
        S.SaveToolOuts = nullptr;
        return S;
    }();
    return Sections;
}

// Whether a tool section's reader was given its section's lines in this input: the
// layer tools change only then (a reader finds nothing to read in no lines).
inline bool FuzzYdfToolsRead = false;

// The program's sections, the tool sections' readers noting when they are given lines.
inline bool FuzzYdfNoteRead(const TJobLines& L) {
    FuzzYdfToolsRead = FuzzYdfToolsRead || !L.empty();
    return true;
}
inline const TJobSections& FuzzYdfSections() {
    static const TJobSections Sections = [] {
        TJobSections S = JobSections();
        S.LoadMillset = [](const std::string& F, const TJobLines& L, TReadNotes& N, TToolArr& T, TSpolParObr& C) {
            return FuzzYdfNoteRead(L) && JobSections().LoadMillset(F, L, N, T, C);
        };
        S.LoadToolTech = [](const std::string& F, const TJobLines& L, TReadNotes& N, TToolArr& T) {
            return FuzzYdfNoteRead(L) && JobSections().LoadToolTech(F, L, N, T);
        };
        S.LoadToolPlunges = [](const std::string& F, const TJobLines& L, TReadNotes& N, TToolArr& T) {
            return FuzzYdfNoteRead(L) && JobSections().LoadToolPlunges(F, L, N, T);
        };
        S.LoadToolOuts = [](const std::string& F, const TJobLines& L, TReadNotes& N, TToolArr& T) {
            return FuzzYdfNoteRead(L) && JobSections().LoadToolOuts(F, L, N, T);
        };
        return S;
    }();
    return Sections;
}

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

// The job as the save writes it, without its first three lines (version, date and time
// of the save).
inline std::string_view FuzzYdfBody(std::string_view Saved) {
    size_t body = 0;
    for (int k = 0; k < 3 && body != std::string_view::npos; ++k) body = Saved.find('\n', body + (k > 0));
    return body == std::string_view::npos ? std::string_view() : Saved.substr(body + 1);
}

// ProgramDir is set; the settings are in their written form (the state FuzzStart made).
// Every section of the file is read; the round trip then checks the drawing, the
// settings (when the file may hold them: else they are the start-up ones, whose round
// trip the settings target checks) and the operation list, written and read without
// the tool sections: each of those holds all 64 layer tools whatever the file held, and
// their own target checks their round trip. The job is read from its text and written
// into one, as the job file's reader and its save make them, without the files (the
// save's safe temporary file is the save's own). What the round trip reads and compares
// follows from the job written (the settings it holds give the layers the records name),
// so a job written before is not read again: most mutations of an input change what the
// reader skips or the tool sections alone. True when the file may have changed the
// settings.
inline bool FuzzYdfFileFromStart(const std::string& Bytes) {
    static TFuzzChecked checked;
    InitCamOps();
    TReadResult r;
    // A file is refused exactly when it is not whole (the reading checks that first, so
    // a file it read was whole), and the refusal is the reading's one problem.
    const bool read = LoadYdfText(ProgramDir + "/Fuzz.ydf", Bytes, TYdfLoadOptions::Whole(true), r, FuzzYdfSections());
    r.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    if (!read) {
        // Refused for its kind (empty, UTF-16 text) or as not whole.
        std::string_view text = Bytes;
        TakeUtf8Bom(text);
        const TTextKind kind = TextKindOf(text);
        FUZZ_REQUIRE(kind == TTextKind::Empty || kind == TTextKind::Utf16 ||
                     !YdfStructureProblem(SplitTextLineViews(text)).empty());
        FUZZ_REQUIRE(r.Problems.size() == 1 && !r.First);
        FUZZ_REQUIRE(MainVars.DataStart == nullptr && OpList.CamCnt == 0);
        return false;
    }
    FUZZ_REQUIRE(CheckObjList(MainVars.DataStart, MainVars.DataEnd).empty());
    const bool cfg = FuzzYdfMayHoldSettings(Bytes);
    const std::string againFile = ProgramDir + "/Again.ydf";
    // Its room is kept from input to input: a job's text would otherwise grow anew each time.
    static std::string again;
    FUZZ_REQUIRE(YdfJobText(againFile, true, true, again, FuzzNoToolSections()));
    if (checked.Before(FuzzYdfBody(again), cfg)) {
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        return cfg;
    }
    const std::vector<std::string> records = FuzzYdfRecords();
    const std::string settings = cfg ? GlobalCfgText(true) : std::string();
    const std::string ops = FuzzYdfOps();
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    InitCamOps();
    TReadResult againRead;
    FUZZ_REQUIRE(LoadYdfText(againFile, again, TYdfLoadOptions{.Cfg = cfg, .Ops = true}, againRead));
    againRead.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    FUZZ_REQUIRE(CheckObjList(MainVars.DataStart, MainVars.DataEnd).empty());
    FUZZ_REQUIRE(FuzzSameRecords(FuzzYdfRecords(), records));
    FUZZ_REQUIRE(!cfg || GlobalCfgText(true) == settings);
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
// Every field of the settings record From copied into To but the tool tables and the
// program folder, which To keeps. The settings block of a job file, read by most inputs
// of the job-file target, sets fields all over the record but none of the tool tables
// (the job's tool sections set the layer tools alone: FuzzRestoreTools puts back what
// they may have changed); the layer tools (64 of 18 KB) and the library (a layer tool
// per entry) would cost more to copy than the rest. A field added to the record is
// added here too: the size check fails until then.
inline void FuzzCopyGlobButTools(TGlob& To, const TGlob& From) {
#define F(Field) To.Field = From.Field;
    F(JmSouboru) F(GCodeEd) F(ZoomMin) F(ZoomMax) F(Okno) F(OknoStart) F(ZoomIndex) F(ZoomArr) F(BoduNaMm)
    F(ErrorConv) F(LayerDraw) F(SmallTool) F(View) F(SpolParObr) F(TabLayer) F(Direct) F(Sort) F(Arrow) F(GridStart)
    F(GridDist) F(GridType) F(SnapStart) F(SnapDist) F(SnapRatio) F(ZoomInRatio) F(ASnapDist) F(WheelRatio)
    F(PanRatio) F(Dest) F(MinLim) F(MaxLim) F(JoinTol) F(OSExplode) F(DecNum) F(AutoSave) F(MaxUndo) F(MaxFileHist)
    F(IniDirOpenSave) F(IniDirExpImp) F(TextEnv) F(WheelCheck) F(ZoomCenter) F(CursorType) F(BackColor)
    F(OutLimColor) F(CrossHairColor) F(GridColor) F(SelObjColor) F(PrevObjColor) F(OSnapColor) F(PrevSelContColor)
    F(PrevSelSurfColor) F(SelObjOpac) F(PrevObjOpac) F(RapidsOpac) F(RasterOpac) F(CrossHairOpac) F(ObjOpac)
    F(OSnapOpac) F(PrevSelContOpac) F(PrevSelSurfOpac) F(SelObjWidth) F(PrevObjWidth) F(RapidsWidth) F(RasterWidth)
    F(CrossHairWidth) F(ObjWidth) F(OsnapWidth) F(PrevSelContWidth) F(InputFiltr) F(MinOffsArc) F(SelectSize)
    F(OsnapSize) F(OsnapSymbSize) F(BitmapFile) F(BitmapSize) F(BitmapUse) F(DimGroup) F(DimLayerKot) F(DimDecForm)
    F(DimArrowLen) F(HatchGroup) F(HatchLayerKot) F(ContGroup) F(ViewHighLayer) F(SinumStopMode) F(ManipShowObj)
    F(DrawHighLight) F(AutoLayNum) F(AutoRegen) F(AutoLayRecalc) F(AutoApplyToolOpen) F(CopyCamOps) F(ViewPanelOps)
    F(ViewPanelLays) F(ViewPanelIcons) F(ViewPanelMenu) F(ToolLoc) F(ShowNewFileDg) F(SaveBakFiles) F(ReadYdfCfg)
    F(DefMatToNewTool) F(BakFilesDir) F(OpShowContours) F(OpShowPockets) F(OpShowSurfaces) F(OpShowDrill) F(OpCamOp)
    F(OpEdit) F(OpRegen) F(OpNew) F(SavOpEdit) F(SavOpRegen) F(SavOpNew) F(OpEditAdr) F(OpEditAdrCnt) F(JobType)
    F(StockOrigin) F(StockShape) F(StockSize) F(MID) F(PxPerInch) F(MaxShowLogCount) F(GuiStyle) F(CheckUpdates)
    F(WebVerze) F(UpdateServer) F(RotateLeave) F(MirrorLeave) F(OffsetLeave) F(ContInside) F(ContOutside)
    F(ContSousl) F(ContAdd) F(ContDepth) F(MeaAllErr) F(MeaThinErr) F(MeaHatAngle) F(MeaHatOver) F(MeaHatAdd)
    F(MeaFinSousl) F(SmallHatAngle) F(SmallHatOver) F(SmallHatAdd) F(HpImpX) F(HpImpY) F(HpExpX) F(HpExpY)
#undef F
}
// Only the fuzz build checks it: a field added to the record stops no other build.
static_assert(sizeof(TGlob) == 1200544, "a field added to TGlob is copied by FuzzCopyGlobButTools too");

// The settings record every input finds: the tool targets' start, its layer tools as a
// job without passes leaves them (the TOOLS section's reader empties every pass row the
// job does not name), so that an input's tool sections change only the rows and the
// layers they name. Made once.
inline const TGlob& FuzzYdfStart() {
    static const TGlob start = [] {
        const TToolArr& tools = FuzzEmptiedTools();
        FuzzRestoreToolGlob();
        Glob.Tool = tools;
        return Glob;
    }();
    return start;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Every input leaves the start state behind it: only the first makes it here. Now
    // and then the tool tables, put back only in part, are compared with the start whole.
    const TGlob& start = FuzzYdfStart();
    static const bool started = (FuzzCopyGlobButTools(Glob, start), Glob.Tool = start.Tool,
                                 FuzzRestoreSettingsDialogs(), true);
    (void)started;
    static size_t inputs = 0;
    if (++inputs % 512 == 0) {
        FUZZ_REQUIRE(Glob.Tool == start.Tool && Glob.Material == start.Material);
        FUZZ_REQUIRE(Glob.ToolLib.size() == start.ToolLib.size());
        for (size_t r = 0; r < start.ToolLib.size(); ++r)
            FUZZ_REQUIRE(Glob.ToolLib[r].Tool == start.ToolLib[r].Tool && Glob.ToolLib[r].Material == start.ToolLib[r].Material);
    }
    FuzzYdfToolsRead = false;
    // The program folder is kept: no file is read or written in it.
    FuzzBeginInput(FuzzResetSettings | FuzzKeepFolder);
    // The operation list is emptied by the next input's start. A file that cannot hold
    // a settings block leaves the settings' dialog texts as they were.
    const std::string bytes(reinterpret_cast<const char*>(Data), Size);
    const bool cfg = FuzzYdfFileFromStart(bytes);
    FuzzEndInput(0);
    // A settings block changes fields all over the settings record: put back by
    // assignment, not by reading the start-up block again. It reaches no dialog.
    if (cfg) {
        FuzzCopyGlobButTools(Glob, start);
        // Now and then every control of the dialogs that show the block's settings.
        static size_t blocks = 0;
        if (++blocks % 512 == 0) FUZZ_REQUIRE(FuzzStartSettingsDialogs().AllAsKept());
    }
    // The tool sections' readers change the layer tools and the common machining
    // parameters alone: of the tools, the pass rows up to the highest the file names
    // and every field of the layers it names are put back (a layer tool is 18 KB).
    if (FuzzYdfToolsRead) {
        FuzzRestoreTools(Glob.Tool, start.Tool, FuzzNamedPassRows(bytes), FuzzNamedLayers(bytes, 0).All);
        Glob.SpolParObr = start.SpolParObr;
    }
    return 0;
}
#endif
