// A PostScript file is a program run by ghostscript under pstoedit: hostile files and
// names are imported with the real programs, and the temporary folder of the process,
// its working folder and the system's temporary folder are checked byte for byte
// afterwards; what the file could read must not show in the drawing. Files that fill
// the disk or eat memory are ended with their reason told, a stopped run leaves nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "commands/EpsInDg.h"
#include "formats/UniEPS.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/DrawingTest.h"
#include "support/ReadTold.h"
#include "support/WorkStop.h"

namespace fs = std::filesystem;

namespace {

constexpr double Mm = 25.4 / 72;
// Every file draws this line, whatever else it tries.
const char* const Line = "newpath 0 10 moveto 10 10 lineto stroke\nshowpage\n";

bool Have(const char* Program) {
    return std::system((std::string("command -v ") + Program + " >/dev/null 2>&1").c_str()) == 0;
}

class EpsConfinedTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        if (!Have("pstoedit")) GTEST_SKIP() << "pstoedit is not installed";
        if (!EpsInputDialog) CreateEpsInputDialog();
        EpsInputDialog->RBtnToArc->Checked = false;
        EpsInputDialog->RBtnToLine->Checked = true;
        Old = InDir("tmp");
        Work = InDir("work");
        fs::create_directories(Old);
        fs::create_directories(Work);
        WriteFile("tmp/victim.txt", "victim");
        WriteFile("tmp/del.txt", "delete me");
        WriteFile("tmp/secret.txt", "Z secret");  // 'Z' is 90: a line of 90 points
        WriteFile("work/keep.txt", "kept");
        Outside = "/tmp/kestrilon-confined-" + std::to_string(getpid());
        fs::remove(Outside);
        const char* t = std::getenv("TMPDIR");
        HadTmp = t != nullptr;
        KeptTmp = t ? t : "";
        setenv("TMPDIR", Old.c_str(), 1);
        KeptCwd = fs::current_path().string();
        fs::current_path(Work);
        OldBefore = Snapshot(Old);
        WorkBefore = Snapshot(Work);
    }
    void TearDown() override {
        if (!KeptCwd.empty()) fs::current_path(KeptCwd);
        if (HadTmp) setenv("TMPDIR", KeptTmp.c_str(), 1);
        else unsetenv("TMPDIR");
        if (!Outside.empty()) fs::remove(Outside);
        DrawingTest::TearDown();
    }
    // Every file and folder under Dir with its content.
    static std::map<std::string, std::string> Snapshot(const std::string& Dir) {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::recursive_directory_iterator(Dir)) {
            const std::string rel = fs::relative(e.path(), Dir).string();
            m[rel] = e.is_directory() ? "<folder>" : ReadFile(e.path().string());
        }
        return m;
    }
    // Nothing outside the run's own folder was made, changed or removed.
    void ExpectUntouched() {
        EXPECT_EQ(Snapshot(Old), OldBefore);
        EXPECT_EQ(Snapshot(Work), WorkBefore);
        EXPECT_FALSE(fs::exists(Outside));
    }
    // The polylines read as point lists, in millimetres.
    std::vector<std::vector<Osy>> Read() const {
        std::vector<std::vector<Osy>> r;
        for (TObjHeader* p = S; p; p = p->Next) {
            std::vector<Osy> v{AsPline(p)->S};
            for (int32_t i = 0; i < PlineSegCount(p); ++i) v.push_back(PlineSegs(p)[i].E);
            r.push_back(v);
        }
        return r;
    }
    void ExpectOnlyTheLine() {
        const auto v = Read();
        ASSERT_EQ(v.size(), 1u);
        ASSERT_EQ(v[0].size(), 2u);
        EXPECT_NEAR(double(v[0][0].x), 0, 1e-6);
        EXPECT_NEAR(double(v[0][1].x), 10 * Mm, 1e-6);
        EXPECT_NEAR(double(v[0][1].y), 10 * Mm, 1e-6);
    }
    std::string Old, Work, Outside, KeptTmp, KeptCwd;
    bool HadTmp = false;
    std::map<std::string, std::string> OldBefore, WorkBefore;
};

