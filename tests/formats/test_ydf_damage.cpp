// A job saved by the program and damaged as copy tools, text editors and transfers cut
// short damage it: OPEN either reads it exactly as it was saved, or tells every place it
// could not read with its line and what it took instead; it never takes a default in
// silence. Every damage is made from the saved job itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/SetCfg.h"
#include "core/SetCfgKeys.h"
#include "core/TextFile.h"
#include "core/UniPoint.h"
#include "core/UniText.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "support/FieldValues.h"
#include "support/Fixture.h"

namespace {

using TLines = std::vector<std::string>;

void ExpectSameLines(const TLines& Got, const TLines& Want);

class YdfDamageTest : public KestrilonTest {
protected:
    // The job of every row: tools with passes on three layers, four operations linked to
    // the objects, objects of every kind, a Czech text and Czech names, a setting off its
    // start-up value.
    void MakeJob() {
        Start = TStart{JobCfgText(true), Glob.Tool, Glob.SpolParObr};
        const char* names[] = {"Fréza 3 mm", "Gravírka V90", "Kulová fréza"};
        const int layers[] = {1, 3, 5};
        // Every other layer's tool without passes, as a new job's tools are.
        for (int n = 1; n <= ToolLayerCount; ++n) Glob.Tool[n].Pruchod.fill(TPruchod{-1, -1, NoFeedValue, NoSpeedValue});
        for (int k = 0; k < 3; ++k) {
            TTool& T = Glob.Tool[layers[k]];
            T.JmNastroje = names[k];
            T.SpodniPrumer = 3 - k;
            T.Radius = k * 0.25L;
            T.UhelSpicky = 90;
            T.Pruchod[1] = TPruchod{0.5L, 2, 10, 12000};
            T.Pruchod[2] = TPruchod{1.25L, 2, 8, 12000};
            T.AngleA = 15 * k;
            T.Material.Tech.Vf = 7.5L + k;
        }
        Glob.SpolParObr.VelUnit = MmPerMin;
        Glob.SpolParObr.Poznamka = "Deska z buku";
        Glob.AutoRegen = !Glob.AutoRegen;
        // The text styles as a program folder has them (a style without a font reads as
        // the stroke font).
        for (ParText* style : {&TextStyle, &DimTextStyle}) {
            style->JmFontu = IntFontName;
            style->Vyska = 5;
            style->WidthFactor = 1;
        }
        // A square 10 mm wide at x = 100, a path through (6.32, 28), a point, a 3D path.
        StartObj(Osy{100, 0});
        for (const Osy p : {Osy{110, 0}, Osy{110, 10}, Osy{100, 10}, Osy{100, 0}}) AddSeg(p, 0, CoordTol);
        TObjHeader* square = MakeObj(1, S, E);
        StartObj(Osy{0, 0});
        AddSeg(Osy{6.32L, 28}, 0, CoordTol);
        AddSeg(Osy{20, 28}, 0.5L, CoordTol);
        TObjHeader* path = MakeObj(3, S, E);
        TObjHeader* point = EnPoint.Add(Osy{4, 4}, 5, S, E);
        StartObj3D(Osy3D{1, 2, -0.5L});
        AddSeg3D(Osy3D{5, 2, -1}, 0, CoordTol);
        MakeObj3D(5, S, E);
        WorkText = ParText{};
        WorkText.Text = Utf8ToCp1250("Žluťoučký kůň");
        WorkText.JmFontu = IntFontName;
        WorkText.Vyska = 7.5L;
        WorkText.WidthFactor = 1;
        WorkText.Origin = Osy{20, 30};
        ASSERT_NE(EnText.Add(3, S, E, false), nullptr);
        const char* ops[] = {"Obrys čtverce", "Kapsa", "Dráha", "Vrtání bodu"};
        for (int i = 0; i < 4; ++i) {
            TCamOp& op = OpList.Cam[i];
            op.Name = ops[i];
            op.MasterOp = -1;
            op.OpType = OpTypeContour;
            op.La1 = layers[i % 3];
            op.Inside = i % 2;
            op.Depth = 1.5L;
        }
        OpList.CamCnt = 4;
        CamOpAddParent(square, 0);
        CamOpAddParent(square, 1);
        CamOpAddParent(path, 2);
        CamOpAddParent(point, 3);
    }

