// Every number of every tool file the program writes and reads again, replaced by a text
// a person or another program may leave there: read as meant, or named with its line
// and the value then used; none kept without a word.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Glob.h"
#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "platform/ScriptResponder.h"
#include "support/Fixture.h"
#include "tools/MillsetFile.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolGeoFile.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolLibPick.h"
#include "tools/ToolMatLibDg.h"
#include "tools/ToolParamDgs.h"
#include "tools/ToolSectionLines.h"
#include "tools/ToolSmallDgs.h"
#include "tools/ToolTechFile.h"
#include "tools/UniTType.h"

namespace {

const char* const Texts[] = {"2.5mm", "abc", "", "-1", "1e309", "1 000", "0 5"};

// The number a text means where it is one ("1 000" is a thousand); null where it is none.
const char* Meant(std::string_view T) { return T == "-1" ? "-1" : T == "1 000" ? "1000" : nullptr; }

// A kind of file: its text as the program writes it, the state a reading starts from,
// and a reading of a text into that state, giving what was read (as the program writes
// it) with the notes located at the file's lines. Field says which value of a line
// (its key as written, the value's comma field) is a number of a tool to try (one of
// each key: a block repeated holds the same fields); Prior: a value not taken keeps
// what the state held (else the reading names what it takes instead).
struct TKind {
    const char* Name;
    std::function<std::string()> Written;
    std::function<void()> Reset;
    std::function<std::string(const std::string& Text, TReadNotes& Notes)> Read;
    std::function<bool(std::string_view Key, size_t Field)> Field = [](std::string_view, size_t) { return true; };
    bool Prior = true;
};

struct TField {
    size_t Line, Field;
};

// The number fields of Text that Kind tries: a value SecNum reads, one of each key in
// its block (the key with its block's header, digits left out).
std::vector<TField> NumberFields(const std::string& Text, const TKind& Kind) {
    const std::vector<std::string> lines = SplitTextLines(Text);
    std::vector<TField> out;
    std::set<std::string> seen;
    std::string block;
    auto noDigits = [](std::string S) {
        std::erase_if(S, [](char C) { return C >= '0' && C <= '9'; });
        return S;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const size_t eq = l.find('=');
        if (l.find_first_not_of(' ') != std::string::npos && l[l.find_first_not_of(' ')] == '[') block = noDigits(l);
        if (eq == std::string::npos) continue;
        const std::string key = l.substr(0, eq);
        TFieldReader r{std::string_view(l).substr(eq + 1)};
        std::string_view f;
        for (size_t k = 0;; ++k) {
            const bool more = r.Next(f);
            if (!more) f = r.Rest();
            Extended x = 0;
            if (SecNum(f, x) && Kind.Field(key, k) && seen.insert(block + "|" + noDigits(key) + "|" + std::to_string(k)).second)
                out.push_back(TField{i, k});
            if (!more) break;
        }
    }
    return out;
}

std::string WithField(const std::string& Text, const TField& F, std::string_view V) {
    std::vector<std::string> lines = SplitTextLines(Text);
    std::string& l = lines[F.Line];
    size_t from = l.find('=') + 1;
    for (size_t k = 0; k < F.Field; ++k) from = l.find(',', from) + 1;
    const size_t to = l.find(',', from);
    l.replace(from, (to == std::string::npos ? l.size() : to) - from, V);
    return JoinTextLines(lines);
}

// The note at Line (from 1), or null.
const TReadNote* NoteAt(const TReadNotes& N, size_t Line, std::vector<TReadNote>& Keep) {
    Keep = N.Sorted();
    for (const TReadNote& n : Keep)
        if (n.Line == Line) return &n;
    return nullptr;
}

// Whether a note says what is used in the value's place.
bool SaysWhatIsUsed(const std::string& T) {
    // A height taken that lies at or below the material's top is told with the height.
    for (const char* s : {"hodnota zůstala, jak byla (", "vzato", "je má prázdná", "průchodu je prázdná", "má dál typ",
                          "neleží nad materiálem"})
        if (T.find(s) != std::string::npos) return true;
    return false;
}

// Each number field of the kind's file with each text: what went wrong, for the message.
std::vector<std::string> Check(const TKind& K) {
    std::vector<std::string> wrong;
    const std::string text = K.Written();
    K.Reset();
    TReadNotes first;
    const std::string asWritten = K.Read(text, first);
    if (!first.Empty()) return {std::string(K.Name) + " as written: " + first.Text()};
    const std::vector<TField> fields = NumberFields(text, K);
    if (fields.empty()) return {std::string(K.Name) + ": no number fields"};
    const std::vector<std::string> lines = SplitTextLines(text);
    for (const TField& F : fields)
        for (const char* T : Texts) {
            const std::string where = std::string(K.Name) + ", line " + std::to_string(F.Line + 1) + " \"" +
                                      lines[F.Line] + "\", field " + std::to_string(F.Field) + " := \"" + T + "\": ";
            K.Reset();
            TReadNotes notes;
            const std::string read = K.Read(WithField(text, F, T), notes);
            std::vector<TReadNote> keep;
            if (const TReadNote* n = NoteAt(notes, F.Line + 1, keep)) {
                if (!SaysWhatIsUsed(n->Text)) wrong.push_back(where + "named without what is used: " + n->Text);
                if (K.Prior && read != asWritten) wrong.push_back(where + "named, but the value was not kept");
                continue;
            }
            const char* meant = Meant(T);
            if (!meant) {
                wrong.push_back(where + "kept or taken in silence" + (notes.Empty() ? "" : " (" + notes.Text() + ")"));
                continue;
            }
            K.Reset();
            TReadNotes meantNotes;
            if (K.Read(WithField(text, F, meant), meantNotes) != read)
                wrong.push_back(where + "read otherwise than \"" + meant + "\" is read");
        }
    return wrong;
}

void ExpectEveryValueReadOrNamed(const TKind& K) {
    SCOPED_TRACE(K.Name);
    const std::vector<std::string> wrong = Check(K);
    std::string shown;
    for (size_t i = 0; i < wrong.size() && i < 12; ++i) shown += wrong[i] + "\n";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " values:\n" << shown;
}

class ToolFileValuesTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        SetCfgDecimalSeparator('.');
        InitMaterial();
        InitToolLib();
        InitToolType();
        InitTool();
        ToolLibTmp = Glob.ToolLib;
        TTool& T = ToolLibTmp[0].Tool;
        T.JmNastroje = "Fréza Ž";
        T.MatNastroje = "HSS";
        T.SpodniPrumer = 3.175L;
        T.Radius = 0.5L;
        T.UhelSpicky = 60;
        T.HorniPrumer = 6;
        T.DelkaBritu = 12;
        T.Tnum = 7;
        T.Dnum = 8;
        T.ToolType = 2;
        T.PocetBritu = 3;
        Lib = ToolLibTmp;
    }
    void TearDown() override {
        SetCfgDecimalSeparator(0);
        KestrilonTest::TearDown();
    }
    // The lines of a text as the readers that take lines read already are given them.
    struct TLines {
        explicit TLines(const std::string& T) : Text(T), Views(SplitTextLineViews(Text)) {}
        std::string Text;
        TLineViews Views;
    };
    std::vector<TToolLib> Lib;
};

