// Entries shared by the libFuzzer targets of fuzz/ and their corpus-replay tests:
// each one feeds the bytes of one user-supplied file to one reader, inside the program
// folder ProgramDir, which the caller has created and set. Every entry also checks what
// must hold for any input (round trips, finite numbers) through FUZZ_REQUIRE, which
// stops the process with __builtin_trap, so the fuzzer reports it as a crash; a replay
// test makes it a test expectation instead.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "cam/ContourDg.h"
#include "cam/FillDg.h"
#include "commands/Daskovin.h"
#include "commands/UniCom.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/ReadNotes.h"
#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/MainVars.h"
#include "core/ResetState.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPlineDirMemo.h"
#include "commands/HPInDg.h"
#include "commands/HPOutDg.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "shell/FileHist.h"
#include "shell/ResetShellTexts.h"
#include "shell/DefaultCfg.h"
#include "shell/SetDg.h"

// Answers every dialog as a person pressing the default button would: a message box
// gets OK (or Yes), a modal form is cancelled, a file dialog chooses nothing.
class TAnswerAllResponder : public TResponder {
public:
    TAnswerAllResponder() : Previous(SetResponder(this)) {}
    ~TAnswerAllResponder() override { SetResponder(Previous); }
    int ShowModal(TForm& Form) override { return mrCancel; }
    int MessageDlg(const std::string&, const std::string&, TMsgDlgType, uint16_t Buttons) override {
        ++Messages;
        return (Buttons & mbYes) && !(Buttons & mbOK) ? mrYes : mrOk;
    }
    bool OpenDialog(TOpenDialog&) override { return false; }
    bool SaveDialog(TSaveDialog&) override { return false; }
    bool ColorDialog(TColorDialog&) override { return false; }
    int Messages = 0;

private:
    TResponder* Previous;
};

// A replay test defines FUZZ_REQUIRE as a test expectation before including this file.
#ifndef FUZZ_REQUIRE
#define FUZZ_REQUIRE(cond)                                                          \
    do {                                                                            \
        if (!(cond)) {                                                              \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            __builtin_trap();                                                       \
        }                                                                           \
    } while (0)
#endif

// What an input may change besides the text parameters and the log, which every input
// gets back as they were: each target names what its reader touches, and only that is
// made anew, so that a target runs thousands of inputs a second (rebuilding every
// dialog for every input would cost far more than most readers).
enum TFuzzReset : unsigned {
    FuzzResetTexts = 1,      // the language tables and the lines kept for the forms
    FuzzResetComTable = 2,   // the command table
    FuzzResetFileHist = 4,   // the recent-files list
    FuzzResetSettings = 8,   // the settings block: the dialog texts it writes and reads
    FuzzResetGlob = 16,      // the settings record (the 64 layer tools make it large)
    // Of the settings record only what a drawing's reader, writer or target changes: the
    // layer table (the targets show every layer), the input filter and the insertion
    // point of imports. The readers and writers of drawings and programs leave the rest
    // (the large tool tables above all) as they found it.
    FuzzResetDrawing = 32,
    // No reset but a leave: the program folder is not emptied before the input, for a
    // target whose readers write no file and whose input files are written anew by every
    // input (emptying a folder costs a handful of system calls per input).
    FuzzKeepFolder = 64,
};
inline constexpr unsigned FuzzResetAll = FuzzResetTexts | FuzzResetComTable | FuzzResetFileHist | FuzzResetSettings | FuzzResetGlob;

// The start-up state: ResetAllState runs once, on the first call. The settings block
// is kept in its written form (the dialogs' built-in number texts mix "," and "."),
// and put back through its own reader, which the settings target checks to be exact.
struct TFuzzStart {
    TGlob Glob;
    std::vector<std::string> Settings;
};
inline const TFuzzStart& FuzzStart() {
    static const TFuzzStart start = [] {
        ResetAllState();
        SetCfgDecimalSeparator(',');
        LinesToGlobalCfg(GlobalCfgLines(true));
        return TFuzzStart{Glob, GlobalCfgLines(true)};
    }();
    return start;
}

