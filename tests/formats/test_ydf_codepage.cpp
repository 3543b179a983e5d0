// The job's code page: a job the program wrote reads back exactly as written, whatever
// characters of its code page its texts and names hold; an editor's UTF-8 is read as
// UTF-8 where only UTF-8 makes sense of it, and told otherwise; a job of two code pages
// is told by the lines that read otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniText.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "core/TextCodePage.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "support/Fixture.h"

namespace {

// Where a sample of characters stands in the job; every other text and name is ASCII.
enum TPlace { pText, pTool, pMaterial, pOperation, pLayer, pStock, pCount };
const char* const PlaceNames[pCount] = {"text",       "tool name",  "material name",
                                        "operation name", "layer name", "stock material"};

class YdfCodePageTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        InitMaterial();
        InitToolLib();
        InitTool();
        for (int n = 1; n <= ToolLayerCount; ++n) {
            Glob.Tool[n].JmNastroje = "HM";
            Glob.Tool[n].MatNastroje = "Dural";
        }
        Glob.TabLayer[LayerOrig].Show = Glob.TabLayer[1].Show = true;
        // A job's settings as opening one leaves them.
        JobTextToGlobalCfg(JobCfgText(true));
        Put(pText, "ABC");
        std::string text;
        ASSERT_TRUE(YdfJobText(File, true, true, text));
        ASSERT_TRUE(Open(text, JobSections()));
        // Every byte the save writes is ASCII but the sample's.
        ASSERT_TRUE(YdfJobText(File, true, true, text));
        for (const std::string& l : SplitTextLines(text))
            for (const char c : l) ASSERT_LT(uint8_t(c), 0x80) << "the job holds more than ASCII: " << Cp1250ToUtf8(l);
    }

    // The job with Sample (bytes of the code page) in Place, every other name ASCII: a
    // contour on layer 1 with its operation, a text on the same layer.
    void Put(TPlace Place, const std::string& Sample) {
        FreeObjList(S, E);
        ClearOpList(OpList);
        const std::string utf8 = Cp1250ToUtf8(Sample);
        Glob.Tool[1].JmNastroje = Place == pTool ? utf8 : "HM";
        Glob.Tool[1].MatNastroje = Place == pMaterial ? utf8 : "Dural";
        Glob.TabLayer[1].Name = Place == pLayer ? utf8 : "T1";
        Glob.SpolParObr.MatPolot = Place == pStock ? utf8 : "Dural";
        StartObj(Osy{0, 0});
        AddSeg(Osy{10, 0}, 0, CoordTol);
        AddSeg(Osy{10, 5}, 0, CoordTol);
        TObjHeader* path = MakeObj(1, S, E);
        TCamOp& op = OpList.Cam[0];
        op.Name = Place == pOperation ? utf8 : "Op";
        op.MasterOp = -1;
        op.OpType = OpTypeContour;
        op.La1 = 1;
        OpList.CamCnt = 1;
        CamOpAddParent(path, 0);
        WorkText = ParText{};
        WorkText.Text = Place == pText ? Sample : "ABC";
        WorkText.JmFontu = IntFontName;
        WorkText.Vyska = 5;
        WorkText.WidthFactor = 1;
        WorkText.Origin = Osy{1, 2};
        EnText.Add(1, S, E, false, true);
    }

    // Opens Bytes as OPEN does.
    bool Open(const std::string& Bytes, const TJobSections& Sections) {
        FreeObjList(S, E);
        ClearOpList(OpList);
        Read = TReadResult();
        const bool read = LoadYdfText(File, Bytes, TYdfLoadOptions::Whole(true), Read, Sections);
        Read.GiveTo(S, E);
        return read;
    }
    // What the reading tells of the job's code page and damage: the characters its texts'
    // font cannot draw are told in a message of their own, apart.
    std::string Told() const {
        std::string all;
        for (const std::string& m : Read.Messages())
            if (!m.starts_with("Písmo ")) all += m + "\n";
        return all;
    }

    // SAVE's text of Saved opened and saved again is Saved but for its date and time; the
    // reading is no damage and takes the job in the code page.
    void ExpectReadBack(const std::string& Saved, const TJobSections& Sections) {
        ASSERT_TRUE(Open(Saved, Sections)) << Told();
        EXPECT_FALSE(Read.Damaged) << Told();
        EXPECT_EQ(Told().find("UTF-8: texty"), std::string::npos) << Told();
        std::string again;
        ASSERT_TRUE(YdfJobText(File, true, true, again, Sections));
        EXPECT_EQ(Body(again), Body(Saved));
    }
    // The job's lines but its date and time.
    static std::vector<std::string> Body(const std::string& Text) {
        std::vector<std::string> l = SplitTextLines(Text);
        if (l.size() > 3) l.erase(l.begin() + 1, l.begin() + 3);
        return l;
    }

    TObjHeader*& S = MainVars.DataStart;
    TObjHeader*& E = MainVars.DataEnd;
    TReadResult Read;
    const std::string File = "/jobs/ruze.ydf";
};

