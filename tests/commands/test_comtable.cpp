// The command table and "ComSet.cfg".
#include <gtest/gtest.h>

#include "commands/UniCom.h"
#include "core/Global.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "platform/Forms.h"
#include "platform/ScriptResponder.h"
#include "support/Fixture.h"

namespace {

// Searches every line LogRing returns for the text anywhere inside it, so a test can match a
// message by its prefix and wording alone; an empty ring gives false.
bool LogHas(const std::string& text) {
    for (const std::string& l : LogRing())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Scans the table's rows 1 to ComCount by their Orig keyword. When no row matches, it returns one
// shared default-constructed row, so a lookup of an unknown command fails in the assertions rather
// than reading past the table.
const TPrikaz& Com(const std::string& orig) {
    for (int i = 1; i <= ComCount; ++i)
        if (Prikaz[i].Orig == orig) return Prikaz[i];
    static TPrikaz none;
    return none;
}

class ComTableTest : public KestrilonTest {
protected:
    // Converts the UTF-8 test text to code page 1250 before writing, so the file holds the bytes
    // the loader reads.
    void WriteComSet(const std::string& utf8) { WriteFile("ComSet.cfg", Utf8ToCp1250(utf8)); }
};

TEST_F(ComTableTest, BuiltInRowsInTableOrder) {
    InitComTable();
    struct Row { int i; const char* orig; bool undo; const char* menu; };
    for (Row r : {Row{1, "NEW", true, "NewMnu"}, Row{4, "SAVE", false, "SaveMnu"},
                  Row{11, "UNDO", false, "UndoMnu"}, Row{15, "ZOOMPR", false, "ZoomPreviewMnu"},
                  Row{25, "LINE", true, "LineMnu"}, Row{37, "INTELIHATCH", true, "InteliHatchMnu"},
                  Row{39, "CLIPCOPY", false, "ClipCopyMnu"}, Row{84, "STATISTIC", false, "LengthMnu"},
                  Row{91, "DIST", false, "DistMnu"}, Row{92, "POINTTOCIR", true, "PointToCircleMnu"},
                  Row{96, "SPEC", true, ""}, Row{100, "OPDELETE", true, ""},
                  Row{101, "SURFACE", true, "SurfaceMNU"}}) {
        EXPECT_EQ(Prikaz[r.i].Orig, r.orig) << r.i;
        EXPECT_EQ(Prikaz[r.i].Undo, r.undo) << r.i;
        EXPECT_STREQ(BuiltInCom(r.i).MenuItem, r.menu) << r.i;
        EXPECT_TRUE(Prikaz[r.i].RBtnRep);
        EXPECT_TRUE(Prikaz[r.i].User.empty());
    }
    // Counts the built-in rows that have Undo set; the total over all of them must be 70.
    int undo = 0;
    for (int i = 1; i <= BuiltInComCount; ++i) undo += Prikaz[i].Undo;
    EXPECT_EQ(undo, 70);
    // The user rows follow the built-ins, USER0 at 102 through USER99 at 201. Unlike the
    // built-ins, they default to Undo on and RBtnRep off.
    EXPECT_EQ(Prikaz[102].Orig, "USER0");
    EXPECT_EQ(Prikaz[201].Orig, "USER99");
    EXPECT_TRUE(Prikaz[201].Undo);
    EXPECT_FALSE(Prikaz[201].RBtnRep);
}

// Without ComSet.cfg the load shows one OK message, returns false and leaves the built-in rows as
// they were.
TEST_F(ComTableTest, MissingFileKeepsTheBuiltInTable) {
    TScriptResponder r;
    r.ExpectMessage(mrOk, "Error:Comset.cfg not found");
    EXPECT_FALSE(LoadComSet());
    EXPECT_TRUE(r.Done());
    EXPECT_TRUE(LogHas("Sys:Load Comset.cfg"));
    EXPECT_TRUE(LogHas("Err:FAILED Load ComSet.cfg, file not found"));
    EXPECT_EQ(Prikaz[25].Orig, "LINE");
}

TEST_F(ComTableTest, SampleLinesSetAliasCaptionFlagAndShortcut) {
    WriteComSet(
        "Kestrilon command set\r\n"
        "LINE=Ignored=L=FALSE\r\n"       // before STARTCOM: ignored
        "  startcom and more words\r\n"
        "line=Úsečka_dvou_bodů=l=TRUE=Ctrl+L\r\n"
        "Circle=Kružnice=c=FALSE\r\n"
        "ARC=Oblouk=A=false=\r\n"        // the flag is upper-cased; empty shortcut field
        "RECTANGLE=Obdélník s=R=FALSE\r\n"  // cut at the blank: alias and flag lost
        "POINT=\r\n"                     // keyword and one "=" only
        "MOVE\r\n"
        " COPY=Kopie=CP=FALSE\r\n"       // begins with a blank: empty
        "USER5=Můj=U5=TRUE=Shift+F5\r\n"
        "DIST=Vzdálenost=D=TRUE=Ctrl+=\r\n");
    TForm main("MainForm");
    auto* lineMnu = main.Make<TMenuItem>("LineMnu");
    auto* circleMnu = main.Make<TMenuItem>("CircleMnu");
    auto* newMnu = main.Make<TMenuItem>("NewMnu");
    newMnu->Caption = "Nový";
    // The lines that do not read whole, and the commands without a line, are told.
    TScriptResponder r;
    // Only the line cut at its blank is reported as damaged. The lines that are short or begin
    // with a blank produce no message of their own.
    r.ExpectMessage(mrOk, "řádek 7: „RECTANGLE=Obdélník s=R=FALSE“ není celý");
    ASSERT_TRUE(LoadComSet(&main));
    EXPECT_TRUE(r.Done());
    // The second message lists the built-in commands the file gives no line, beginning with NEW,
    // the first row.
    EXPECT_NE(r.Shown[0].find("chybí řádky příkazů NEW"), std::string::npos) << r.Shown[0];

    const TPrikaz& line = Com("LINE");
    EXPECT_EQ(line.MenuName, "Úsečka dvou bodů");
    EXPECT_EQ(line.User, "L");
    EXPECT_EQ(line.Short, "Ctrl+L");
    EXPECT_TRUE(line.RBtnRep);
    EXPECT_EQ(lineMnu->Caption, "Úsečka dvou bodů");
    EXPECT_EQ(lineMnu->ShortCut, "Ctrl+L");

    EXPECT_EQ(Com("CIRCLE").User, "C");
    EXPECT_FALSE(Com("CIRCLE").RBtnRep);
    EXPECT_EQ(circleMnu->ShortCut, "");
    EXPECT_FALSE(Com("ARC").RBtnRep);
    EXPECT_EQ(Com("ARC").Short, "");

    // The blank ends the line after "Obdélník", so the alias stays empty and RBtnRep keeps its
    // built-in true.
    EXPECT_EQ(Com("RECTANGLE").MenuName, "Obdélník");
    EXPECT_EQ(Com("RECTANGLE").User, "");
    EXPECT_TRUE(Com("RECTANGLE").RBtnRep);
    EXPECT_EQ(Com("POINT").MenuName, "");
    EXPECT_EQ(Com("COPY").User, "");
    EXPECT_TRUE(Com("COPY").RBtnRep);
    EXPECT_EQ(Com("USER5").User, "U5");
    EXPECT_EQ(Com("USER5").Short, "Shift+F5");
    // A shortcut ending in "=" is kept whole rather than being split as another field.
    EXPECT_EQ(Com("DIST").Short, "Ctrl+=");
    // An entry without a line ends with an empty caption.
    EXPECT_EQ(newMnu->Caption, "");
}

// A folder whose file keys TOOL with F2, zoom-in's own key, or keys two commands alike:
// each key keeps one item, so that Qt runs it, and the log names the item that lost it.
TEST_F(ComTableTest, AKeyAnotherItemHoldsIsDroppedAtLoad) {
    // ARC's "ctrl+l" reads as Ctrl+L, the same key as LINE's. LINE comes first, so it keeps the
    // key.
    WriteComSet(
        "STARTCOM\r\n"
        "TOOL=Nástroje==TRUE=F2\r\n"
        "LINE=Úsečka=L=TRUE=Ctrl+L\r\n"
        "ARC=Oblouk=A=TRUE=ctrl+l\r\n"
        "NEW=Nový==TRUE=Ctrl+O\r\n"
        "OPEN=Otevřít==TRUE=Ctrl+N\r\n");
    TForm main("MainForm");
    auto Item = [&main](const char* Name, const char* Key) {
        auto* I = main.Make<TMenuItem>(Name);
        I->ShortCut = Key;
        return I;
    };
    // ZoomInMnu holds F2 before the load, with no line in the file, and still keeps it.
    auto* zoomIn = Item("ZoomInMnu", "F2");
    auto* tool = Item("ToolMnu", "");
    auto* line = Item("LineMnu", "");
    auto* arc = Item("ArcMnu", "");
    // NEW and OPEN each ask for the key the other held before the load. Keeping both shows that
    // clashes are judged among the keys being given, not against keys already held.
    auto* newMnu = Item("NewMnu", "Ctrl+N");
    auto* open = Item("OpenMnu", "Ctrl+O");
    TScriptResponder r;
    r.ExpectMessage(mrOk, "chybí řádky příkazů");
    ASSERT_TRUE(LoadComSet(&main));
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(zoomIn->ShortCut, "F2");
    EXPECT_EQ(tool->ShortCut, "");
    EXPECT_TRUE(LogHas("Err:Shortcut F2 of ToolMnu already held by ZoomInMnu"));
    EXPECT_EQ(line->ShortCut, "Ctrl+L");
    EXPECT_EQ(arc->ShortCut, "");
    // Two items trading their keys keep both.
    EXPECT_EQ(newMnu->ShortCut, "Ctrl+O");
    EXPECT_EQ(open->ShortCut, "Ctrl+N");
}

// A file with no STARTCOM line returns false and changes neither the rows nor the menu captions.
TEST_F(ComTableTest, NoStartComLineAppliesNothing) {
    WriteComSet("LINE=Úsečka=L=FALSE\r\n");
    TForm main("MainForm");
    auto* newMnu = main.Make<TMenuItem>("NewMnu");
    newMnu->Caption = "Nový";
    TScriptResponder r;
    r.ExpectMessage(mrOk, "nemá řádek STARTCOM");
    EXPECT_FALSE(LoadComSet(&main));
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(Com("LINE").User, "");
    EXPECT_EQ(newMnu->Caption, "Nový");
}

TEST_F(ComTableTest, SavingWritesExactlyTheSpecifiedLines) {
    // LF-only line ends are accepted on load.
    WriteComSet("STARTCOM\nLINE=Úsečka=L=FALSE=Ctrl+L\nUSER5=Můj=U5=FALSE\n");  // LF line ends
    TScriptResponder r;
    r.ExpectMessage(mrOk, "chybí řádky příkazů");
    ASSERT_TRUE(LoadComSet());
    EXPECT_TRUE(r.Done());
    Prikaz[1].MenuName = "Nový výkres";
    SetComAlias(Prikaz[1], "n");
    // Saving writes STARTCOM and one line per built-in row, 1 + 101 = 102 lines, with CRLF ends
    // and no USER rows. Blanks in captions are written as underscores, and an empty shortcut field
    // is left off.
    ASSERT_TRUE(SaveComSet());
    EXPECT_TRUE(LogHas("Sys:Save Comset.cfg"));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(InDir("ComSet.cfg"), lines));
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], "STARTCOM");
    EXPECT_EQ(Cp1250ToUtf8(lines[1]), "NEW=Nový_výkres=N=TRUE");
    EXPECT_EQ(Cp1250ToUtf8(lines[25]), "LINE=Úsečka=L=FALSE=Ctrl+L");
    EXPECT_EQ(lines[101], "SURFACE===TRUE");
    std::string bytes = ReadFile(InDir("ComSet.cfg"));
    EXPECT_EQ(bytes.substr(0, 10), "STARTCOM\r\n");
    EXPECT_EQ(bytes.find("USER"), std::string::npos);
    // What was saved reads back the same.
    ASSERT_TRUE(LoadComSet());
    // The lower-case "n" given to SetComAlias comes back as "N".
    EXPECT_EQ(Prikaz[1].User, "N");
    EXPECT_EQ(Prikaz[1].MenuName, "Nový výkres");
    EXPECT_FALSE(Com("LINE").RBtnRep);
}

