// Every text file of the program's own reads through the one reader: as the program
// writes it, with any line ends, and as an editor saves it in the other code page (UTF-8
// with or without its byte order mark, or an older file in Windows-1250), it gives what
// the program wrote, without a word to the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/UniCom.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ProgramText.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "output/GcodeCfg.h"
#include "platform/Dialogs.h"
#include "shell/DefaultCfg.h"
#include "shell/FileHist.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "support/GcodeCfgText.h"
#include "tools/ToolDialog.h"
#include "tools/ToolGeoFile.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

// The lines of Bytes ended in turn by each line end the reader takes, from Start (a CR
// alone never before an empty line: with the next line's end it would be one).
std::string WithLineEnds(const std::string& Bytes, size_t Start) {
    static const char* const Ends[] = {"\n", "\r", "\r\r\n", "\r\r\r\n", "\r\n"};
    const std::vector<std::string> lines = SplitTextLines(Bytes);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string end = Ends[(Start + i) % 5];
        if (end == "\r" && i + 1 < lines.size() && lines[i + 1].empty()) end = "\r\n";
        out += lines[i] + end;
    }
    return out;
}

class ProgramFilesReadTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        Prev = SetResponder(&R);
        SetCfgDecimalSeparator(',');
    }
    void TearDown() override {
        SetResponder(Prev);
        SetCfgDecimalSeparator(0);
        KestrilonTest::TearDown();
    }
    TCmdResponder R;
    TResponder* Prev = nullptr;
};

struct TFileKind {
    const char* Name;
    bool Utf8;                                    // the program writes it in UTF-8 (or never writes it)
    std::function<std::string()> Written;         // texts set, then the file as written
    std::function<void()> Reset;                  // what reading it sets, to the built-in state
    std::function<bool(const std::string&)> Read; // Bytes put in its place and read; false when refused
    std::function<std::string()> State;           // what was read
};