// Back to the start-up state in what Reset names; ProgramDir is kept.
inline void FuzzRestoreState(unsigned Reset = FuzzResetAll) {
    const TFuzzStart& start = FuzzStart();
    const std::string dir = Glob.ProgramDir;
    if (Reset & FuzzResetTexts) ResetLanguage();
    if (Reset & FuzzResetComTable) InitComTable();
    if (Reset & FuzzResetFileHist) ResetFileHist();
    if (Reset & FuzzResetSettings) {
        SetCfgDecimalSeparator(',');
        LinesToGlobalCfg(start.Settings);
    }
    if (Reset & FuzzResetGlob) Glob = start.Glob;
    if (Reset & FuzzResetDrawing) {
        Glob.TabLayer = start.Glob.TabLayer;
        Glob.InputFiltr = start.Glob.InputFiltr;
        Glob.Dest = start.Glob.Dest;
    }
    Glob.ProgramDir = dir;
    WorkText = TextStyle = DimTextStyle = ParText{};
    // The direction search's memo would keep what the input made: libFuzzer, finding
    // more allocations than frees, would then run the input once more to look for a leak.
    pline::ForgetDirs();
    ResetLog();
}

// For a fuzz target, at the start of every input: the start-up state of what its
// reader touches (Reset as for FuzzRestoreState; made on the first input, every later
// one finds it as FuzzEndInput left it), a message-box answerer and one temporary
// program folder for the whole run (emptied before each input unless Reset holds
// FuzzKeepFolder; removed at exit).
inline void FuzzBeginInput(unsigned Reset = FuzzResetAll) {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrilon-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) __builtin_trap();
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return pattern;
    }();
    static TAnswerAllResponder responder;
    static const bool restored = (FuzzRestoreState(Reset), true);
    (void)restored;
    if (!(Reset & FuzzKeepFolder)) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    }
    Glob.ProgramDir = dir;
}

// For a fuzz target, at the end of every input: what the input made is released within
// the input (Reset as at its start), so libFuzzer counts as many frees as allocations
// and runs its (costly) leak check only when something really leaks.
inline void FuzzEndInput(unsigned Reset = FuzzResetAll) {
    FuzzRestoreState(Reset);
}

// The texts and choices of the dialogs that show settings the block carries (the
// settings, contour, fill and HPGL dialogs), kept once as reading FuzzStart's block
// leaves them: the block is read into the settings record alone, so they stay as kept
// (a target checks it now and then), and can be put back by assignment.
class TFuzzSettingsDialogs {
public:
    TFuzzSettingsDialogs() {
        for (TForm* form : Forms())
            if (form)
                for (TControl* c : form->Components()) {
                    Kept.push_back({c, c->Text, c->Checked});
                    if (dynamic_cast<TEdit*>(c)) Edits.push_back(Kept.size() - 1);
                }
    }
    void PutBack() const {
        for (const size_t e : Edits) {
            const TKept& k = Kept[e];
            if (k.Control->Text != k.Text) k.Control->Text = k.Text;
        }
        for (const TKept& k : Kept) k.Control->Checked = k.Checked;
    }
    // Whether every control's text and choice is as kept (the edits' texts put back are
    // all that changes, which a target checks now and then).
    bool AllAsKept() const {
        for (const TKept& k : Kept)
            if (k.Control->Text != k.Text || k.Control->Checked != k.Checked) return false;
        return true;
    }

private:
    static std::array<TForm*, 5> Forms() {
        return {SetDialog, ContourDialog, FillDialog, HPInputDialog, HPOutputDialog};
    }
    struct TKept {
        TControl* Control;
        std::string Text;
        bool Checked;
    };
    std::vector<TKept> Kept;
    std::vector<size_t> Edits;  // the edits among them
};

