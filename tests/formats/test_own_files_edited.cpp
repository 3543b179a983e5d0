// The program's own files as a user's text editor leaves them: each kind the program
// writes (the job, a machining set, the tool library, the tool types, a tool's geometry
// in both forms, the settings, the command table), with texts in every one of its text
// fields, saved again in UTF-8 with and without a byte order mark, reads every text as
// written or names the line it reads otherwise; a decimal comma typed into a number of a
// comma-separated line is named with its line and takes none of the line's fields in
// another's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "commands/UniCom.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniText.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "tools/MillsetFile.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolGeoFile.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

// What a reading gave: the texts of the kind's fields (UTF-8), and all it told.
struct TRead {
    std::vector<std::string> Texts;
    std::string Told;
};

// A kind of the program's own files: its text fields given the texts, written by the
// program's writer (bytes), and read back by its reader.
struct TKind {
    const char* Name;
    size_t Fields;
    std::function<std::string(const std::vector<std::string>& Texts)> Write;
    std::function<TRead(const std::string& Bytes)> Read;
};

class OwnFilesEditedTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        Prev = SetResponder(&R);
        InitMaterial();
        InitToolLib();
        InitToolType();
        InitTool();
        Glob.TabLayer[LayerOrig].Show = Glob.TabLayer[1].Show = true;
        JobTextToGlobalCfg(JobCfgText(true));
    }
    void TearDown() override {
        FreeObjList(S, E);
        ClearOpList(OpList);
        SetResponder(Prev);
        KestrilonTest::TearDown();
    }

    // The job's text fields: the names, materials and notes of the tools of layers 1 to 3,
    // the stock material and the job's note, a text, an operation's name.
    std::string JobWith(const std::vector<std::string>& T) {
        FreeObjList(S, E);
        ClearOpList(OpList);
        for (int n = 1; n <= 3; ++n) {
            Glob.Tool[n].JmNastroje = T[size_t(3 * n - 3)];
            Glob.Tool[n].MatNastroje = T[size_t(3 * n - 2)];
            Glob.Tool[n].Poznamka = T[size_t(3 * n - 1)];
        }
        Glob.Tool[1].SpodniPrumer = Glob.Tool[1].HorniPrumer = 2.5;
        Glob.Tool[1].Pruchod[1] = TPruchod{0.5, 1.5, 10.5, 12000};
        Glob.SpolParObr.MatPolot = T[9];
        Glob.SpolParObr.Poznamka = T[10];
        StartObj(Osy{0, 0});
        AddSeg(Osy{10, 0}, 0, CoordTol);
        AddSeg(Osy{10, 5}, 0, CoordTol);
        TObjHeader* path = MakeObj(1, S, E);
        TCamOp& op = OpList.Cam[0];
        op.Name = T[12];
        op.MasterOp = -1;
        op.OpType = OpTypeContour;
        op.La1 = 1;
        OpList.CamCnt = 1;
        CamOpAddParent(path, 0);
        WorkText = ParText{};
        WorkText.Text = Utf8ToCp1250(T[11]);
        WorkText.JmFontu = IntFontName;
        WorkText.Vyska = 5;
        WorkText.WidthFactor = 1;
        WorkText.Origin = Osy{1, 2};
        EnText.Add(1, S, E, false, true);
        std::string text;
        EXPECT_TRUE(YdfJobText(Job, true, true, text));
        return text;
    }
    // The job read as OPEN reads it, from a start without its texts.
    TRead ReadJob(const std::string& Bytes) {
        FreeObjList(S, E);
        ClearOpList(OpList);
        InitTool();
        Glob.SpolParObr.MatPolot = Glob.SpolParObr.Poznamka = "";
        TReadResult read;
        TRead r;
        EXPECT_TRUE(LoadYdfText(Job, Bytes, TYdfLoadOptions::Whole(true), read, JobSections()));
        read.GiveTo(S, E);
        for (const std::string& m : read.Messages()) r.Told += m + "\n";
        for (int n = 1; n <= 3; ++n)
            for (const std::string* t : {&Glob.Tool[n].JmNastroje, &Glob.Tool[n].MatNastroje, &Glob.Tool[n].Poznamka})
                r.Texts.push_back(*t);
        r.Texts.push_back(Glob.SpolParObr.MatPolot);
        r.Texts.push_back(Glob.SpolParObr.Poznamka);
        const TObjHeader* text = E;
        r.Texts.push_back(text && text->Type == ObjText ? Cp1250ToUtf8(AsText(const_cast<TObjHeader*>(text))->Text.Get())
                                                        : std::string());
        r.Texts.push_back(OpList.CamCnt > 0 ? OpList.Cam[0].Name : std::string());
        return r;
    }

    // A machining set's text fields: the tools of layers 1 to 3, the stock and the note.
    static std::string SetWith(const std::vector<std::string>& T) {
        ToolTmp = Glob.Tool;
        for (int n = 1; n <= 3; ++n) {
            ToolTmp[n].JmNastroje = T[size_t(3 * n - 3)];
            ToolTmp[n].MatNastroje = T[size_t(3 * n - 2)];
            ToolTmp[n].Poznamka = T[size_t(3 * n - 1)];
        }
        ToolTmp[1].SpodniPrumer = ToolTmp[1].HorniPrumer = 2.5;
        ToolTmp[1].Pruchod[1] = TPruchod{0.5, 1.5, 10.5, 12000};
        Glob.SpolParObr.MatPolot = T[9];
        Glob.SpolParObr.Poznamka = T[10];
        return JoinTextLines(MillsetLines(true, true));
    }
    TRead ReadSet(const std::string& Bytes) {
        const std::string file = WriteFile("TOOL/sada.set", Bytes);
        InitTool();
        ToolTmp = Glob.Tool;
        Glob.SpolParObr.MatPolot = Glob.SpolParObr.Poznamka = "";
        TReadNotes notes;
        notes.Whole = false;
        TRead r;
        EXPECT_TRUE(LoadMillset(file, true, &notes));
        if (!notes.Empty()) r.Told = notes.Message(file);
        for (int n = 1; n <= 3; ++n)
            for (const std::string* t : {&ToolTmp[n].JmNastroje, &ToolTmp[n].MatNastroje, &ToolTmp[n].Poznamka})
                r.Texts.push_back(*t);
        r.Texts.push_back(Glob.SpolParObr.MatPolot);
        r.Texts.push_back(Glob.SpolParObr.Poznamka);
        return r;
    }

    std::vector<TKind> Kinds() {
        std::vector<TKind> k;
        k.push_back({"job", 13, [this](const auto& T) { return JobWith(T); }, [this](const auto& B) { return ReadJob(B); }});
        k.push_back({"machining set", 11, [](const auto& T) { return SetWith(T); },
                     [this](const auto& B) { return ReadSet(B); }});
        k.push_back({"tool library", 8,
                     [](const auto& T) {
                         for (size_t i = 0; i < 3; ++i) {
                             Glob.ToolLib[i].Tool.JmNastroje = T[2 * i];
                             Glob.ToolLib[i].Tool.MatNastroje = T[2 * i + 1];
                         }
                         Glob.Material[0].Jmeno = T[6];
                         Glob.ToolLib[0].Material[0].Jmeno = T[7];
                         return ToolLibText();
                     },
                     [this](const auto& B) {
                         InitMaterial();
                         InitToolLib();
                         TToolFileRead f;
                         EXPECT_TRUE(ReadToolLibFile(WriteFile("ToolLib.ylf", B), f));
                         TRead r{{}, f.Notes.Text()};
                         for (size_t i = 0; i < 3; ++i) {
                             r.Texts.push_back(Glob.ToolLib[i].Tool.JmNastroje);
                             r.Texts.push_back(Glob.ToolLib[i].Tool.MatNastroje);
                         }
                         r.Texts.push_back(Glob.Material[0].Jmeno);
                         r.Texts.push_back(Glob.ToolLib[0].Material[0].Jmeno);
                         return r;
                     }});
        k.push_back({"tool types", 3,
                     [](const auto& T) {
                         for (size_t i = 0; i < 3; ++i) Glob.MillToolType[i].Name = T[i];
                         return ToolTypeText();
                     },
                     [this](const auto& B) {
                         InitToolType();
                         TToolFileRead f;
                         EXPECT_TRUE(ReadToolTypeFile(WriteFile("TTypeDef.ytf", B), f));
                         TRead r{{}, f.Notes.Text()};
                         for (size_t i = 0; i < 3; ++i) r.Texts.push_back(Glob.MillToolType[i].Name);
                         return r;
                     }});
        k.push_back({"tool geometry of the tool dialog", 2,
                     [](const auto& T) {
                         TTool t = Glob.Tool[1];
                         t.JmNastroje = T[0];
                         t.MatNastroje = T[1];
                         return JoinTextLines(GeoFileLines(t));
                     },
                     [](const auto& B) {
                         TProgramText text("TOOL/nastroj.geo");
                         text.Take(B);
                         TTool t;
                         TReadNotes notes;
                         EXPECT_TRUE(GeoFileToTool(text, t, &notes));
                         notes.Locate(text.Lines());
                         return TRead{{t.JmNastroje, t.MatNastroje}, notes.Text()};
                     }});
        k.push_back({"tool geometry of the library", 2,
                     [](const auto& T) {
                         ToolLibTmp = Glob.ToolLib;
                         ToolLibTmp[0].Tool.JmNastroje = T[0];
                         ToolLibTmp[0].Tool.MatNastroje = T[1];
                         return JoinTextLines(ToolGeoLines(0));
                     },
                     [this](const auto& B) {
                         ToolLibTmp = Glob.ToolLib;
                         TReadNotes notes;
                         EXPECT_TRUE(LoadToolGeoSection(WriteFile("TOOL/nastroj.geo", B), true, 0, nullptr, &notes));
                         return TRead{{ToolLibTmp[0].Tool.JmNastroje, ToolLibTmp[0].Tool.MatNastroje}, notes.Text()};
                     }});
        k.push_back({"settings", 2,
                     [](const auto& T) {
                         Glob.BakFilesDir = T[0];
                         Glob.GCodeEd = T[1];
                         return std::string(DefaultCfgVersionLine) + "\r\n" + GlobalCfgText(true);
                     },
                     [this](const auto& B) {
                         Glob.BakFilesDir = Glob.GCodeEd = "";
                         TReadNotes notes;
                         EXPECT_TRUE(FileToGlobalCfg(WriteFile("Default.cfg", B), &notes));
                         return TRead{{Glob.BakFilesDir, Glob.GCodeEd}, notes.Text()};
                     }});
        k.push_back({"command table", 3,
                     [](const auto& T) {
                         InitComTable();
                         for (size_t i = 0; i < 3; ++i) Prikaz[i + 1].MenuName = T[i];
                         std::vector<std::string> lines;
                         for (const std::string& l : ComSetLines()) lines.push_back(Utf8ToCp1250(l));
                         return JoinTextLines(lines);
                     },
                     [this](const auto& B) {
                         WriteFile("ComSet.cfg", B);
                         R.Shown.clear();
                         EXPECT_TRUE(LoadComSet());
                         TRead r;
                         for (const std::string& s : R.Shown) r.Told += s + "\n";
                         for (size_t i = 0; i < 3; ++i) r.Texts.push_back(Prikaz[i + 1].MenuName);
                         return r;
                     }});
        return k;
    }

    TObjHeader*& S = MainVars.DataStart;
    TObjHeader*& E = MainVars.DataEnd;
    const std::string Job = "/jobs/nastroje.ydf";
    TCmdResponder R;
    TResponder* Prev = nullptr;
};