    // The job's text as the save writes it, in either form, once the job was opened:
    // opening sets the settings dialogs' fields in the program's number format, as a
    // started program has them.
    std::string Saved(bool Pack) {
        std::string text;
        EXPECT_TRUE(YdfJobText(File, true, Pack, text));
        EXPECT_TRUE(Open(text));
        EXPECT_FALSE(Read.Damaged) << Told();
        EXPECT_TRUE(YdfJobText(File, true, Pack, text));
        return text;
    }
    static TLines Lines(const std::string& Text) { return SplitTextLines(Text); }
    // The lines the reading takes: all but the save's date and time.
    static TLines Compared(const std::string& Text) {
        TLines l = Lines(Text);
        if (l.size() > 3) l.erase(l.begin() + 1, l.begin() + 3);
        return l;
    }

    // Opens Bytes as OPEN does, from the start-up state of what a job holds: the job is
    // then what was read.
    bool Open(const std::string& Bytes) {
        FreeObjList(S, E);
        ClearOpList(OpList);
        Glob.Tool = Start.Tools;
        Glob.SpolParObr = Start.Common;
        JobTextToGlobalCfg(Start.Cfg);
        Read = TReadResult();
        const bool read = LoadYdfText(File, Bytes, TYdfLoadOptions::Whole(true), Read);
        Read.GiveTo(S, E);
        return read;
    }
    // What the user is told, as one text.
    std::string Told() const {
        std::string all;
        for (const std::string& m : Read.Messages()) all += m + "\n";
        return all;
    }

    // Bytes either read as the job Saved holds it, untold, or told with the line Line
    // (0: any line); never taken otherwise without a word.
    void ExpectExactOrTold(const std::string& Bytes, const std::string& Saved, bool Pack, size_t Line) {
        const bool read = Open(Bytes);
        if (!read) {
            // Refused whole, naming the line.
            EXPECT_NE(Told().find("line "), std::string::npos) << Told();
            return;
        }
        std::string again;
        ASSERT_TRUE(YdfJobText(File, true, Pack, again));
        if (!Read.Damaged) {
            SCOPED_TRACE("read without a word; told: " + Told());
            ExpectSameLines(Compared(again), Compared(Saved));
            return;
        }
        // Told by its line, or as a section missing as a whole.
        const std::string said = Line ? "řádek " + std::to_string(Line) + ":" : "řádek ";
        EXPECT_TRUE(Told().find(said) != std::string::npos || (!Line && Told().find("chybí oddíl") != std::string::npos))
            << Told();
    }

