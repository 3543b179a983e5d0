// The reader of the program's own text files: lines cut by the one line-end rule, a byte
// order mark taken off, the texts read in the file's one code page, a line split into key
// and value by the file's form, and every value the reading could not take named with its
// file, line, key and value.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/Global.h"
#include "core/ProgramText.h"
#include "core/TextFile.h"
#include "support/Fixture.h"

namespace {

using ProgramTextTest = KestrilonTest;

// A library's lines (UTF-8; "Ř" is written in UTF-8 with a byte Windows-1250 has no
// character for) and what the library's form makes of each.
struct TLine {
    const char* Text;
    const char* Key;
    const char* Value;  // nullptr: the line has no "="
};
const TLine Lines[] = {
    {"[Sekce]", "[SEKCE]", nullptr},
    {"  Nazev = Řezná fréza ", "NAZEV", "Řezná fréza"},
    {"", "", nullptr},
    {"pocet=12=3", "POCET", "12=3"},
    {" bez rovnítka ", "BEZ ROVNíTKA", nullptr},
    {"Prazdna=", "PRAZDNA", ""},
};
constexpr size_t LineCount = std::size(Lines);
const char* const Ends[] = {"\n", "\r\n", "\r", "\r\r\n", "\r\r\r\n"};

TEST_F(ProgramTextTest, EveryLineEndMixInEveryCodePageGivesTheSameKeysAndValues) {
    // Each line's end is any of the five, the last line's none as well. A CR alone before
    // an empty line whose end starts with LF or CR is one line end with it, not two: the
    // rule cannot tell those, so the mix leaves them out.
    std::vector<size_t> pick(LineCount, 0);
    size_t mixes = 0;
    for (;;) {
        bool apart = true;
        for (size_t i = 0; i + 1 < LineCount; ++i)
            if (pick[i] == 2 && !*Lines[i + 1].Text && pick[i + 1] != 2) apart = false;
        if (apart) {
            ++mixes;
            std::string utf8;
            for (size_t i = 0; i < LineCount; ++i) utf8 += std::string(Lines[i].Text) + (pick[i] < 5 ? Ends[pick[i]] : "");
            // As the program writes it (its code page), and as an editor saves it in UTF-8,
            // with its byte order mark and without.
            const struct {
                std::string Bytes;
                bool Utf8, Bom;
            } forms[] = {{Utf8ToCp1250(utf8), false, false}, {"\xEF\xBB\xBF" + utf8, true, true}, {utf8, true, false}};
            for (const auto& f : forms) {
                TProgramText t("ToolLib.ylf");
                t.Take(f.Bytes);
                ASSERT_EQ(t.Count(), LineCount) << testing::PrintToString(f.Bytes);
                ASSERT_EQ(t.Code().Utf8, f.Utf8) << testing::PrintToString(f.Bytes);
                ASSERT_EQ(t.Code().Bom, f.Bom);
                TKeyLines l(t, LibKeyForm);
                for (size_t i = 0; i < LineCount; ++i) {
                    ASSERT_EQ(t.Text(t[i]), Lines[i].Text) << testing::PrintToString(f.Bytes);
                    l.Next();
                    ASSERT_EQ(l.Line(), i + 1);
                    ASSERT_EQ(t.Text(l.Key), Lines[i].Key);
                    ASSERT_EQ(l.HasValue, Lines[i].Value != nullptr);
                    if (Lines[i].Value) {
                        ASSERT_EQ(t.Text(l.Val), Lines[i].Value);
                    }
                }
                ASSERT_TRUE(l.Eof());
                ASSERT_TRUE(t.Refused().empty());
            }
        }
        size_t k = 0;
        while (k < LineCount && ++pick[k] == (k + 1 == LineCount ? 6u : 5u)) pick[k++] = 0;
        if (k == LineCount) break;
    }
    EXPECT_GT(mixes, 10000u);
}

// Every text of two characters of the code page that the program writes reads back as it
// wrote it, and a file it writes in UTF-8 (or never writes) reads its UTF-8 as such.
TEST_F(ProgramTextTest, WhatTheProgramWroteReadsBackInItsCodePage) {
    std::vector<unsigned char> chars;
    for (unsigned c = 0x80; c <= 0xFF; ++c)
        if (c != 0x81 && c != 0x83 && c != 0x88 && c != 0x90 && c != 0x98) chars.push_back((unsigned char)c);
    for (const unsigned char a : chars)
        for (const unsigned char b : chars) {
            const std::string bytes = std::string("Name=") + char(a) + char(b) + "\r\n";
            TProgramText t("TTypeDef.ytf");
            t.Take(bytes);
            ASSERT_FALSE(t.Code().Utf8) << int(a) << " " << int(b);
            ASSERT_EQ(t.Text(t[0]), Cp1250ToUtf8(bytes.substr(0, 7)));
            ASSERT_EQ(t.CodePageText(t[0]), bytes.substr(0, 7));
        }
    // "ů" is UTF-8 of code page characters too ("Ĺ»"): the program's own file keeps them
    // where they stand alone, and reads an editor's UTF-8 where the code page would break
    // a word apart ("NovĂ˝"); the file history (written in UTF-8) reads the character.
    TProgramText own("ComSet.cfg"), hist("FileHist", TWrittenIn::Utf8);
    own.Take("NEW=ů_\r\n");
    hist.Take("/home/ů/a.ydf\r\n");
    EXPECT_EQ(own.Text(own[0]), Cp1250ToUtf8("NEW=ů_"));
    own.Take("NEW=Nový_ů\r\n");
    EXPECT_EQ(own.Text(own[0]), "NEW=Nový_ů");
    EXPECT_EQ(hist.Text(hist[0]), "/home/ů/a.ydf");
    // An older list in the code page is no UTF-8: read in the code page.
    hist.Take(Utf8ToCp1250("/home/uživatel/ů.ydf\r\n/tmp/a.ydf"));
    EXPECT_FALSE(hist.Code().Utf8);
    EXPECT_EQ(hist.Text(hist[0]), "/home/uživatel/ů.ydf");
    // A line pasted from a file of the code page into an editor's UTF-8 is read in the
    // code page and told with its line.
    TProgramText mixed("Language.ini", TWrittenIn::Utf8);
    mixed.Take("\xEF\xBB\xBFMsg1=Řez\r\n" + Utf8ToCp1250("Msg2=Šířka\r\n"));
    EXPECT_TRUE(mixed.Code().Utf8);
    EXPECT_EQ(mixed.Text(mixed[0]), "Msg1=Řez");
    EXPECT_EQ(mixed.Text(mixed[1]), "Msg2=Šířka");
    mixed.Notes.Locate(mixed.Lines());
    EXPECT_NE(mixed.Notes.Message("Language.ini").find("Msg2=Šířka"), std::string::npos)
        << mixed.Notes.Message("Language.ini");
}

TEST_F(ProgramTextTest, EachFormSplitsALineAsItsFileIsWritten) {
    const struct {
        const char* Form;
        TKeyForm F;
        const char* Line;
        const char* Key;
        const char* Value;
    } cases[] = {
        {"library", LibKeyForm, "  TID = 5 \t", "TID", "5"},
        {"library", LibKeyForm, "TOOLNAME==x", "TOOLNAME", "=x"},
        {"language", LangKeyForm, " Msg5 =  Uložit ; pozn. ", "Msg5", "  Uložit"},
        {"language", LangKeyForm, "; jen poznámka = x", "", nullptr},
        {"language", LangKeyForm, "  [Message]  ", "[Message]", nullptr},
        {"settings", CfgKeyForm, "  JobType=0 ", "JobType", "0 "},
        {"settings", CfgKeyForm, "  JobType =0 ", "JobType ", "0 "},
        {"settings", CfgKeyForm, "  SETUP  ", "SETUP", nullptr},
        {"profile", GcodeKeyForm, "Posuv='G01'", "Posuv", "G01"},
        {"profile", GcodeKeyForm, " Posuv='G01", " Posuv", ""},
        {"profile", GcodeKeyForm, "Posuv=", "Posuv", ""},
        {"profile", GcodeKeyForm, "Posuv=''", "Posuv", ""},
        // The job's sections trim spaces alone: a tab is part of what it stands in.
        {"tool section", SectionKeyForm, "  T1Hloubka =\t1,5 ", "T1Hloubka ", "\t1,5 "},
        {"tool section", SectionKeyForm, "\tT1=x", "\tT1", "x"},
        {"tool section", SectionKeyForm, "  ENDTOOLS  ", "ENDTOOLS", nullptr},
        {"job section", JobKeyForm, "  Name = Kapsa\t", "Name", " Kapsa\t"},
        {"job section", JobKeyForm, "\tENDCAMOPLIST ", "\tENDCAMOPLIST", nullptr},
        // A text record's key is named as written; a control character is part of a key.
        {"text record", SectionKeyForm, "Heigth = 7.5", "Heigth ", " 7.5"},
        {"text record", SectionKeyForm, "Text= a=b ", "Text", " a=b "},
        {"job section", JobKeyForm, "  OpLa1\t= 3", "OpLa1\t", " 3"},
        {"job section", JobKeyForm, "\x01OpLa1=3", "\x01OpLa1", "3"},
        {"job section", JobKeyForm, "  endcamoplist  ", "endcamoplist", nullptr},
        {"job section", JobKeyForm, " CAMOP LIST ", "CAMOP LIST", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Form) + ": " + c.Line);
        const TKeyValue kv = SplitKeyValue(c.Line, c.F);
        EXPECT_EQ(kv.Key, c.Key);
        EXPECT_EQ(kv.HasValue, c.Value != nullptr);
        if (c.Value) {
            EXPECT_EQ(kv.Value, c.Value);
        }
    }
}