// The settings dialogs as kept at the start-up state (on the first call, by reading
// FuzzStart's block, from whatever state they are in).
inline const TFuzzSettingsDialogs& FuzzStartSettingsDialogs() {
    static const TFuzzSettingsDialogs start = [] {
        SetCfgDecimalSeparator(',');
        LinesToGlobalCfg(FuzzStart().Settings);
        return TFuzzSettingsDialogs();
    }();
    return start;
}
// The settings dialogs back to that state.
inline void FuzzRestoreSettingsDialogs() { FuzzStartSettingsDialogs().PutBack(); }

// Writes Bytes to ProgramDir + "/" + Name, folders created. Through the system's calls,
// the folders made only when the file cannot be opened: most targets write a file or
// two per input, into folders that are there already.
inline void FuzzWriteProgramFile(const std::string& Name, const std::string& Bytes) {
    const std::string p = ProgramDir + "/" + Name;
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(p).parent_path(), ec);
        fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
    }
    for (size_t at = 0; at < Bytes.size();) {
        const ssize_t n = ::write(fd, Bytes.data() + at, Bytes.size() - at);
        if (n <= 0) break;
        at += size_t(n);
    }
    ::close(fd);
}

// What a language file gave: the prompt and message tables and the sort dialog's help.
struct TFuzzLangTexts {
    std::string SelObject;
    std::array<std::string, PromptCount + 1> Prompts;
    std::array<std::string, MsgCount + 1> Msgs;
    std::vector<std::string> Help;
    bool operator==(const TFuzzLangTexts&) const = default;
};

// Loads the language file and the sort dialog's help text from the program folder into
// a registered form that receives the help memo; what Then makes of the help's lines
// (the other texts are in their tables).
template <class TThen>
auto FuzzLoadLanguageThen(TThen Then) {
    TForm sortDg("SortDialog");
    TMemo* memo = sortDg.Make<TMemo>("MemoHelp");
    LangRegisterForm("SortDg", &sortDg);
    LoadLanguageFile();
    LangUnregisterForm(&sortDg);
    return Then(memo->Lines);
}
// What they gave.
inline TFuzzLangTexts FuzzLoadLanguage() {
    return FuzzLoadLanguageThen(
        [](std::vector<std::string>& Help) { return TFuzzLangTexts{PrSelObject, Prompt, Msg, std::move(Help)}; });
}
// Whether they gave Texts (compared where they are, not copied).
inline bool FuzzLanguageLoads(const TFuzzLangTexts& Texts) {
    return FuzzLoadLanguageThen([&](const std::vector<std::string>& Help) {
        return PrSelObject == Texts.SelObject && Prompt == Texts.Prompts && Msg == Texts.Msgs && Help == Texts.Help;
    });
}

// The language file, and the same bytes as the sort dialog's help text (read by the
// same loader). The texts the file changed, written as a language file of their own
// (and the help as a help text), and read onto the built-in texts, give the same texts.
// FuzzLanguageFile is FuzzLanguageFileRead (the files written and loaded, what they
// gave) and FuzzLanguageRoundTrip (the texts written and read back).
inline TFuzzLangTexts FuzzLanguageFileRead(const std::string& Bytes) {
    FuzzWriteProgramFile("Language/Language.ini", Bytes);
    FuzzWriteProgramFile("Language/HelpSort.txt", Bytes);
    TFuzzLangTexts first = FuzzLoadLanguage();
    FUZZ_REQUIRE(!first.Help.empty() || Bytes.empty() || Bytes == "\xEF\xBB\xBF");
    return first;
}
inline void FuzzLanguageRoundTrip(const TFuzzLangTexts& First) {
    // The built-in tables never change: copied once, not per input.
    static const TFuzzLangTexts builtIn = [] {
        ResetLanguage();
        return TFuzzLangTexts{PrSelObject, Prompt, Msg, {}};
    }();
    std::vector<std::string> lines{"[Prompt]"};
    auto line = [&](const char* Key, size_t No, const std::string& Text, const std::string& BuiltIn) {
        // Written as UTF-8 with its byte-order mark, which the reader takes as it stands:
        // a text read from a UTF-8 file may hold characters code page 1250 has not.
        if (Text != BuiltIn) lines.push_back(Key + (No ? std::to_string(No) : "") + "=" + Text);
    };
    line("PrSelObject", 0, First.SelObject, builtIn.SelObject);
    for (size_t i = 1; i <= PromptCount; ++i) line("Prompt", i, First.Prompts[i], builtIn.Prompts[i]);
    lines.push_back("[Message]");
    for (size_t i = 1; i <= MsgCount; ++i) line("Msg", i, First.Msgs[i], builtIn.Msgs[i]);
    FuzzWriteProgramFile("Language/Language.ini", "\xEF\xBB\xBF" + JoinTextLines(lines));
    FuzzWriteProgramFile("Language/HelpSort.txt", "\xEF\xBB\xBF" + JoinTextLines(First.Help));
    ResetLanguage();
    // Read from UTF-8, a control character of U+0080..U+009F (a byte the code page has
    // no character for, read from an 8-bit file) is "?", as in every file the program reads.
    TFuzzLangTexts want = First;
    const auto utf8 = [](std::string& S) { S = TextAsUtf8(S, TLineCode::Utf8); };
    utf8(want.SelObject);
    for (std::string& s : want.Prompts) utf8(s);
    for (std::string& s : want.Msgs) utf8(s);
    for (std::string& s : want.Help) utf8(s);
    FUZZ_REQUIRE(FuzzLanguageLoads(want));
}
inline void FuzzLanguageFile(const std::string& Bytes) { FuzzLanguageRoundTrip(FuzzLanguageFileRead(Bytes)); }