// Every character of the code page that a user can type (ASCII from the blank, and the
// 123 characters above it; the five bytes Windows-1250 has no character for are none).
std::vector<char> CodePageCharacters(bool Ascii) {
    std::vector<char> out;
    for (int c = Ascii ? 0x20 : 0x80; c <= 0xFF; ++c)
        if (c != 0x7F && c != 0x81 && c != 0x83 && c != 0x88 && c != 0x90 && c != 0x98) out.push_back(char(c));
    return out;
}

// Words people engrave whose bytes happen to form UTF-8 ("RŮŽE" is R, U+064E, E), and a
// few more of every kind.
const char* const Words[] = {"RŮŽE", "NŮŽ", "VÝŠKA", "MÍŠA", "píšťala", "Žluťoučký kůň", "DĹŽKA", "Ă©", "Ĺ˝"};

// Every character of the code page alone, the words, and random triples, in each of the
// five places, go through SAVE, OPEN and SAVE and come back as the same bytes.
TEST_F(YdfCodePageTest, EveryCharacterAloneAndInTriplesReadsBackAsSaved) {
    std::vector<std::string> samples;
    for (const char c : CodePageCharacters(true)) samples.push_back(std::string(1, c));
    for (const char* w : Words) samples.push_back(Utf8ToCp1250(w));
    const std::vector<char> all = CodePageCharacters(true);
    std::mt19937 random(98);
    for (int k = 0; k < 40; ++k) {
        std::string t;
        for (int i = 0; i < 3; ++i) t += all[random() % all.size()];
        samples.push_back(t);
    }
    for (int p = 0; p < pCount; ++p)
        for (const std::string& s : samples) {
            // A layer name is read to its 10th character, and ends before trailing blanks.
            if (p == pLayer && (s.back() == ' ' || Cp1250ToUtf8(s).size() > 10)) continue;
            SCOPED_TRACE(std::string(PlaceNames[p]) + " „" + Cp1250ToUtf8(s) + "“");
            Put(TPlace(p), s);
            std::string saved;
            ASSERT_TRUE(YdfJobText(File, true, true, saved));
            ExpectReadBack(saved, JobSections());
            if (HasFailure()) return;
        }
}