// A file read in the code page keeps the lines that UTF-8 would read as other characters
// of it ("Žlutá" in UTF-8 is "Ĺ˝lutĂˇ"): a text on such a line alone may be tried as UTF-8.
// A line of ASCII, one that is no UTF-8 and one that UTF-8 reads as characters the code
// page lacks ("RŮŽE") are not; in a file read as UTF-8 no line is.
TEST_F(ProgramTextTest, OnlyALineUtf8ReadsOtherwiseMayBeTriedAsUtf8) {
    const std::string lines[] = {"Layer=Žlutá", "Layer=T1", Utf8ToCp1250("Layer=Žlutá"), "Layer=Žlutá    \xFF",
                                 "Layer=" + Utf8ToCp1250("RŮŽE"), "Layer=Žlutá"};
    const bool alternative[] = {true, false, false, false, false, true};
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    for (const bool bom : {false, true}) {
        SCOPED_TRACE(bom ? "with a byte order mark" : "without one");
        TProgramText t("job.ydf");
        t.Take((bom ? "\xEF\xBB\xBF" : "") + bytes);
        ASSERT_EQ(t.Code().Utf8, bom);
        ASSERT_EQ(t.Count(), std::size(lines));
        for (size_t i = 0; i < t.Count(); ++i) EXPECT_EQ(t.Notes.Utf8Alternative(t[i].substr(6)), alternative[i] && !bom) << i;
        EXPECT_FALSE(t.Notes.Utf8Alternative(bytes.substr(6, 7)));
    }
}