    // What a job holds as the program starts.
    struct TStart {
        std::string Cfg;
        TToolArr Tools;
        TSpolParObr Common;
    } Start;
    TObjHeader*& S = MainVars.DataStart;
    TObjHeader*& E = MainVars.DataEnd;
    TReadResult Read;
    const std::string File = "/jobs/deska.ydf";
};

std::string Joined(const TLines& L, const std::string& End = "\r\n") {
    std::string t;
    for (const std::string& l : L) t += l + End;
    return t;
}

// A line of a layer after the fifth: the lines of every layer repeat one pattern, which
// the first layers show.
bool Repeats(const std::string& Line) {
    const size_t b = Line.find_first_not_of(' ');
    if (b == std::string::npos || b == 0) return false;
    const size_t digits = Line.compare(b, 5, "Layer") == 0 ? b + 5 : Line[b] == 'T' ? b + 1 : std::string::npos;
    return digits < Line.size() && std::isdigit(uint8_t(Line[digits])) && std::atoi(Line.c_str() + digits) > 5;
}

// The lines, the first that differs named.
void ExpectSameLines(const TLines& Got, const TLines& Want) {
    for (size_t i = 0; i < Got.size() && i < Want.size(); ++i)
        if (Got[i] != Want[i]) {
            ADD_FAILURE() << "line " << i << ": " << Got[i] << " instead of " << Want[i];
            return;
        }
    EXPECT_EQ(Got.size(), Want.size());
}

size_t Find(const TLines& L, const std::string& Start, size_t From = 0) {
    for (size_t i = From; i < L.size(); ++i)
        if (L[i].rfind(Start, 0) == 0) return i;
    ADD_FAILURE() << "no line starts with " << Start;
    return 0;
}

// A whole job in every line-end convention, and saved again in UTF-8 by an editor with
// and without a byte order mark, reads exactly as saved: the editor's UTF-8 is said.
TEST_F(YdfDamageTest, EveryLineEndAndUtf8ReadExactlyAsSaved) {
    MakeJob();
    for (const bool pack : {true, false}) {
        const std::string saved = Saved(pack);
        const TLines l = Lines(saved);
        std::string mixed;
        const char* ends[] = {"\n", "\r\n", "\r", "\r\r\n"};
        for (size_t i = 0; i < l.size(); ++i) mixed += l[i] + ends[i % 4];
        const std::pair<const char*, std::string> rows[] = {
            {"LF", Joined(l, "\n")},
            {"CR", Joined(l, "\r")},
            {"CR CR LF", Joined(l, "\r\r\n")},
            {"every end in turn", mixed},
            {"UTF-8", Cp1250ToUtf8(saved)},
            {"UTF-8 with BOM", "\xEF\xBB\xBF" + Cp1250ToUtf8(Joined(l, "\n"))},
        };
        for (const auto& [name, bytes] : rows) {
            SCOPED_TRACE(std::string(name) + (pack ? ", packed" : ", keyed"));
            ASSERT_TRUE(Open(bytes));
            EXPECT_FALSE(Read.Damaged) << Told();
            std::string again;
            ASSERT_TRUE(YdfJobText(File, true, pack, again));
            ExpectSameLines(Compared(again), Compared(saved));
            const bool utf8 = std::string(name).find("UTF-8") != std::string::npos;
            EXPECT_EQ(Told().find("UTF-8") != std::string::npos, utf8) << Told();
            EXPECT_EQ(Glob.Tool[1].JmNastroje, "Fréza 3 mm");
            EXPECT_EQ(OpList.Cam[2].Name, "Dráha");
        }
    }
}

// The damages of the table, each made from the saved job: told with the line it is on,
// and the job's readable parts kept.
TEST_F(YdfDamageTest, EachDamageIsToldWithItsLine) {
    MakeJob();
    const std::string saved = Saved(true);
    struct TRow {
        const char* Name;
        // Damages the lines; the line (from 1) the message names.
        std::function<size_t(TLines&)> Damage;
        std::function<void()> Kept;
    };
    const TRow rows[] = {
        {"a tool line cut after its diameter",
         [](TLines& L) {
             const size_t i = Find(L, "  T1=");
             size_t cut = 0;
             for (int k = 0; k < 3; ++k) cut = L[i].find(',', cut + 1);
             L[i].resize(cut);
             return i + 1;
         },
         [] { EXPECT_EQ(Glob.Tool[1].JmNastroje, "Fréza 3 mm"); }},
        {"a tool's block missing",
         [](TLines& L) {
             const size_t i = Find(L, "  T3=");
             while (L[i].rfind("  T3=", 0) == 0 || L[i].rfind("    T3", 0) == 0) L.erase(L.begin() + long(i));
             return Find(L, "ENDTOOLS") + 1;
         },
         [] { EXPECT_EQ(Glob.Tool[5].JmNastroje, "Kulová fréza"); }},
        {"an object's Layer= line missing",
         [](TLines& L) {
             const size_t i = Find(L, "  PLINE", Find(L, "OBJECTS"));
             L.erase(L.begin() + long(Find(L, "    Layer=", i)));
             return i + 1;
         },
         [this] { EXPECT_EQ(CountObjs(S), 5); }},
        {"an operation's OpLa1= line missing",
         [](TLines& L) {
             const size_t i = Find(L, "  OpName=Kapsa");
             L.erase(L.begin() + long(Find(L, "  OpLa1=", i)));
             return i + 1;
         },
         [] { EXPECT_EQ(OpList.CamCnt, 4); }},
        {"an operation's OpPar= line with 24 fields",
         [](TLines& L) {
             const size_t i = Find(L, "  OpPar=", Find(L, "  OpName=Kapsa"));
             L[i].resize(L[i].rfind(';'));
             return i + 1;
         },
         [] {
             EXPECT_EQ(OpList.CamCnt, 4);
             EXPECT_EQ(OpList.Cam[3].Name, "Vrtání bodu");
         }},
        {"a vertex line cut after its x",
         [](TLines& L) {
             const size_t i = Find(L, "    LineTo x=6.32 ");
             L[i] = "    LineTo x=6.32";
             return i + 1;
         },
         [this] { EXPECT_EQ(CountObjs(S), 5); }},
        {"a capital O for a zero",
         [](TLines& L) {
             const size_t i = Find(L, "    LineTo x=110.0 y=0.0");
             L[i] = "    LineTo x=11O.0 y=0.0";
             return i + 1;
         },
         [this] { EXPECT_EQ(CountObjs(S), 5); }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TLines l = Lines(saved);
        const size_t line = row.Damage(l);
        ASSERT_TRUE(Open(Joined(l)));
        EXPECT_TRUE(Read.Damaged);
        EXPECT_NE(Told().find("řádek " + std::to_string(line) + ":"), std::string::npos) << Told();
        row.Kept();
        // The same damage through a copy tool's CR CR LF and an editor's UTF-8.
        for (const std::string& other : {Joined(l, "\r\r\n"), Cp1250ToUtf8(Joined(l))}) {
            ASSERT_TRUE(Open(other));
            EXPECT_NE(Told().find("řádek " + std::to_string(line) + ":"), std::string::npos) << Told();
        }
    }
}

// The line cut short where a copy cut short or an editor leaves it: a line of several
// fields loses its later half, a vertex its last coordinate, a number or a switch its
// value, a word its later half. Empty for a line whose value is a text, which any cut
// leaves a text (a name cut short is a name).
std::string CutShort(const std::string& Line) {
    const size_t b = Line.find_first_not_of(' ');
    const size_t eq = Line.find('=');
    if (eq == std::string::npos) return b == std::string::npos || Line.size() - b < 4 ? "" : Line.substr(0, b + (Line.size() - b) / 2);
    const std::string value = Line.substr(eq + 1);
    if (Line.find("x=") != std::string::npos && Line.find(" y=") != std::string::npos) return Line.substr(0, Line.rfind(' '));
    for (const char sep : {',', ';'}) {
        if (value.find(sep) == std::string::npos) continue;
        size_t fields = 0, cut = eq + 1;
        for (const char c : value) fields += c == sep;
        for (size_t k = 0; k <= fields / 2; ++k) cut = Line.find(sep, cut + 1);
        return Line.substr(0, cut);
    }
    // The HPGL dialogs' scales are the texts of their fields.
    const bool text = Line.find("  Hp") == 0;
    const bool number = !value.empty() && (std::isdigit(uint8_t(value[0])) || value[0] == '-');
    const bool flag = value == "TRUE" || value == "FALSE";
    return (number || flag) && !text ? Line.substr(0, eq + 1) : "";
}

// A line of which a record holds as many as its object has: a vertex after the start, a
// link to an operation. Nothing counts them, so one left out leaves another object.
bool CountedByNothing(const std::string& Line) {
    for (const char* word : {"LineTo ", "ArcTo ", "OpParrent=", "OpChild="})
        if (Line.find(word) != std::string::npos) return true;
    return false;
}

// The number of a pass line's pass and its tool's part of the key ("    T1Pruchod"); 0
// for any other line.
int PassRow(const std::string& Line, std::string& Tool) {
    const size_t p = Line.find("Pruchod");
    if (p == std::string::npos || Line.find('=') < p) return 0;
    Tool = Line.substr(0, p + 7);
    return std::atoi(Line.c_str() + p + 7);
}

// A line of a tool's last pass: the writer writes the passes a tool has, and none after
// it tells of it.
bool LastPass(const TLines& L, size_t I) {
    std::string tool, other;
    const int row = PassRow(L[I], tool);
    if (!row) return false;
    for (size_t k = I + 1; k < L.size(); ++k)
        if (PassRow(L[k], other) > row && other == tool) return false;
    return true;
}

// The rule over every line the writer writes, in both forms: the line left out, or cut
// short, is read as saved or told; never taken otherwise in silence.
TEST_F(YdfDamageTest, EveryLineLeftOutOrCutIsReadAsSavedOrTold) {
    MakeJob();
    for (const bool pack : {true, false}) {
        const std::string saved = Saved(pack);
        const TLines l = Lines(saved);
        // The keyed form differs from the packed one only in its tools and its layers'
        // settings lines.
        const size_t tools = Find(l, "TOOLS"), toolsEnd = Find(l, "ENDTOOLS");
        for (size_t i = 0; i < l.size(); ++i) {
            if (Repeats(l[i])) continue;
            if (!pack && (i < tools || i > toolsEnd) && l[i].rfind("  Layer", 0) != 0) continue;
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + l[i] + (pack ? ", packed" : ", keyed"));
            if (!LastPass(l, i) && !CountedByNothing(l[i])) {
                TLines out = l;
                out.erase(out.begin() + long(i));
                ExpectExactOrTold(Joined(out), saved, pack, 0);
            }
            const std::string cut = CutShort(l[i]);
            if (cut.empty() || cut == l[i]) continue;
            TLines damaged = l;
            damaged[i] = cut;
            ExpectExactOrTold(Joined(damaged), saved, pack, 0);
        }
    }
}

}  // namespace