// Every pair of the characters above ASCII in each place: the reading's decision takes
// every such job in the code page, and each pair that forms UTF-8 (the only ones a
// reading could take for UTF-8) goes through SAVE, OPEN and SAVE in one of the places in
// turn and comes back as saved. The sections of numbers alone (TECH, PLUNGES, OUTS) hold
// no text and are left out of these jobs: the same job, read in less time.
TEST_F(YdfCodePageTest, EveryPairReadsBackAsSaved) {
    TJobSections sections = JobSections();
    sections.SaveToolTech = sections.SaveToolPlunges = sections.SaveToolOuts = nullptr;
    sections.LoadToolTech = sections.LoadToolPlunges = sections.LoadToolOuts = nullptr;
    const std::vector<char> high = CodePageCharacters(false);
    static constexpr std::string_view Mark = "QqQ";
    for (int p = 0; p < pCount; ++p) {
        SCOPED_TRACE(PlaceNames[p]);
        // The job with a mark in the place: the save writes a sample's bytes where the
        // mark stands (every character above ASCII is written as its byte).
        Put(TPlace(p), std::string(Mark));
        std::string marked;
        ASSERT_TRUE(YdfJobText(File, true, true, marked, sections));
        const std::string pair = Utf8ToCp1250("Ž");
        Put(TPlace(p), pair);
        std::string saved;
        ASSERT_TRUE(YdfJobText(File, true, true, saved, sections));
        auto withSample = [&](const std::string& Sample) {
            std::string t = marked;
            for (size_t at = t.find(Mark); at != std::string::npos; at = t.find(Mark, at + Sample.size()))
                t.replace(at, Mark.size(), Sample);
            return t;
        };
        ASSERT_EQ(Body(withSample(pair)), Body(saved));
        size_t utf8Pairs = 0;
        for (const char a : high)
            for (const char b : high) {
                const std::string sample{a, b};
                const std::string text = withSample(sample);
                std::string_view bytes = text;
                ASSERT_FALSE(TakeUtf8Bom(bytes));
                const TBigLineViews lines = SplitBigLineViews(bytes);
                ASSERT_FALSE(TextCodePage(lines, false).Utf8) << Cp1250ToUtf8(sample);
                if (!IsUtf8(sample) || utf8Pairs++ % pCount != size_t(p)) continue;
                SCOPED_TRACE("„" + Cp1250ToUtf8(sample) + "“");
                if (p == pLayer) Glob.TabLayer[1].Name = Cp1250ToUtf8(sample);
                ExpectReadBack(text, sections);
                if (HasFailure()) return;
            }
        EXPECT_EQ(utf8Pairs, 1770u);
    }
}

// A record's layer name in UTF-8, as older versions wrote it: in a job whose other lines
// are no UTF-8 (read in the code page), a line that UTF-8 reads as other characters of
// the code page is tried as UTF-8 when its code page reading names no layer; a name that
// does is never read again, and the line's reading decides, not its name's bytes. A job
// whose only such lines are these names reads as UTF-8 by them ("Žlutá" would read
// "ĹЅlutĂˇ" in the code page), and a name with a byte the code page has no character
// for ("Ř") makes the job UTF-8 by that sign.
TEST_F(YdfCodePageTest, ARecordsLayerNameIsTriedAsUtf8OnlyOnALineUtf8ReadsOtherwise) {
    Put(pText, "ABC");
    std::string saved;
    ASSERT_TRUE(YdfJobText(File, true, true, saved));
    const std::string zluta = "Žlutá", modra = "Modrá";  // UTF-8 of code page characters
    const struct {
        const char* Name;
        std::string Record;        // the bytes of both records' layer name
        std::string Layer1, Layer2;  // the layer table's names
        int Path, Text;            // the layers the records land in
        std::string Told;
        std::string Drawn = "ABC";   // the bytes of the text record's text
    } rows[] = {
        {"a UTF-8 name", zluta, zluta, "Jiná", 1, 1, "UTF-8: texty"},
        {"a name whose code page reading no one types", zluta, Cp1250ToUtf8(zluta), zluta, 2, 2, "UTF-8: texty"},
        {"a UTF-8 name that names no layer", modra, zluta, "Jiná", LayerOrig, LayerOrig,
         "hladina „" + modra + "“ ve výkresu není: objekt zůstal v hladině"},
        {"a UTF-8 name on a line that is no UTF-8", zluta + "    \xFF", zluta, "Jiná", LayerOrig, LayerOrig,
         "hladina „" + Cp1250ToUtf8(zluta) + "“ ve výkresu není"},
        {"a UTF-8 name in a job of the code page", zluta, zluta, "Jiná", 1, 1, "by v kódování UTF-8 zněl jinak",
         Utf8ToCp1250("Řez")},
        {"a UTF-8 name with a byte of no character", "Řez", "Řez", "Jiná", 1, 1, "UTF-8: texty"},
    };
    const std::string keep1 = Glob.TabLayer[1].Name, keep2 = Glob.TabLayer[2].Name;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        std::string text = saved;
        size_t records = 0;
        for (size_t at = text.find("    Layer=T1\r\n"); at != std::string::npos;
             at = text.find("    Layer=T1\r\n", at + 1), ++records)
            text.replace(at + 10, 2, row.Record);
        ASSERT_EQ(records, 2u);
        text.replace(text.find("    Text=ABC\r\n") + 9, 3, row.Drawn);
        Glob.TabLayer[1].Name = row.Layer1;
        Glob.TabLayer[2].Name = row.Layer2;
        ASSERT_TRUE(Open(text, JobSections())) << Told();
        EXPECT_NE(Told().find(row.Told), std::string::npos) << Told();
        ASSERT_EQ(CountObjs(S), 2);
        EXPECT_EQ(S->Layer, row.Path);
        EXPECT_EQ(E->Layer, row.Text);
        EXPECT_EQ(E->Type, ObjText);
    }
    Glob.TabLayer[1].Name = keep1;
    Glob.TabLayer[2].Name = keep2;
}

}  // namespace