// The settings block from "Default.cfg"; then the settings written again must read
// back to the very same block. The dialogs' built-in number texts are brought into
// their written form first (they mix "," and ".").
// FuzzSettingsBlockFromStart expects that written form already (the state FuzzStart made),
// and gives the block as it stands at the end (packed, in its file text); it is
// FuzzSettingsFileRead (the file read, the block it gave) and FuzzSettingsRoundTrips.
// The same lines read as a job file's block take the same reader (the job-file target
// feeds it any lines), so they are not read a second time here. The round trips go
// through the block's file text, as a job file carries it.
inline std::string FuzzSettingsFileRead(const std::string& Bytes) {
    FuzzWriteProgramFile("Default.cfg", Bytes);
    FUZZ_REQUIRE(FileToGlobalCfg(DefaultCfgPath()));
    return GlobalCfgText(true);
}
// The round trips of First, the block text of the settings as they stand: read again
// (packed, then unpacked) it gives First again.
inline void FuzzSettingsRoundTrips(const std::string& First) {
    TextToGlobalCfg(First);
    FUZZ_REQUIRE(GlobalCfgText(true) == First);
    TextToGlobalCfg(GlobalCfgText(false));
    FUZZ_REQUIRE(GlobalCfgText(true) == First);
}
inline std::string FuzzSettingsBlockFromStart(const std::string& Bytes) {
    const std::string first = FuzzSettingsFileRead(Bytes);
    FuzzSettingsRoundTrips(first);
    return first;
}
inline void FuzzSettingsBlock(const std::string& Bytes) {
    SetCfgDecimalSeparator(',');
    LinesToGlobalCfg(GlobalCfgLines(true));
    FuzzSettingsBlockFromStart(Bytes);
}

// A menu that has every item the command table names.
inline void FuzzMakeComSetMenu(TForm& Menu) {
    for (int k = 1; k <= BuiltInComCount; ++k)
        if (*BuiltInCom(k).MenuItem) Menu.Make<TMenuItem>(BuiltInCom(k).MenuItem);
}
// Its items as they were made: the table sets their captions and shortcuts only.
inline void FuzzClearComSetMenu(TForm& Menu) {
    for (TControl* c : Menu.Components())
        if (auto* m = dynamic_cast<TMenuItem*>(c)) {
            m->Caption.clear();
            m->ShortCut.clear();
        }
}