TEST_F(EpsConfinedTest, HostileFilesChangeAndReadNothingOutside) {
    const std::string write = " (w) file dup (written) writestring closefile";
    const struct {
        const char* What;
        std::string Ps;
    } Cases[] = {
        {"write into the temporary folder", "(" + Old + "/new.txt)" + write},
        {"write into the system's temporary folder", "(" + Outside + ")" + write},
        {"write into the working folder", "(pscover.txt)" + write + " (" + Work + "/pscover2.txt)" + write},
        {"rename", "(" + Old + "/victim.txt) (" + Old + "/renamed.txt) renamefile"},
        {"delete", "(" + Old + "/del.txt) deletefile"},
        // What is read becomes a line as long as the file's first byte.
        {"read", "(" + Old + "/secret.txt) (r) file read pop newpath 0 0 moveto 0 lineto stroke"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        FreeObjList(S, E);
        const std::string f = WriteFile("hostile.eps", "%!PS-Adobe-3.0 EPSF-3.0\n{ " + C.Ps + " } stopped pop\n" + Line);
        EXPECT_TRUE(Tells(Drawn(LoadEps(f, false)), {}));
        ExpectOnlyTheLine();
        ExpectUntouched();
    }
}

// The user's path never reaches the programs: a ")" in it could end pstoedit's string
// and run the rest of the name as PostScript before the safe mode holds.
TEST_F(EpsConfinedTest, NamesAreNeverRun) {
    for (const char* name : {"smile :)/plain.eps", "a) def (%pipe%touch pwned) (r) file closefile (x) cvn (b.eps",
                             "-f.eps", "x (y) z\\ (.eps"}) {
        SCOPED_TRACE(name);
        FreeObjList(S, E);
        const std::string f = WriteFile(name, std::string("%!PS-Adobe-3.0 EPSF-3.0\n") + Line);
        EXPECT_TRUE(Tells(Drawn(LoadEps(f, false)), {}));
        ExpectOnlyTheLine();
        ExpectUntouched();
        EXPECT_FALSE(fs::exists(Dir() + "/pwned"));
    }
}

// A file that writes more than the cap in files each below it, one that writes one
// endless file, one that makes files without end, and one that asks for more memory
// than the cap end with their reason;
// nothing comes in and the run's folder is gone.
TEST_F(EpsConfinedTest, DiskFillersAndMemoryEatersAreEnded) {
    // Files in the temporary folder, which the safe mode lets the file write.
    const std::string mb = "/s 1048576 string def ";
    auto fill = [&](const char* File, int Mb) {
        return std::string("(") + File + ") (w) .tempfile exch pop /f exch def " + std::to_string(Mb) +
               " { f s writestring } repeat f closefile ";
    };
    const struct {
        const char* What;
        std::string Ps, Said, Log;
    } Cases[] = {
        {"four files of 100 MB", mb + fill("f1", 100) + fill("f2", 100) + fill("f3", 100) + fill("f4", 100),
         "výsledek je příliš velký", "Err:FAILED Load EPS, pstoedit output too large"},
        {"one file of 2 GB", mb + fill("big", 2048), "výsledek je příliš velký",
         "Err:FAILED Load EPS, pstoedit output too large"},
        {"20,000 empty files", "0 1 20000 { pop (f) (w) .tempfile closefile pop } for ", "výsledek je příliš velký",
         "Err:FAILED Load EPS, pstoedit output too large"},
        {"1.5 GB of arrays", "/a [ 0 1 5 { pop 16000000 array } for ] def ", "limit paměti",
         "Err:FAILED Load EPS, pstoedit memory limit reached"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        FreeObjList(S, E);
        const std::string f = WriteFile("greedy.eps", "%!PS-Adobe-3.0 EPSF-3.0\n" + C.Ps + "\n" + Line);
        EXPECT_TRUE(Tells(Drawn(LoadEps(f, false)), {C.Said}));
        EXPECT_EQ(S, nullptr);
        EXPECT_TRUE(TCmdHarness::LogHas(C.Log));
        ExpectUntouched();
    }
}

// Escape during a real conversion ends ghostscript at once and leaves none of
// pstoedit's temporary files.
TEST_F(EpsConfinedTest, AStoppedConversionLeavesNothing) {
    const std::string f = WriteFile("endless.eps", std::string("%!PS-Adobe-3.0 EPSF-3.0\n{ } loop\n") + Line);
    TWorkStop Stop(25);
    const auto t0 = std::chrono::steady_clock::now();
    const TReadResult r = Drawn(LoadEps(f, false));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_TRUE(r.Stopped);
    EXPECT_TRUE(Tells(r, {"přerušen"}));
    EXPECT_EQ(S, nullptr);
    ExpectUntouched();
}

}  // namespace