namespace {

// Counted objects of a kind in the drawing's top level.
int CountOf(const TObjHeader* P, uint8_t Type) {
    int n = 0;
    for (; P; P = P->Next) n += P->Type == Type;
    return n;
}

// Readings that took a job otherwise than it holds without a word, or refused it naming
// another line than the damaged one: each is now read as the file holds it, or told by
// the line it is on (Line; 0: no line is told), and the rest of the job is read.
TEST_F(YdfDamageTest, EveryReadingOnceSilentIsToldByItsLine) {
    MakeJob();
    const std::string saved = Saved(true);
    const TLines l = Lines(saved);
    const std::string bom = "\xEF\xBB\xBF";
    const size_t text = Find(l, "    Text="), kapsa = Find(l, "  OpName=Kapsa"), tool1 = Find(l, "  T1=");
    // The job in an editor's UTF-8 but the lines Keep, which stay in the code page.
    auto utf8But = [&](std::vector<size_t> Keep) {
        std::string t;
        for (size_t i = 0; i < l.size(); ++i)
            t += (std::find(Keep.begin(), Keep.end(), i) != Keep.end() ? l[i] : Cp1250ToUtf8(l[i])) + "\r\n";
        return t;
    };
    auto with = [&](size_t At, const std::string& Line) {
        TLines d = l;
        d[At] = Line;
        return Joined(d);
    };
    auto replaced = [&](const std::string& From, const std::string& To) { return with(Find(l, From), To); };
    const std::string czechText = Utf8ToCp1250("Žluťoučký kůň");
    auto textIs = [this](const std::string& T) {
        for (TObjHeader* p = S; p; p = p->Next)
            if (p->Type == ObjText) return AsText(p)->Text.Get() == T;
        return false;
    };
    struct TRow {
        const char* Name;
        std::string Bytes;
        size_t Line;           // the line told (from 1), 0 for none
        const char* Told;      // a part of what is told, or null when nothing is
        std::function<void()> Kept;
    };
    const TRow rows[] = {
        // Two code pages in one job: the editor's lines read as UTF-8, the other told.
        {"UTF-8 with a byte order mark and one line pasted from a Windows-1250 job", bom + utf8But({text}), text + 1,
         "není v kódování UTF-8 jako ostatní řádky",
         [&] {
             EXPECT_EQ(Glob.Tool[1].JmNastroje, "Fréza 3 mm");
             EXPECT_TRUE(textIs(czechText));
         }},
        {"UTF-8 that only UTF-8 reads, and a stray byte", [&] {
             std::string t = utf8But({});
             const size_t at = t.find("OpName=Kapsa");
             return t.insert(at + 10, "\xFF");
         }(), kapsa + 1, "není v kódování UTF-8 jako ostatní řádky",
         [&] {
             EXPECT_EQ(Glob.Tool[3].JmNastroje, "Gravírka V90");
             EXPECT_TRUE(textIs(czechText));
             EXPECT_EQ(OpList.Cam[1].Name, Cp1250ToUtf8("Kap\xFFsa"));
         }},
        // Without a sign of UTF-8 the job is read as the program writes it, and the lines
        // an editor's UTF-8 would have made are named.
        {"UTF-8 without a sign and one line pasted", utf8But({text}), tool1 + 1, "by v kódování UTF-8 zněl jinak",
         [&] { EXPECT_TRUE(textIs(czechText)); }},
        // A tool line cut short: one file, one tool, whatever the program held before.
        {"a tool line cut after its diameter", with(tool1, l[tool1].substr(0, l[tool1].find(",3.0,") + 5)), tool1 + 1,
         "vzato jako u výchozího nástroje: rádius 0.0, úhel špičky 45.0",
         [&] {
             const TTool first = Glob.Tool[1];
             Start.Tools[1].Radius = 1.5L;
             Start.Tools[1].UhelSpicky = 60;
             ASSERT_TRUE(Open(with(tool1, l[tool1].substr(0, l[tool1].find(",3.0,") + 5))));
             Start.Tools[1] = Glob.Tool[1];
             EXPECT_TRUE(Glob.Tool[1] == first);
             EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 3);
             EXPECT_EQ(Glob.Tool[1].UhelSpicky, 45);
         }},
        {"a letter in a tool's diameter", with(tool1, [&] {
             std::string t = l[tool1];
             return t.replace(t.find(",3.0,"), 5, ",3x0,");
         }()), tool1 + 1, "pole „průměr“ (3x0) nelze přečíst",
         [&] {
             EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 0.2L);
             EXPECT_EQ(Glob.Tool[3].JmNastroje, "Gravírka V90");
             EXPECT_EQ(CountObjs(S), 5);
         }},
        {"a polyline whose segment lines are missing", [&] {
             TLines d = l;
             d.erase(d.begin() + long(Find(d, "    LineTo x=6.32")), d.begin() + long(Find(d, "    LineTo x=6.32") + 2));
             return Joined(d);
         }(), Find(l, "  PLINE", Find(l, "  ENDPLINE")) + 1, "nemá žádný úsek", nullptr},
        {"a text of blanks only", [&] {
             TLines d = l;
             const size_t end = Find(d, "ENDOBJECTS");
             d.insert(d.begin() + long(end), {"  TEXT", "    Layer=", "    Text=   ", "    Font=YF01.SHP",
                                               "    Heigth=7.5", "    WidthFactor=1.0", "    Rotate=0.0", "    Angle=0.0",
                                               "    MirrorY=FALSE", "    OriginX=0.0", "    OriginY=0.0", "    Justify=0",
                                               "  ENDTEXT"});
             return Joined(d);
         }(), 0, nullptr,
         [&] {
             EXPECT_EQ(CountOf(S, ObjText), 2);
             EXPECT_EQ(AsText(E)->Text.Get(), "   ");
         }},
        // Refusals and notes that named another line than the damaged one, or none.
        {"ENDTOOLS written ENDTOOL", replaced("ENDTOOLS", "ENDTOOL"), Find(l, "ENDTOOLS") + 1, "„ENDTOOL“ nerozpoznán",
         [&] { EXPECT_EQ(Glob.Tool[5].JmNastroje, "Kulová fréza"); }},
        {"an end line with trailing blanks", replaced("  ENDPLINE", "  ENDPLINE   "), 0, nullptr,
         [&] { EXPECT_EQ(CountObjs(S), 5); }},
        {"SETUP misspelled SETPU", replaced("SETUP", "SETPU"), Find(l, "SETUP") + 1, "„SETPU“ nerozpoznán", nullptr},
        {"TOOLS misspelled TOLS", replaced("TOOLS", "TOLS"), Find(l, "TOOLS") + 1, "„TOLS“ nerozpoznán", nullptr},
        {"section words in lower case", [&] {
             TLines d = l;
             d[Find(d, "TOOLS")] = "tools";
             d[Find(d, "ENDTOOLS")] = "endtools";
             d[Find(d, "OBJECTS")] = "objects";
             return Joined(d);
         }(), 0, nullptr,
         [&] {
             EXPECT_EQ(Glob.Tool[1].JmNastroje, "Fréza 3 mm");
             EXPECT_EQ(CountObjs(S), 5);
         }},
        // The operations' lines split as their reader splits them.
        {"the operations' section words in lower case, a key with spaces around it", [&] {
             TLines d = l;
             d[Find(d, "CAMOPLIST")] = "camoplist";
             d[Find(d, "ENDCAMOPLIST")] = "  endcamoplist  ";
             const size_t i = Find(d, "  OpLa1=", kapsa);
             d[i] = "  OpLa1 = " + d[i].substr(8);
             return Joined(d);
         }(), 0, nullptr,
         [&] {
             EXPECT_EQ(OpList.CamCnt, 4);
             EXPECT_EQ(OpList.Cam[1].La1, 3);
         }},
        {"a tab in an operation's key", [&] {
             TLines d = l;
             const size_t i = Find(d, "  OpLa1=", kapsa);
             d[i] = "  OpLa1\t=" + d[i].substr(8);
             return Joined(d);
         }(), Find(l, "  OpLa1=", kapsa) + 1, "„OpLa1\t=3“ nerozpoznán",
         [&] { EXPECT_EQ(OpList.CamCnt, 4); }},
        // A tab is no blank around a section word: the section is not read, and said so.
        {"the settings' start word after a tab", replaced("SETUP", "\tSETUP"), Find(l, "SETUP") + 1,
         "„\tSETUP“ nerozpoznán", nullptr},
        {"a layer colour written as if hexadecimal", with(Find(l, "  Layer50="), "  Layer50=T50,1,x5535,0"),
         Find(l, "  Layer50=") + 1, "nelze přečíst", nullptr},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        ASSERT_TRUE(Open(row.Bytes)) << Told();
        if (row.Told) {
            EXPECT_NE(Told().find(row.Told), std::string::npos) << Told();
            if (row.Line) EXPECT_NE(Told().find("ádek " + std::to_string(row.Line)), std::string::npos) << Told();
        } else {
            EXPECT_EQ(Told(), "");
        }
        if (row.Kept) row.Kept();
    }
    // UTF-16 is said to be so, as the other readers say it.
    std::string utf16 = "\xFF\xFE";
    for (const char c : saved) utf16 += std::string{c, '\0'};
    EXPECT_FALSE(Open(utf16));
    EXPECT_NE(Told().find("je text v kódování UTF-16"), std::string::npos) << Told();
    EXPECT_FALSE(Open(""));
    EXPECT_NE(Told().find("je prázdný"), std::string::npos) << Told();
}

}  // namespace