// A geometry file in both forms: the library's export and the tool dialog's own. Both
// readers read either form (the dialog's "Ze souboru", the library's import).
TEST_F(ToolFileValuesTest, GeometryFilesNameEveryValueTheyDoNotTake) {
    TTool tool;
    const TKind kinds[] = {
        {"the tool dialog's .geo", [&] { return JoinTextLines(GeoFileLines(Lib[0].Tool)); },
         [&] { tool = Lib[0].Tool; },
         [&](const std::string& Text, TReadNotes& Notes) {
             TProgramText text("tool.Geo");
             text.Take(Text);
             // Whatever the file holds, every line of it not taken is in the notes.
             (void)GeoFileToTool(text, tool, &Notes);
             Notes.Locate(text.Lines());
             return JoinTextLines(GeoFileLines(tool));
         }},
        {"the library's .geo", [&] { return JoinTextLines(ToolGeoLines(0)); }, [&] { ToolLibTmp = Lib; },
         [&](const std::string& Text, TReadNotes& Notes) {
             const TLines L(Text);
             LoadToolGeoSection("tool.geo", true, 0, &L.Views, &Notes);
             Notes.Locate(L.Views);
             return JoinTextLines(ToolGeoLines(0));
         }},
    };
    for (const TKind& K : kinds) ExpectEveryValueReadOrNamed(K);
}