TEST_F(ProgramTextTest, AValueNotTakenIsNamedWithItsFileLineAndKey) {
    // In the code page, and in an editor's UTF-8: the value is told as the user typed it.
    for (const std::string& bytes : {Utf8ToCp1250("[ToolDef]=0\r\nTID=5\r\n\r\n  dnum = dvě \r\nTNUM=1\r\n"),
                                     std::string("\xEF\xBB\xBF[ToolDef]=0\nTID=5\r\r\n\r  dnum = dvě \nTNUM=1")}) {
        TProgramText t("/lib/ToolLib.ylf");
        t.Take(bytes);
        TKeyLines l(t, LibKeyForm);
        while (!l.Eof()) {
            l.Next();
            if (l.Key == "DNUM") l.Refuse("není číslo");
        }
        ASSERT_EQ(t.Refused().size(), 1u);
        const TRefusedValue& r = t.Refused()[0];
        EXPECT_EQ(r.Line, 4u);
        EXPECT_EQ(r.Key, "dnum");
        EXPECT_EQ(r.Value, "dvě");
        EXPECT_EQ(t.RefusalText(r), "/lib/ToolLib.ylf, řádek 4: hodnota 'dvě' klíče dnum není číslo.");
        EXPECT_EQ(t.RefusalText(r, "Knihovna"), "Knihovna, řádek 4: hodnota 'dvě' klíče dnum není číslo.");
    }
    // A value that stands on no line of its own (a combination of keys) has no line part.
    TProgramText t("Gcode.cfg");
    t.Take("A='1'\r\n");
    t.Refuse(0, "A", "1", "nejde s klíčem B");
    EXPECT_EQ(t.RefusalText(t.Refused()[0]), "Gcode.cfg: hodnota '1' klíče A nejde s klíčem B.");
}