// The texts of a kind's fields: words people type (no letter of them holds a byte the
// code page has no character for, so no mark of UTF-8 decides for the reading), or
// accented letters standing alone (UTF-8 of them reads as other letters of the code page
// too: such a line may be named instead).
std::vector<std::string> Samples(size_t Fields, bool Alone) {
    static const char* const Words[] = {"Fréza válc. 2mm", "Slinutý karbid", "Hliník dural", "Ocel tvrzená",
                                        "Žlutý štítek",    "Průměr čepu",    "Mosaz ČSN",    "Tvrdé dřevo"};
    static const char* const Letters[] = {"é", "Ž", "č", "ů", "Š", "í", "ý", "ě"};
    std::vector<std::string> s;
    for (size_t k = 0; k < Fields; ++k)
        s.push_back(std::string(Alone ? Letters[k % std::size(Letters)] : Words[k % std::size(Words)]) + " " +
                    std::to_string(k + 1));
    return s;
}

// Every kind, each text field holding a word (or a letter alone), read as the program
// wrote it, and saved again by an editor in UTF-8 with and without a byte order mark:
// every text reads as written, or the reading names what it read otherwise.
TEST_F(OwnFilesEditedTest, EveryTextOfEveryKindReadsAsWrittenWhateverTheEditorSavedItIn) {
    enum TSaved { AsWritten, Utf8, Utf8Bom };
    const char* const SavedNames[] = {"as the program wrote it", "in UTF-8 without a mark", "in UTF-8 with a mark"};
    for (const TKind& k : Kinds())
        for (const bool alone : {false, true}) {
            const std::vector<std::string> texts = Samples(k.Fields, alone);
            const std::string written = k.Write(texts);
            for (const TSaved saved : {AsWritten, Utf8, Utf8Bom}) {
                SCOPED_TRACE(std::string(k.Name) + ", " + (alone ? "letters alone" : "words") + ", " +
                             SavedNames[saved]);
                const std::string bytes = saved == AsWritten ? written
                                          : saved == Utf8    ? Cp1250ToUtf8(written)
                                                             : "\xEF\xBB\xBF" + Cp1250ToUtf8(written);
                const TRead r = k.Read(bytes);
                ASSERT_EQ(r.Texts.size(), k.Fields);
                for (size_t f = 0; f < k.Fields; ++f) {
                    if (r.Texts[f] == texts[f]) continue;
                    // Read otherwise only where a letter stands alone in an editor's UTF-8
                    // without a mark, and then named.
                    EXPECT_TRUE(alone && saved == Utf8) << f << ": " << r.Texts[f] << " for " << texts[f];
                    EXPECT_NE(r.Told.find("by v kódování UTF-8 zněl"), std::string::npos)
                        << f << ": " << r.Texts[f] << " for " << texts[f] << "\n" << r.Told;
                }
                // Words are read as written, and nothing is told of them.
                if (!alone) EXPECT_EQ(r.Told.find("by v kódování UTF-8 zněl"), std::string::npos) << r.Told;
            }
        }
}