// The library's other exports (a material's cutting data, plunges and outputs, and the
// whole tool), the library and tool-type files, a machining set in both its forms, and
// the job's layer sections of cutting data, plunges and outputs.
TEST_F(ToolFileValuesTest, EveryOtherToolFileNamesEveryValueItDoesNotTake) {
    using namespace ToolFile;
    auto libRead = [&](auto Load, auto Lines) {
        return [=](const std::string& Text, TReadNotes& Notes) {
            const TLines L(Text);
            Load("tool", 0, -1, &L.Views, &Notes);
            Notes.Locate(L.Views);
            return JoinTextLines(Lines(false, 0, -1, nullptr));
        };
    };
    auto wholeTool = [] {
        std::string t = JoinTextLines(ToolGeoLines(0));
        AppendToolTech(t, false, 0, -1);
        AppendToolPlunges(t, false, 0, -1);
        AppendToolOuts(t, false, 0, -1);
        return t;
    };
    TToolLayers first;
    first.set(1);
    auto layerRead = [&](auto Load, auto Lines) {
        return [=](const std::string& Text, TReadNotes& Notes) {
            const TLines L(Text);
            Notes.Whole = false;  // the other layers are not written
            Load("job.ydf", Glob.Tool, &L.Views, &Notes);
            Notes.Locate(L.Views);
            return JoinTextLines(Lines(false, -1, -1, &first));
        };
    };
    const TToolArr tools = Glob.Tool;
    const TSpolParObr common = Glob.SpolParObr;
    auto layerOne = [](std::string_view Key, size_t) { return Key == "  T1"; };
    auto setRead = [&](bool Pack) {
        return [=, &first](const std::string& Text, TReadNotes& Notes) {
            const TLines L(Text);
            Notes.Whole = false;  // as the tool dialog reads a set: the other layers are not written
            bool found = false;
            LinesToMillset(L.Views, false, found, "tool.set", &Notes);
            Notes.Locate(L.Views);
            return JoinTextLines(MillsetLines(Pack, false, &first));
        };
    };
    // The set's tool of layer 1, with two passes, and its common parameters; the stock
    // material goes by its name (MatIndex is not read).
    Glob.Tool[1].Pruchod[1] = TPruchod{0.5L, -1, 5, 10000};
    Glob.Tool[1].Pruchod[2] = TPruchod{1, 2, 5, 10000};
    Glob.Tool[1].AngleA = 15;
    const TToolArr setTools = Glob.Tool;
    auto setField = [](std::string_view Key, size_t) {
        return Key.substr(0, 4) == "  T1" || Key.substr(0, 6) == "    T1" ||
               (Key.substr(0, 3) != "  T" && Key != "  MatIndex");
    };
    auto file = [&](const char* Name, const std::string& Text) { return WriteFile(Name, Text); };
    TToolFileRead read;
    const TKind kinds[] = {
        {"the library's .tech", [] { return JoinTextLines(ToolTechLines(false, 0, -1)); }, [&] { ToolLibTmp = Lib; },
         libRead(LoadLibToolTech, ToolTechLines)},
        {"the library's .plun", [] { return JoinTextLines(ToolPlungesLines(false, 0, -1)); },
         [&] { ToolLibTmp = Lib; }, libRead(LoadLibToolPlunges, ToolPlungesLines)},
        {"the library's .outs", [] { return JoinTextLines(ToolOutsLines(false, 0, -1)); }, [&] { ToolLibTmp = Lib; },
         libRead(LoadLibToolOuts, ToolOutsLines)},
        {"the library's .tool",
         [&] {
             EXPECT_TRUE(ExportLibTool(InDir("whole.tool"), 0));
             return ReadFile(InDir("whole.tool"));
         },
         [&] { ToolLibTmp = Lib; },
         [&](const std::string& Text, TReadNotes& Notes) {
             const TLines L(Text);
             LoadToolGeoSection("whole.tool", true, 0, &L.Views, &Notes);
             LoadLibToolTech("whole.tool", 0, -1, &L.Views, &Notes);
             LoadLibToolPlunges("whole.tool", 0, -1, &L.Views, &Notes);
             LoadLibToolOuts("whole.tool", 0, -1, &L.Views, &Notes);
             Notes.Locate(L.Views);
             return wholeTool();
         }},
        {"ToolLib.ylf",
         [] {
             Glob.ToolLib.resize(1);
             return ToolLibText();
         },
         [] {
             InitMaterial();
             InitToolLib();
             Glob.ToolLib.resize(1);
         },
         [&](const std::string& Text, TReadNotes& Notes) {
             (void)ReadToolLibFile(file("ToolLib.ylf", Text), read);
             Notes = read.Notes;
             return ToolLibText();
         },
         // A list material belongs to no tool: its TID line is not read.
         [](std::string_view Key, size_t) {
             return Key.find('[') == std::string_view::npos && Key != "    MatCount" && Key != "  TID";
         }},
        {"TTypeDef.ytf", [] { return ToolTypeText(); }, [] { InitToolType(); },
         [&](const std::string& Text, TReadNotes& Notes) {
             (void)ReadToolTypeFile(file("TTypeDef.ytf", Text), read);
             Notes = read.Notes;
             return ToolTypeText();
         },
         [](std::string_view Key, size_t) {
             return Key.find('[') == std::string_view::npos && Key.find("TypesCount") == std::string_view::npos;
         }},
        {"a machining set (.set)", [&] { return JoinTextLines(MillsetLines(true, false, &first)); },
         [&] {
             Glob.Tool = setTools;
             Glob.SpolParObr = common;
         },
         setRead(true), setField, false},
        {"a machining set in its keyed form", [&] { return JoinTextLines(MillsetLines(false, false, &first)); },
         [&] {
             Glob.Tool = setTools;
             Glob.SpolParObr = common;
         },
         setRead(false), setField, false},
        {"the job's TECH section", [&] { return JoinTextLines(ToolTechLines(false, -1, -1, &first)); },
         [&] { Glob.Tool = tools; }, layerRead([](auto... A) { return LoadToolTechSection(A...); }, ToolTechLines),
         layerOne},
        {"the job's PLUNGES section", [&] { return JoinTextLines(ToolPlungesLines(false, -1, -1, &first)); },
         [&] { Glob.Tool = tools; },
         layerRead([](auto... A) { return LoadToolPlungesSection(A...); }, ToolPlungesLines),
         [](std::string_view Key, size_t Field) { return Key == "  T1" && Field > 0; }},
        {"the job's OUTS section", [&] { return JoinTextLines(ToolOutsLines(false, -1, -1, &first)); },
         [&] { Glob.Tool = tools; }, layerRead([](auto... A) { return LoadToolOutsSection(A...); }, ToolOutsLines),
         layerOne},
    };
    for (const TKind& K : kinds) ExpectEveryValueReadOrNamed(K);
}