// Saving needs an existing file and does not create one.
TEST_F(ComTableTest, SaveNeedsTheFileToExist) {
    TScriptResponder r;
    r.ExpectMessage(mrOk, "Error:Comset.cfg not found");
    EXPECT_FALSE(SaveComSet());
    EXPECT_TRUE(LogHas("Err:FAILED Save ComSet.cfg, file not found"));
    EXPECT_FALSE(TextFileExists(InDir("ComSet.cfg")));
}

TEST_F(ComTableTest, ShortcutTexts) {
    struct Case { const char* in; const char* out; };
    // Modifier and key names are normalised in case. An unknown key such as F13, an unknown
    // modifier, an empty text, a bare modifier or a multi-letter key all give an empty text.
    for (Case c : {Case{"ctrl+s", "Ctrl+S"}, Case{"Shift+Ctrl+F12", "Shift+Ctrl+F12"}, Case{"F5", "F5"},
                   Case{"Alt+del", "Alt+Del"}, Case{"F13", ""}, Case{"Hyper+A", ""}, Case{"", ""},
                   Case{"Ctrl+", ""}, Case{"AB", ""}})
        EXPECT_EQ(TextToShortCut(c.in), c.out) << c.in;
}

} // namespace

namespace {

// The table's file as the program writes it, damaged: each damage told in one message
// that names its line, the commands it concerns keeping their built-in names; the whole
// file, in any line ends, tells nothing.
TEST_F(ComTableTest, DamagedFileIsToldByLine) {
    InitComTable();
    Prikaz[25].MenuName = "Úsečka";
    SetComAlias(Prikaz[25], "L");
    std::vector<std::string> table;
    // The file is built from the table as the program writes it. Index 0 is STARTCOM, so element i
    // is row i's line.
    for (const std::string& l : ComSetLines()) table.push_back(Utf8ToCp1250(l));
    const std::string whole = JoinTextLines(table);
    std::vector<std::string> cut = table, without = table;
    // The search starts at 5, past the "=" at index 4, and so finds the "=" after the caption.
    // "LINE=Úsečka=L=FALSE" becomes "LINE=Úsečka".
    cut[25] = cut[25].substr(0, cut[25].find('=', 5));  // "LINE=Úsečka": the alias and flag cut off
    // Index 30 is row 30's line, so that command is the one the message must name.
    without.erase(without.begin() + 30);
    const struct {
        const char* Name;
        std::string Text;
        std::string Told;  // empty: nothing told
    } cases[] = {
        {"whole", whole, ""},
        {"CR CR LF", whole, ""},
        {"a command's line cut", JoinTextLines(cut), "řádek 26: „LINE=Úsečka“ není celý"},
        {"a command's line missing", JoinTextLines(without), "chybí řádky příkazů " + Prikaz[30].Orig},
        {"cut at half", whole.substr(0, whole.size() / 2), "chybí řádky příkazů"},
        {"empty", "", "nemá řádek STARTCOM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text = c.Text;
        if (std::string(c.Name) == "CR CR LF")
            for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 3)) text.insert(at, "\r");
        WriteFile("ComSet.cfg", text);
        TScriptResponder r;
        if (!c.Told.empty()) r.ExpectMessage(mrOk, c.Told);
        LoadComSet();
        EXPECT_TRUE(r.Done());
        // LINE keeps its "L" unless the message names LINE or the file is empty. Row 25 lies in
        // the first half, so the half-cut file keeps it.
        EXPECT_EQ(Com("LINE").User, c.Told.find("LINE") == std::string::npos && std::string(c.Name) != "empty" ? "L" : "");
    }
}

}  // namespace