// A decimal comma typed into a number of each comma-separated line of the job and of a
// machining set (a tool's line, a pass, and the job's cutting data, plunges and outputs):
// the line is named, and none of its fields is taken: the tools read are those of the
// file without the line.
TEST_F(OwnFilesEditedTest, ADecimalCommaInACommaSeparatedLineIsNamedAndShiftsNothing) {
    const std::vector<std::string> texts = Samples(13, false);
    const struct {
        const char* Line;
        const char* Section;  // the line is the first of layer 1 after this one
        const char* Key;
    } lines[] = {{"tool", "TOOLS", "  T1="},
                 {"pass", "TOOLS", "    T1Pruchod1="},
                 {"cutting data", "TECH", "  T1="},
                 {"plunge", "PLUNGES", "  T1="},
                 {"outputs", "OUTS", "  T1="}};
    for (const bool job : {true, false}) {
        const std::string written = job ? JobWith(texts) : SetWith(texts);
        for (const auto& l : lines) {
            const size_t section = written.find(std::string("\r\n") + l.Section + "\r\n");
            if (!job && section == std::string::npos) continue;  // a set holds the tools alone
            SCOPED_TRACE(std::string(job ? "job" : "machining set") + ", " + l.Line + " line");
            ASSERT_NE(section, std::string::npos);
            const size_t at = written.find(std::string("\r\n") + l.Key, section) + 2;
            const size_t end = written.find("\r\n", at);
            // The first decimal point of a number on the line.
            size_t dot = written.find('.', at + std::string(l.Key).size());
            while (dot < end && !std::isdigit(static_cast<unsigned char>(written[dot - 1]))) dot = written.find('.', dot + 1);
            ASSERT_LT(dot, end) << written.substr(at, end - at);
            std::string comma = written, without = written;
            comma[dot] = ',';
            without.erase(at, end + 2 - at);
            const size_t line = size_t(std::count(written.begin(), written.begin() + long(at), '\n')) + 1;
            const TRead read = job ? ReadJob(comma) : ReadSet(comma);
            const TToolArr tools = job ? Glob.Tool : ToolTmp;
            EXPECT_NE(read.Told.find("řádek " + std::to_string(line) + ": "), std::string::npos) << read.Told;
            EXPECT_NE(read.Told.find("čárka navíc"), std::string::npos) << read.Told;
            (void)(job ? ReadJob(without) : ReadSet(without));
            const TToolArr& none = job ? Glob.Tool : ToolTmp;
            for (int n = 1; n <= ToolLayerCount; ++n) EXPECT_TRUE(tools[n] == none[n]) << "layer " << n;
        }
    }
}

}  // namespace