// The library dialog and the tool dialog open side by side, as a user moves a tool's
// geometry between them through its files.
class ToolGeometryFilesTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        SetCfgDecimalSeparator('.');
        InitMaterial();
        InitToolLib();
        InitToolType();
        InitTool();
        // Every field of the geometry set, the diameters with more digits than the
        // dialogs show.
        Tool = Glob.ToolLib[2].Tool;
        Tool.JmNastroje = "Kuželová fréza Ř 60°";
        Tool.MatNastroje = "Slinutý karbid K10";
        Tool.SpodniPrumer = 10.0L / 3;
        Tool.Radius = 0.1L + 0.2L;
        Tool.UhelSpicky = 59.5L;
        Tool.HorniPrumer = 6.35L;
        Tool.DelkaBritu = 12.7L;
        Tool.Tnum = 17;
        Tool.Dnum = 18;
        Tool.ToolType = 2;
        Tool.PocetBritu = 3;
        Glob.ToolLib[2].Tool = Tool;
        CreateConfirmDialog();
        CreateCMDParamDialog();
        CreateValSelectDialog();
        CreateCopyFromToolDialog();
        CreateGenParamDialog();
        CreateToolLibOpenDialog();
        CreateToolLocDialog();
        CreateToolDialog();
        CreateToolMatLibDialogForm();
        ToolMatLibDialog->DoShow();
        Glob.ToolLoc = 2;  // the tool dialog's tool from and to a file
        ToolDialog->DoShow();
    }
    void TearDown() override {
        SetCfgDecimalSeparator(0);
        KestrilonTest::TearDown();
    }
    static TToolMatLibDialog& L() { return *ToolMatLibDialog; }
    static TToolDialog& D() { return *ToolDialog; }
    // The library's geometry node of record N shown.
    static void LibGeometry(int N) {
        const TTreeView& T = *L().TrVLibList;
        int i = -1;
        for (int k = 0; k <= N; ++k)
            do ++i;
            while (size_t(i) < T.Nodes.size() && T.Nodes[size_t(i)].Text != "Geometrie");
        ASSERT_LT(size_t(i), T.Nodes.size());
        L().TrVLibList->SelectNode(i);
    }
    // The tool dialog's layer N (its tab N - 1) shown.
    static void Layer(int N) { D().TabControl->ChoosePage(N - 1); }
    void LibExport(int N, const std::string& File) {
        LibGeometry(N);
        R.ExpectSave(File);
        L().SbtnExport->Click();
    }
    void LibImport(int N, const std::string& File, const std::string& Told = {}) {
        LibGeometry(N);
        R.ExpectSave(File);
        if (!Told.empty()) R.ExpectMessage(mrOk, Told);
        L().SbtnImport->Click();
    }
    // "Do souboru" and "Ze souboru" of layer N; Told: the message the reading shows.
    void ToolSave(int N, const std::string& File) {
        Layer(N);
        R.ExpectSave(File);
        D().BtnSaveTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    }
    void ToolOpen(int N, const std::string& File, const std::string& Told = {}) {
        Layer(N);
        R.ExpectOpen(File);
        if (!Told.empty()) R.ExpectMessage(mrOk, Told);
        D().BtnOpenTool->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    }
    static void ExpectGeometry(const TTool& T, const TTool& Want) {
        EXPECT_EQ(T.JmNastroje, Want.JmNastroje);
        EXPECT_EQ(T.MatNastroje, Want.MatNastroje);
        EXPECT_EQ(T.SpodniPrumer, Want.SpodniPrumer);
        EXPECT_EQ(T.Radius, Want.Radius);
        EXPECT_EQ(T.UhelSpicky, Want.UhelSpicky);
        EXPECT_EQ(T.HorniPrumer, Want.HorniPrumer);
        EXPECT_EQ(T.DelkaBritu, Want.DelkaBritu);
        EXPECT_EQ(T.Tnum, Want.Tnum);
        EXPECT_EQ(T.Dnum, Want.Dnum);
        EXPECT_EQ(T.ToolType, Want.ToolType);
        EXPECT_EQ(T.PocetBritu, Want.PocetBritu);
    }
    TTool Tool;
    TScriptResponder R;
};