TEST_F(ProgramFilesReadTest, EveryFileReadsAsWrittenWithAnyLineEndsInEitherCodePage) {
    TGcodeConfig profile;
    TTool geo;
    // Texts with "Ř" (its UTF-8 holds a byte Windows-1250 has no character for).
    const TFileKind kinds[] = {
        {"ToolLib.ylf", false,
         [&] {
             Glob.ToolLib[0].Tool.JmNastroje = "Řezná fréza Ž 2 mm";
             Glob.Material[0].Jmeno = "Ocel Řada 11";
             return ToolLibText();
         },
         [] {
             InitMaterial();
             InitToolLib();
         },
         [&](const std::string& B) { return FileToToolLib(WriteFile("ToolLib.ylf", B)); },
         [] { return ToolLibText(); }},
        {"TTypeDef.ytf", false,
         [&] {
             Glob.MillToolType[0].Name = "Řezný univerzální";
             return ToolTypeText();
         },
         [] { InitToolType(); },
         [&](const std::string& B) { return FileToToolType(WriteFile("TTypeDef.ytf", B)); },
         [] { return ToolTypeText(); }},
        {"ComSet.cfg", false,
         [&] {
             Prikaz[1].MenuName = "Řez výkresu";
             SetComAlias(Prikaz[1], "ŘZ");
             WriteFile("ComSet.cfg", "");
             EXPECT_TRUE(SaveComSet());
             return ReadFile(InDir("ComSet.cfg"));
         },
         [] { InitComTable(); },
         [&](const std::string& B) {
             WriteFile("ComSet.cfg", B);
             return LoadComSet();
         },
         [] {
             std::string s;
             for (const std::string& l : ComSetLines()) s += l + "\n";
             return s;
         }},
        {"Default.cfg", false,
         [&] {
             Glob.BakFilesDir = "/data/Řezy/zálohy";
             EXPECT_TRUE(WriteDefaultCfg());
             return ReadFile(DefaultCfgPath());
         },
         [] { Glob.BakFilesDir = "/tmp"; },
         [&](const std::string& B) {
             WriteFile("Default.cfg", B);
             ReadDefaultCfg();
             return true;
         },
         [] { return GlobalCfgText(true); }},
        {"Gcode.cfg", false,
         [&] {
             profile.Posuv = "G01";
             return JoinTextLines(GcodeCfgLines(profile));
         },
         [&] { profile = TGcodeConfig(); },
         [&](const std::string& B) {
             WriteFile("Gcode.cfg", B);
             const TGcodeCfgRead read = LoadGcodeCfg(profile);
             return !read.Refused() && read.Warnings.empty();
         },
         [&] { return JoinTextLines(GcodeCfgLines(profile)); }},
        {"Language.ini", true,
         [] {
             // Made by the user's editor: the program reads it only. A blank after "=" stays.
             Msg[5] = "Přepsat Řádek ?";
             Prompt[1] = " První roh>";
             return std::string("; Řeč\r\n[Message]\r\nMsg5=Přepsat Řádek ?\r\n\r\n[prompt]\r\nPrompt1 = První roh>\r\n");
         },
         [] { ResetLanguage(); },
         [&](const std::string& B) {
             WriteFile("Language/Language.ini", B);
             LoadLanguageFile();
             return true;
         },
         [] { return Msg[5] + "|" + Prompt[1]; }},
        {"FileHist", true,
         [&] {
             AddToFileHist("/home/uživatel/Řezy/štítek.ydf");
             AddToFileHist("/tmp/a.ydf");
             EXPECT_TRUE(FileHistToFile(FileHistPath()));
             return ReadFile(FileHistPath());
         },
         [] { ResetFileHist(); },
         [&](const std::string& B) { return FileToFileHist(WriteFile("FileHist", B)); },
         [] {
             std::string s;
             for (const std::string& l : FileHist) s += l + "\n";
             return s;
         }},
        {"nástroj.Geo", false,
         [&] {
             geo.JmNastroje = "Řezná fréza Ž 2 mm";
             geo.MatNastroje = "Ocel Řada 11";
             return JoinTextLines(GeoFileLines(geo));
         },
         [&] { geo = TTool{}; },
         [&](const std::string& B) {
             TProgramText text(WriteFile("nástroj.Geo", B));
             return text.Read() && GeoFileToTool(text, geo);
         },
         [&] { return JoinTextLines(GeoFileLines(geo)); }},
        {"a library tool's file", false,
         [&] {
             ToolLibTmp = Glob.ToolLib;
             ToolLibTmp[0].Tool.JmNastroje = "Řezná fréza Ž 2 mm";
             ToolLibTmp[0].Tool.MatNastroje = "Ocel Řada 11";
             EXPECT_TRUE(ExportLibTool(InDir("nástroj.tool"), 0));
             return ReadFile(InDir("nástroj.tool"));
         },
         [&] { ToolLibTmp = Glob.ToolLib; },
         [&](const std::string& B) { return LoadToolGeoSection(WriteFile("nástroj.tool", B), true, 0); },
         [&] { return JoinTextLines(ToolGeoLines(0)); }},
    };
    for (const TFileKind& k : kinds) {
        SCOPED_TRACE(k.Name);
        k.Reset();
        const std::string written = k.Written();
        ASSERT_FALSE(written.empty());
        // What the file as written gives.
        k.Reset();
        ASSERT_TRUE(k.Read(written));
        const std::string want = k.State();
        // The file as written, and as an editor saves it in the other code page.
        const std::string other = k.Utf8 ? Utf8ToCp1250(written) : Cp1250ToUtf8(written);
        const std::string utf8 = k.Utf8 ? written : other;
        for (const std::string& bytes : {written, other, "\xEF\xBB\xBF" + utf8})
            for (size_t ends = 0; ends <= 5; ++ends) {
                SCOPED_TRACE(testing::PrintToString(ends));
                k.Reset();
                ASSERT_TRUE(k.State() != want);
                ASSERT_TRUE(k.Read(ends == 5 ? bytes : WithLineEnds(bytes, ends))) << R.Shown.size();
                // Compared whole, shown only where they part.
                const std::string got = k.State();
                const size_t at = std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();
                ASSERT_TRUE(got == want) << testing::PrintToString(got.substr(at, 60)) << " in place of "
                                         << testing::PrintToString(want.substr(at, 60));
                ASSERT_TRUE(R.Shown.empty()) << R.Shown[0];
            }
    }
}

}  // namespace