namespace {

// A number field of the job's lines: the line (the first starting with Prefix at or after
// the first line starting with Anchor), and which part of it holds the number: the value
// after "=" (Field 0, Key empty), field Field (from 1) of a ";" list, or the value of the
// record's key Key ("x=").
struct TJobNumber {
    std::string Anchor, Prefix;
    size_t Field = 0;
    std::string Key;
    bool Angle = false;  // degrees: a value is taken within one turn

    size_t LineIn(const TLines& L) const { return Find(L, Prefix, Find(L, Anchor)); }
    // Where the number stands in the line.
    std::pair<size_t, size_t> Span(const std::string& Line) const {
        if (!Key.empty()) {
            const size_t b = Line.find(" " + Key + "=") + Key.size() + 2;
            const size_t e = Line.find(' ', b);
            return {b, (e == std::string::npos ? Line.size() : e) - b};
        }
        size_t b = Line.find('=') + 1;
        for (size_t k = 1; k < Field; ++k) b = Line.find(';', b) + 1;
        const size_t e = Field ? Line.find(';', b) : std::string::npos;
        return {b, (e == std::string::npos ? Line.size() : e) - b};
    }
    std::string In(const std::string& Line) const {
        const auto [b, n] = Span(Line);
        return Line.substr(b, n);
    }
    std::string With(std::string Line, const std::string& Value) const {
        const auto [b, n] = Span(Line);
        return Line.replace(b, n, Value);
    }
};

// Every number of a job the program reads itself (the settings block, the operations, the
// records of the drawing), given each of the values people write: read as meant, told by
// its line with the value then used, or the job refused naming the line; never an old or
// default value kept in silence.
TEST_F(YdfDamageTest, EveryNumberOfTheJobIsReadAsMeantOrToldWithTheValueUsed) {
    MakeJob();
    // The job without its tool sections, which are read and told by the tools' own
    // readers: the settings, the operations and the drawing.
    TJobSections sections;
    sections.CamOpsToFile = JobSections().CamOpsToFile;
    sections.FileToCamOps = JobSections().FileToCamOps;
    const auto open = [&](const std::string& Bytes) {
        FreeObjList(S, E);
        ClearOpList(OpList);
        JobTextToGlobalCfg(Start.Cfg);
        Read = TReadResult();
        const bool read = LoadYdfText(File, Bytes, TYdfLoadOptions::Whole(true), Read, sections);
        Read.GiveTo(S, E);
        return read;
    };
    std::string saved;
    ASSERT_TRUE(YdfJobText(File, true, true, saved, sections));
    ASSERT_TRUE(open(saved));
    ASSERT_TRUE(YdfJobText(File, true, true, saved, sections));
    const TLines l = Lines(saved);
    std::vector<TJobNumber> fields;
    // Each way the settings block reads a number (every key of it: the settings' own test).
    std::vector<std::pair<TCfgKey::TRead, TCfgKey::TWrite>> ways;
    for (const TCfgKey& k : CfgKeys()) {
        if (k.Number == TCfgKey::NoNumber || k.Owner != TCfgOwner::Job) continue;
        if (std::find(ways.begin(), ways.end(), std::pair{k.ReadFn, k.WriteFn}) != ways.end()) continue;
        ways.push_back({k.ReadFn, k.WriteFn});
        fields.push_back({"SETUP", "  " + k.Key + "="});
    }
    // The text style's height, which the reading mends when it is none.
    fields.push_back({"SETUP", "  Heigth="});
    for (const char* key : {"  OpStatus=", "  OpMID=", "  OpType=", "  OpLa1=", "  OpLa2="}) fields.push_back({"CAMOPLIST", key});
    for (size_t f : {7, 8, 9, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25})
        fields.push_back({"CAMOPLIST", "  OpPar=", f});
    fields.push_back({"OBJECTS", "    Start x=", 0, "x"});
    fields.push_back({"OBJECTS", "    LineTo", 0, "y"});
    fields.push_back({"OBJECTS", "    ArcTo", 0, "a", true});
    fields.push_back({"  POINT", "    Start", 0, "y"});
    for (const char* key : {"    Heigth=", "    WidthFactor=", "    OriginX=", "    OriginY=", "    Justify="})
        fields.push_back({"  TEXT", key});
    for (const char* key : {"    Rotate=", "    Angle="}) fields.push_back({"  TEXT", key, 0, "", true});
    size_t cases = 0;
    for (const TJobNumber& f : fields) {
        const size_t at = f.LineIn(l);
        for (const TFieldValue& v : FieldValues) {
            SCOPED_TRACE(f.With(l[at], v.Text));
            TLines d = l;
            d[at] = f.With(l[at], v.Text);
            ++cases;
            if (!open(Joined(d))) {
                EXPECT_NE(Told().find("line " + std::to_string(at + 1) + ":"), std::string::npos) << Told();
                continue;
            }
            const std::string note = NoteOfLine(Told(), at + 1);
            if (!note.empty()) {
                EXPECT_TRUE(SaysValueUsed(note)) << note;
                continue;
            }
            std::string again;
            ASSERT_TRUE(YdfJobText(File, true, true, again, sections));
            const TLines a = Lines(again);
            std::string taken = f.In(a[f.LineIn(a)]);
            TFieldValue meant = v;
            // An angle is taken within one turn, as the reading always took it.
            if (f.Angle && v.Meant && std::fabs(v.Value) < 1e6L) meant.Value = std::fmod(v.Value, 360.0L);
            if (f.Angle && ReadNumberText(taken).Ok() && std::fabs(ReadNumberText(taken).Value - meant.Value) > 180)
                meant.Value += meant.Value < 0 ? 360 : -360;
            EXPECT_TRUE(WrittenAsMeant(taken, meant)) << "taken as " << taken << " without a word; told: " << Told();
        }
    }
    EXPECT_GT(cases, 250u);
}

}  // namespace