namespace {

// Jobs of an editor's UTF-8 and of two code pages, read once: what SAVE then writes
// reads back as it was written (the program never writes a sign of UTF-8 it would take
// for an editor's), and the texts read are those the editor's user saw.
TEST_F(YdfCodePageTest, WhatWasReadFromAnEditorsJobIsSavedSoThatItReadsBackExactly) {
    Put(pText, "ABC");
    std::string saved;
    ASSERT_TRUE(YdfJobText(File, true, true, saved));
    auto withText = [&](const std::string& Line) {
        std::string t = saved;
        const size_t at = t.find("    Text=ABC");
        return t.replace(at, 12, Line);
    };
    const std::string kun = "kůň";  // UTF-8: "ň" holds 0x88, a byte the code page has no character for
    struct TRow {
        const char* Name;
        std::string Bytes;
        std::string Text;  // the text read, in the code page
        const char* Told;
    } rows[] = {
        {"UTF-8 whose only sign is a letter", withText("    Text=" + kun), Utf8ToCp1250(kun), "textový editor"},
        {"UTF-8 with a control character after a letter", withText("    Text=" + kun + "Ĺ\xC2\x88"),
         Utf8ToCp1250(kun + "Ĺ?"), "znak, který kódová stránka"},
        {"UTF-8 with a stray byte", withText("    Text=" + kun + "\xFF" + kun), Utf8ToCp1250(kun + "˙" + kun),
         "bajty, které nejsou v kódování UTF-8"},
        {"a text longer than a text holds, a stray byte past its end",
         withText("    Text=" + std::string(250, 'a') + kun + std::string(10, 'b') + "\xFF"),
         Utf8ToCp1250(std::string(250, 'a') + kun + "bb"), "zkrácen"},
        {"Windows-1250 with a byte of no character", withText("    Text=a\x88" + Utf8ToCp1250("Ĺ")), "a\x88\xC5",
         nullptr},
        // UTF-8 of characters the code page lacks, and no sign of UTF-8: read as the
        // program writes it, so that SAVE keeps the bytes, and the line is named.
        {"UTF-8 of the diameter sign", withText("    Text=⌀ 6 mm"), "\xE2\x8C\x80 6 mm",
         "by v kódování UTF-8 zněl jinak: „Text=⌀ 6 mm“ místo „Text=âŚ€ 6 mm“"},
        {"UTF-8 of Cyrillic", withText("    Text=Фреза 6"), "Фреза 6", "zněl jinak: „Text=Фреза 6“"},
        {"UTF-8 of arrows", withText("    Text=A → B ↑"), "A → B ↑", "zněl jinak: „Text=A → B ↑“"},
        // Words of the code page whose bytes form UTF-8 by chance are no editor's.
        {"words of the code page that form UTF-8", withText("    Text=" + Utf8ToCp1250("VÝŠKA RŮŽE píšťala déšť PLZEŇ“")),
         Utf8ToCp1250("VÝŠKA RŮŽE píšťala déšť PLZEŇ“"), nullptr},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        ASSERT_TRUE(Open(row.Bytes, JobSections()));
        if (row.Told) EXPECT_NE(Told().find(row.Told), std::string::npos) << Told();
        else EXPECT_EQ(Told(), "");
        const TObjHeader* text = E;
        ASSERT_EQ(text->Type, ObjText);
        EXPECT_EQ(AsText(const_cast<TObjHeader*>(text))->Text.Get(), row.Text);
        std::string once;
        ASSERT_TRUE(YdfJobText(File, true, true, once));
        ExpectReadBack(once, JobSections());
    }
}


// Texts an editor's user types in characters the code page lacks (signs, arrows,
// Cyrillic and Greek words), generated, in an editor's UTF-8 without a mark: read as the
// program writes it, the line named, and SAVE writes the line's bytes as the file held
// them; texts of the code page in the same places whose bytes form such UTF-8 by chance
// read back as saved with nothing told.
TEST_F(YdfCodePageTest, TypedTextsTheCodePageLacksAreNamedAndSavedAsTheyWere) {
    Put(pText, "ABC");
    std::string saved;
    ASSERT_TRUE(YdfJobText(File, true, true, saved));
    const std::string key = "    Text=ABC";
    const size_t at = saved.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t line = size_t(std::count(saved.begin(), saved.begin() + long(at), '\n')) + 1;
    const char* const Typed[] = {"⌀", "→", "←", "↑", "↓", "≤", "≥", "™", "€", "Фреза", "Ω", "мм", "Гравировка",
                                 "диаметр", "λ", "φ", "✓", "½"};
    const char* const Plain[] = {" ", "6", " mm ", " R ", "-", "12.5", " x ", " A ", ":"};
    std::mt19937 random(106);
    int named = 0;
    for (int k = 0; k < 200; ++k) {
        std::string t;
        for (int n = 1 + int(random() % 4); n > 0; --n) {
            t += Typed[random() % std::size(Typed)];
            t += Plain[random() % std::size(Plain)];
        }
        // The letters whose UTF-8 holds a byte the code page has no character for make the
        // job UTF-8 by that sign: another case.
        if (HoldsUtf8Sign(t)) continue;
        SCOPED_TRACE("„" + t + "“");
        std::string editors = saved;
        editors.replace(at, key.size(), "    Text=" + t);
        ASSERT_TRUE(Open(editors, JobSections()));
        const std::string told = Told();
        if (OutsideCodePage(t)) {
            ++named;
            EXPECT_NE(told.find("Řádek " + std::to_string(line) + " by v kódování UTF-8 zněl jinak: „Text="),
                      std::string::npos)
                << told;
        }
        EXPECT_FALSE(Read.Damaged);
        ASSERT_EQ(E->Type, ObjText);
        EXPECT_EQ(AsText(E)->Text.Get(), t);
        std::string again;
        ASSERT_TRUE(YdfJobText(File, true, true, again));
        EXPECT_EQ(Body(again), Body(editors));
        if (HasFailure()) return;
    }
    EXPECT_GT(named, 150);
    // The code page's own words in the same place, and random texts of its letters whose
    // bytes form UTF-8 of characters it lacks: the program wrote them, nothing is told.
    std::vector<std::string> words = {"VÝŠKA", "RŮŽE", "NŮŽ", "MÍŠA", "píšťala", "déšť", "PLZEŇ“", "PÓŁ", "ČŠ"};
    const std::string letters = Utf8ToCp1250("AEIOUYaeiouyáéíóúýěůčďňřšťžÁÉÍÓÚÝĚŮČĎŇŘŠŤŽ");
    for (int k = 0; words.size() < 300 && k < 100000; ++k) {
        std::string t;
        for (int n = 3 + int(random() % 6); n > 0; --n) t += letters[random() % letters.size()];
        t.insert(random() % (t.size() + 1), 1, "AEIOUaeiou"[random() % 10]);
        if (IsUtf8(t) && OutsideCodePage(t)) words.push_back(Cp1250ToUtf8(t));
    }
    int quiet = 0;
    for (const std::string& w : words) {
        SCOPED_TRACE("„" + w + "“");
        Put(pText, Utf8ToCp1250(w));
        std::string mine;
        ASSERT_TRUE(YdfJobText(File, true, true, mine));
        ExpectReadBack(mine, JobSections());
        quiet += Told().empty();
        if (HasFailure()) return;
    }
    // Such bytes in a word of Latin letters make a letter of another script inside it.
    EXPECT_EQ(quiet, int(words.size()));
}

}  // namespace