// "ComSet.cfg", applied to a menu made by FuzzMakeComSetMenu; then the table saved
// and loaded again must hold the same built-in entries. FuzzComSetOn is FuzzComSetLoad
// (the file loaded onto the menu; whether it was) and FuzzComSetRoundTrip.
// The menu's item of every built-in entry, by the entry's number (nullptr for none).
inline std::vector<TMenuItem*> FuzzComSetItems(const TForm& Menu) {
    std::vector<TMenuItem*> items(BuiltInComCount + 1);
    for (int k = 1; k <= BuiltInComCount; ++k) items[size_t(k)] = Menu.Find<TMenuItem>(BuiltInCom(k).MenuItem);
    return items;
}
// Items are the menu's FuzzComSetItems (a target keeps them with its menu).
inline bool FuzzComSetLoad(const std::string& Bytes, TForm& menu, const std::vector<TMenuItem*>& Items) {
    FuzzWriteProgramFile("ComSet.cfg", Bytes);
    if (!LoadComSet(&menu)) return false;
    for (int k = 1; k <= BuiltInComCount; ++k) {
        const TMenuItem* item = Items[size_t(k)];
        FUZZ_REQUIRE(!item || item->Caption == Prikaz[k].MenuName);
    }
    return true;
}
inline void FuzzComSetRoundTrip() {
    const auto before = Prikaz;
    FUZZ_REQUIRE(SaveComSet());
    FUZZ_REQUIRE(LoadComSet());
    // The file is written in the code page: a character read from a UTF-8 file that the
    // code page lacks comes back as "?", as the reading told.
    const auto saved = [](const std::string& S) { return Cp1250ToUtf8(Utf8ToCp1250(S)); };
    for (int k = 1; k <= BuiltInComCount; ++k) {
        FUZZ_REQUIRE(Prikaz[k].User == saved(before[k].User));
        FUZZ_REQUIRE(Prikaz[k].MenuName == saved(before[k].MenuName));
        FUZZ_REQUIRE(Prikaz[k].Short == saved(before[k].Short));
        FUZZ_REQUIRE(Prikaz[k].RBtnRep == before[k].RBtnRep);
    }
}
inline void FuzzComSetOn(const std::string& Bytes, TForm& menu) {
    if (FuzzComSetLoad(Bytes, menu, FuzzComSetItems(menu))) FuzzComSetRoundTrip();
}
inline void FuzzComSet(const std::string& Bytes) {
    TForm menu("MainForm");
    FuzzMakeComSetMenu(menu);
    FuzzComSetOn(Bytes, menu);
}

// The recent-files list: read, shown, written and read back unchanged. The text-file
// helper's split and join keep every line as well.
inline void FuzzFileHist(const std::string& Bytes) {
    const std::vector<std::string> lines = SplitTextLines(Bytes);
    FUZZ_REQUIRE(SplitTextLines(JoinTextLines(lines)) == lines);
    FuzzWriteProgramFile("FileHist", Bytes);
    FUZZ_REQUIRE(FileToFileHist(FileHistPath()));
    FUZZ_REQUIRE(FileHist.size() <= size_t(std::max(Glob.MaxFileHist, 1)));
    FUZZ_REQUIRE(FileHistLines(true, "* ").size() == FileHist.size());
    FUZZ_REQUIRE(FileHistLines(false, "").size() == FileHist.size());
    const std::vector<std::string> kept = FileHist;
    FUZZ_REQUIRE(FileHistToFile(FileHistPath()));
    ResetFileHist();
    FUZZ_REQUIRE(FileToFileHist(FileHistPath()));
    FUZZ_REQUIRE(FileHist == kept);
}