// What the library's export writes, the tool dialog's "Ze souboru" reads, and the
// library's import too; what the tool dialog's "Do souboru" writes, both read as well:
// every field of the geometry to the last bit. (A file the library wrote gave the tool
// dialog nothing at all.)
TEST_F(ToolGeometryFilesTest, EitherWriterReadsBackExactlyInEitherReader) {
    LibExport(2, InDir("library.geo"));
    ToolOpen(3, InDir("library.geo"));
    ASSERT_TRUE(R.Done());
    ExpectGeometry(ToolTmp[3], Tool);
    EXPECT_EQ(ToolTmp[3].TID, -1);
    LibImport(4, InDir("library.geo"));
    ASSERT_TRUE(R.Done());
    ExpectGeometry(ToolLibTmp[4].Tool, Tool);

    ToolSave(3, InDir("dialog.Tool"));
    ASSERT_TRUE(R.Done());
    ASSERT_TRUE(TextFileExists(InDir("dialog.geo")));
    EXPECT_EQ(ReadFile(InDir("dialog.geo")).find("GEO"), std::string::npos);  // the dialog's own form
    ToolOpen(5, InDir("dialog.geo"));
    LibImport(3, InDir("dialog.geo"));
    ASSERT_TRUE(R.Done());
    ExpectGeometry(ToolTmp[5], Tool);
    ExpectGeometry(ToolLibTmp[3].Tool, Tool);
}

