// Escape while a long HPGL or PostScript import shows its progress: at the first
// showing or half way, the drawing is byte for byte as it was, the log and a message
// say so; without Escape the same file comes in whole. pstoedit's run is ended on
// Escape, its temporary folder goes, and while it runs the wait is shown.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "commands/EpsInDg.h"
#include "commands/HPInDg.h"
#include "formats/UniEPS.h"
#include "formats/UniHPGL.h"
#include "platform/ScriptResponder.h"
#include "support/DrawingTest.h"
#include "support/ReadTold.h"
#include "support/WorkStop.h"

namespace {

class ImportStopTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        if (!HPInputDialog) CreateHPInputDialog();
        if (!EpsInputDialog) CreateEpsInputDialog();
        EpsInputDialog->RBtnToArc->Checked = false;
        EpsInputDialog->RBtnToLine->Checked = true;
        EnPline.LineAdd({-10, -10}, {-20, -10}, 1, S, E);
    }
    // Every byte of every top-level record, in list order.
    std::string Drawing() const {
        std::string b;
        for (const TObjHeader* p = S; p; p = p->Next) b.append(reinterpret_cast<const char*>(p), size_t(p->Size));
        return b;
    }
};

std::string ManyStrokes() {
    std::string t = "IN;SP1;";
    for (int i = 0; i < 5000; ++i) t += "PU" + std::to_string(i * 10) + ",0;PD" + std::to_string(i * 10) + ",50;";
    return t;
}

std::string ManyPaths() {
    std::string t = "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n";
    for (int i = 0; i < 2500; ++i) t += std::to_string(i) + " 0 m\n" + std::to_string(i) + " 5 L\n";
    return t + "%%EOF\n";
}

TEST_F(ImportStopTest, EscapeLeavesTheDrawingAsItWas) {
    const std::string Plt = WriteFile("many.plt", ManyStrokes()), Eps = WriteFile("many.eps", ManyPaths());
    const struct {
        const char* Format;
        const std::string& File;
        int StopAt;  // 0: no Escape
        int Objects;
    } Cases[] = {
        // A format's run without Escape first: the log holds no stop of it yet.
        {"HPGL", Plt, 0, 5001}, {"HPGL", Plt, 1, 1}, {"HPGL", Plt, 3, 1},
        {"EPS", Eps, 0, 2501},  {"EPS", Eps, 1, 1},  {"EPS", Eps, 3, 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Format) + " stop at " + std::to_string(C.StopAt));
        while (E != S) DeleteObj(E, S, E);
        const std::string Before = Drawing();
        TWorkStop Stop(C.StopAt);
        const TReadResult r = C.Format == std::string("HPGL") ? TReadResult(Drawn(LoadHPGL(C.File, HPInputDialog->Options())))
                                                              : Drawn(LoadEps(C.File, false));
        EXPECT_EQ(r.Stopped, C.StopAt != 0);
        EXPECT_EQ(r.First == nullptr, C.StopAt != 0);
        std::vector<std::string> said;
        if (C.StopAt) said.push_back("Import souboru " + std::string(C.Format) + " byl přerušen klávesou Esc");
        EXPECT_TRUE(Tells(r, said));
        EXPECT_GE(TWorkStop::Shown(), C.StopAt == 0 ? 3 : C.StopAt);
        EXPECT_EQ(CountObjs(S), C.Objects);
        EXPECT_EQ(CheckObjList(S, E), "");
        EXPECT_EQ(Logged("Usr:Load " + std::string(C.Format) + " stopped, nothing imported"), C.StopAt != 0);
        if (C.StopAt) EXPECT_EQ(Drawing(), Before);
    }
}

// A stand-in for pstoedit first on the search path: it waits Sleep seconds, then
// writes one flattened path to the output file (its last argument).
class FakePstoeditTest : public ImportStopTest {
protected:
    void Fake(const char* Sleep) {
        const std::string Bin = InDir("bin");
        std::filesystem::create_directories(Bin);
        const std::string Script = WriteFile("bin/pstoedit", std::string("#!/bin/sh\nsleep ") + Sleep +
                                                                  "\nfor a; do out=\"$a\"; done\n"
                                                                  "printf 'newpath 0 0 moveto 72 0 lineto stroke\\n' > \"$out\"\n");
        chmod(Script.c_str(), 0755);
        const char* P = std::getenv("PATH");
        KeptPath = P ? P : "";
        setenv("PATH", (Bin + ":" + KeptPath).c_str(), 1);
        const char* T = std::getenv("TMPDIR");
        KeptTmp = T ? T : "";
        HadTmp = T != nullptr;
        std::filesystem::create_directories(Tmp());
        setenv("TMPDIR", Tmp().c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", KeptPath.c_str(), 1);
        if (HadTmp) setenv("TMPDIR", KeptTmp.c_str(), 1);
        else unsetenv("TMPDIR");
        ImportStopTest::TearDown();
    }
    std::string Tmp() { return InDir("tmp"); }
    std::string KeptPath, KeptTmp;
    bool HadTmp = false;
};

TEST_F(FakePstoeditTest, EscapeEndsPstoeditAndImportsNothing) {
    Fake("30");
    const std::string Before = Drawing();
    TWorkStop Stop(1);
    const auto T0 = std::chrono::steady_clock::now();
    const TReadResult r = Drawn(LoadEps(WriteFile("std.eps", "%!PS-Adobe-3.0\nnewpath 0 0 moveto 72 0 lineto stroke\n"), false));
    // Ended, not waited for to its end or the time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - T0, std::chrono::seconds(10));
    EXPECT_TRUE(r.Stopped);
    EXPECT_TRUE(Tells(r, {"Import souboru EPS byl přerušen klávesou Esc"}));
    EXPECT_EQ(Drawing(), Before);
    EXPECT_TRUE(Logged("Usr:Load EPS stopped, nothing imported"));
    EXPECT_TRUE(std::filesystem::is_empty(Tmp()));
}

TEST_F(FakePstoeditTest, TheWaitForPstoeditIsShown) {
    Fake("0.3");
    TWorkStop Stop(0);
    EXPECT_TRUE(Tells(Drawn(LoadEps(WriteFile("std.eps", "%!PS-Adobe-3.0\nnewpath 0 0 moveto 72 0 lineto stroke\n"), false)), {}));
    EXPECT_GE(TWorkStop::Shown(), 3);
    EXPECT_EQ(TWorkStop::Text(), "IMPORT pstoedit");
    EXPECT_EQ(CountObjs(S), 2);
    EXPECT_TRUE(Logged("Sys:Load EPS through pstoedit, 1 paths"));
    EXPECT_TRUE(std::filesystem::is_empty(Tmp()));
}

}  // namespace