// A job's section is read over lines already cut (views into the job's bytes): the same
// split, code page and line numbers, nothing copied.
TEST_F(ProgramTextTest, LinesAlreadyCutAreReadInPlace) {
    const std::string job = "HEADER\r\nTOOLS\r\n  Name=Řez\r\n  Bad=x\r\nENDTOOLS\r\n";
    const TLineViews lines = SplitTextLineViews(job);
    TProgramText t("job.ydf");
    t.Over(lines);
    ASSERT_EQ(t.Count(), 5u);
    EXPECT_TRUE(t.Code().Utf8);  // "Ř" holds a byte the code page has no character for
    EXPECT_TRUE(t.Bytes().empty());
    EXPECT_EQ(t[2].data(), lines[2].data());
    EXPECT_EQ(t.LineOf(lines[3].substr(6)), 4u);
    EXPECT_EQ(t.LineOf("elsewhere"), 0u);
    TKeyLines l(t, LibKeyForm);
    l.SkipTo(2);
    l.Next();
    EXPECT_EQ(t.Text(l.Val), "Řez");
    l.Next();
    l.Refuse("není číslo");
    EXPECT_EQ(t.RefusalText(t.Refused()[0]), "job.ydf, řádek 4: hodnota 'x' klíče Bad není číslo.");
}

TEST_F(ProgramTextTest, AFileThatCannotBeReadIsToldMissingOrRefused) {
    TProgramText missing(InDir("none.cfg"));
    EXPECT_FALSE(missing.Read());
    EXPECT_TRUE(missing.Refusal.FoundNothing());
    TProgramText folder(Dir());
    EXPECT_FALSE(folder.Read());
    EXPECT_FALSE(folder.Refusal.FoundNothing());
    EXPECT_FALSE(folder.Refusal.Text().empty());
    // Each reading keeps its own reason: a later one does not change an earlier one's.
    EXPECT_TRUE(missing.Refusal.FoundNothing());
    TProgramText large(WriteFile("big.cfg", std::string(100, 'x')));
    EXPECT_FALSE(large.Read(99));
    EXPECT_FALSE(large.Refusal.FoundNothing());
    EXPECT_TRUE(large.Read(100));
    EXPECT_TRUE(large.Refusal.Text().empty());
    EXPECT_EQ(large.Count(), 1u);
}

}  // namespace