// Typed numbers and points: a number read is finite, and its file text reads back
// to (nearly) the same number.
inline void FuzzTypedNumber(const std::string& Bytes) {
    for (bool mark : {false, true}) {
        Extended v = 0;
        if (!StrToExtCalc(Bytes, v, mark)) continue;
        FUZZ_REQUIRE(std::isfinite(v));
        Extended back = 0;
        FUZZ_REQUIRE(StrToExtCalc(ExtToStr(v), back, false));
        FUZZ_REQUIRE(std::fabs(back - v) <= 1e-15L * std::max<Extended>(1, std::fabs(v)));
    }
    Osy p;
    if (StrToPt(Bytes, Osy{1, 2}, p)) FUZZ_REQUIRE(std::isfinite(p.x) && std::isfinite(p.y));
    // A whole number is the grammar's whole reading, within 32 bits.
    int32_t i = 0;
    if (CfgIntReading(Bytes, i)) {
        FUZZ_REQUIRE(ReadWholeText(Bytes).Value == i);
    }
    // What the grammar reads, its plain text reads again to the same value.
    if (const TNumberRead r = ReadNumberText(Bytes); r.Ok()) {
        FUZZ_REQUIRE(ReadNumberText(PlainNumberText(Bytes)).Value == r.Value);
    }
}

// A dial-face measuring protocol: a protocol taken gives sound tables (ticks from X0 on,
// no end marker among them, finite values) and a dial whose records form a sound list;
// a protocol refused leaves the tables as they were and names why. Every tick (main or
// intermediate) is cut out of every zone, so a protocol of hundreds of ticks costs a
// fuzzer a hundred times a small one's time on the same code: the dial is generated
// only while ticks times zones stay within GenerateUpTo.
inline void FuzzDaskovinProtocolUpTo(const std::string& Bytes, int64_t GenerateUpTo) {
    TDaskovinData D;
    std::string Problem;
    if (!LoadDaskovinProtocol(SplitTextLines(Bytes), D, Problem)) {
        FUZZ_REQUIRE(!D.Loaded);
        FUZZ_REQUIRE(!Problem.empty());
        return;
    }
    FUZZ_REQUIRE(D.Loaded && D.B >= 0.05L);
    FUZZ_REQUIRE(D.Carka[0].A > -CoordTol);
    int64_t ticks = 0;
    for (const TCarka& C : D.Carka) {
        FUZZ_REQUIRE(std::isfinite(C.A) && std::isfinite(C.L) && std::isfinite(C.W));
        if (C.A > -CoordTol) ticks += 1 + std::max(C.N, 0);
    }
    int64_t zones = 0;
    for (const auto& Z : D.Zona) zones += Z[0] > -CoordTol && Z[1] > -CoordTol;
    if (ticks * std::max<int64_t>(zones, 1) > GenerateUpTo) return;
    GenerateDaskovin(D);
    FUZZ_REQUIRE(CheckObjList(MainVars.DataStart, MainVars.DataEnd).empty());
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}
inline void FuzzDaskovinProtocol(const std::string& Bytes) { FuzzDaskovinProtocolUpTo(Bytes, INT64_MAX); }

// Texts a target has checked already. A round trip whose outcome is fixed by one text
// (the file a writer first gave, read onto the built-in state) is checked once per such
// text: most mutations of an input leave what the reader takes, and so that text, as it
// was. The texts are kept as 64-bit hashes in a fixed table (an input allocates nothing
// for them), emptied when three quarters full.
class TFuzzChecked {
public:
    // True when Text was checked before; otherwise it is taken as checked now.
    bool Before(std::string_view Text) { return BeforeHash(std::hash<std::string_view>{}(Text)); }
    // The same for Text with a tag of its own (a text and what it was made with).
    bool Before(std::string_view Text, uint64_t Tag) {
        return BeforeHash(std::hash<std::string_view>{}(Text) ^ (Tag * 0x9E3779B97F4A7C15ull));
    }

private:
    bool BeforeHash(uint64_t Hash) {
        const uint64_t h = Hash | 1;  // 0 marks a free slot
        size_t i = size_t(h) & (Slots - 1);
        for (; Hashes[i]; i = (i + 1) & (Slots - 1))
            if (Hashes[i] == h) return true;
        if (++Count > Slots / 4 * 3) {
            Hashes.fill(0);
            Count = 1;
            i = size_t(h) & (Slots - 1);
        }
        Hashes[i] = h;
        return false;
    }

    static constexpr size_t Slots = size_t(1) << 16;
    std::array<uint64_t, Slots> Hashes{};
    size_t Count = 0;
};