// A value either reader cannot take is named with the file and its line and what the
// tool keeps; the rest of the file is read. (Both kept the old diameter without a word,
// and the tool dialog took 1e309, which the next opening of the saved job refused.)
TEST_F(ToolGeometryFilesTest, AValueNotTakenIsNamedInEitherDialog) {
    LibExport(2, InDir("library.geo"));
    ToolSave(1, InDir("dialog.Tool"));
    ASSERT_TRUE(R.Done());
    const TTool layer1 = ToolTmp[1];
    auto replaced = [&](const std::string& File, const std::string& Key, const std::string& Value) {
        std::string t = ReadFile(File);
        const size_t at = t.find(Key + "=");
        t.replace(at, t.find('\r', at) - at, Key + "=" + Value);
        return WriteFile(std::string(Value == "1e309" ? "far" : "unit") + ".geo", t);
    };
    const std::string unit = replaced(InDir("library.geo"), "SpodniPrumer", "2.5mm");
    const TTool before = ToolTmp[2];
    ToolOpen(2, unit,
             "řádek 4: „SpodniPrumer=2.5mm“ nelze přečíst: hodnota zůstala, jak byla (" +
                 CfgRegionalReal(before.SpodniPrumer) + ")");
    ASSERT_TRUE(R.Done());
    EXPECT_NE(R.Shown.back().find("Soubor " + unit + " nebyl přečten celý"), std::string::npos) << R.Shown.back();
    EXPECT_EQ(ToolTmp[2].SpodniPrumer, before.SpodniPrumer);
    EXPECT_EQ(ToolTmp[2].JmNastroje, Tool.JmNastroje);
    EXPECT_EQ(ToolTmp[2].HorniPrumer, Tool.HorniPrumer);

    const std::string far = replaced(InDir("dialog.geo"), "SpodniPrumer", "1e309");
    const Extended kept = ToolLibTmp[0].Tool.SpodniPrumer;
    LibImport(0, far,
              "řádek 3: „SpodniPrumer=1e309“ je mimo rozsah (0 až 1000000): hodnota zůstala, jak byla (" +
                  CfgRegionalReal(kept) + ")");
    ASSERT_TRUE(R.Done());
    EXPECT_NE(R.Shown.back().find("Soubor " + far + " nebyl přečten celý"), std::string::npos) << R.Shown.back();
    EXPECT_EQ(ToolLibTmp[0].Tool.SpodniPrumer, kept);
    EXPECT_EQ(ToolLibTmp[0].Tool.HorniPrumer, layer1.HorniPrumer);
}

}  // namespace
