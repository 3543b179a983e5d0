// DXF as other CAD programs write it (drawings made by ezdxf): text control codes,
// declared units, paper space, styles without a font, what the import message counts,
// references on tilted planes; and our TrueType texts where other readers look for them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniText.h"
#include "core/ParText.h"
#include "commands/DxfOutDg.h"
#include "formats/UniDXF.h"
#include "platform/ScriptResponder.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"

namespace {

// Flattens the list that starts at First into Out in list order, descending into each group
// recursively; groups themselves are never added, only their members.
void Leaves(TObjHeader* First, std::vector<TObjHeader*>& Out) {
    for (TObjHeader* p = First; p; p = p->Next)
        if (p->Type == ObjGroup)
            Leaves(AsGroup(p)->First, Out);
        else
            Out.push_back(p);
}

// Both coordinates must agree within 1e-6 absolute, so a point at (30.0000005, 40) counts as (30,
// 40).
bool Near(const Osy& A, Extended X, Extended Y) { return std::fabs(A.x - X) <= 1e-6L && std::fabs(A.y - Y) <= 1e-6L; }

class DxfWorldTest : public KestrilonTest {
protected:
    void TearDown() override {
        // Frees whatever drawing the test loaded, so nothing is carried into the next test.
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        KestrilonTest::TearDown();
    }
    // Searches every leaf, including group members, for a polyline on layer L that has a vertex at
    // (X, Y). The vertex can be the start point S or any segment's end point E.
    static bool HasVertex(uint8_t L, Extended X, Extended Y) {
        std::vector<TObjHeader*> v;
        Leaves(MainVars.DataStart, v);
        for (TObjHeader* p : v) {
            if (p->Layer != L || p->Type != ObjPline) continue;
            if (Near(AsPline(p)->S, X, Y)) return true;
            for (int32_t i = 0; i < PlineSegCount(p); ++i)
                if (Near(PlineSegs(p)[i].E, X, Y)) return true;
        }
        return false;
    }
    // Walks only the top level of the list, not into groups. Returns the first text on layer L
    // whose origin is near (X, Y), or nullptr if there is none.
    static TObjHeader* TextAt(uint8_t L, Extended X, Extended Y) {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Layer == L && p->Type == ObjText && Near(AsText(p)->Origin, X, Y)) return p;
        return nullptr;
    }
};

TEST_F(DxfWorldTest, DrawingsOfOtherProgramsArriveAsTheirUsersSawThem) {
    // The script writes each drawing and its .expect file into out; a nonzero exit skips the test
    // rather than failing it.
    const std::string out = InDir("w");
    const std::string cmd = "/usr/bin/python3 " KESTRILON_SOURCE_DIR "/tests/formats/dxf_world.py " + out;
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not available";
    for (const char* name : {"codes", "inches", "paper", "nofont", "blocks", "tilted", "planes"}) {
        SCOPED_TRACE(name);
        const std::string base = out + "/" + name;
        std::ifstream ex(base + ".expect");
        ASSERT_TRUE(ex);
        std::vector<std::string> notes;
        std::string line;
        std::vector<std::string> expect;
        // In the .expect file, lines that begin with "NOTE " are messages the import must report,
        // kept in CP1250 like the texts; every other non-empty line is a check, and blank lines
        // are skipped.
        while (std::getline(ex, line))
            if (line.rfind("NOTE ", 0) == 0)
                notes.push_back(Utf8ToCp1250(line.substr(5)));
            else if (!line.empty())
                expect.push_back(line);
        std::vector<std::string> said;
        for (const std::string& n : notes) said.push_back(Cp1250ToUtf8(n));
        // The previous drawing is freed before each load, so the counts and searches see only this
        // file's objects.
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        EXPECT_TRUE(Tells(Drawn(LoadDxf(base + ".dxf")), said));
        // Check lines read "COUNT n", "VTX layer x y" or "TEXT layer x y string". In a string, '_'
        // stands for a space because >> stops at blanks, so "Hello_world" expects "Hello world".
        for (const std::string& l : expect) {
            std::istringstream in(l);
            std::string what;
            int layer = 0;
            Extended x = 0, y = 0;
            in >> what;
            if (what == "COUNT") {
                int n = 0;
                in >> n;
                EXPECT_EQ(CountObjs(MainVars.DataStart), n);
                continue;
            }
            in >> layer >> x >> y;
            if (what == "VTX") EXPECT_TRUE(HasVertex(uint8_t(layer), x, y)) << l;
            if (what == "TEXT") {
                std::string s;
                in >> s;
                for (char& c : s)
                    if (c == '_') c = ' ';
                TObjHeader* t = TextAt(uint8_t(layer), x, y);
                ASSERT_NE(t, nullptr) << l;
                EXPECT_EQ(AsText(t)->Text.Get(), Utf8ToCp1250(s)) << l;
                // Each imported text must carry a font name, even when its style has none.
                EXPECT_FALSE(AsText(t)->JmFontu.Get().empty());
            }
        }
    }
}

// Another program places our left-aligned TrueType text at its insertion point (by code
// 10), not at the drawing origin; our reader still reads it there.
TEST_F(DxfWorldTest, OurTrueTypeTextsStandWhereOtherReadersLookForThem) {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) GTEST_SKIP() << "no ezdxf";
    // All layers are shown so the writer includes the text's layer 3.
    for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Show = true;
    CreateDxfOutDialog();
    WorkText = ParText{};
    WorkText.Text = "Ab";
    WorkText.JmFontu = "DejaVu Sans";
    WorkText.Vyska = 5;
    WorkText.WidthFactor = 1;
    WorkText.Origin = Osy{30, 40};
    WorkText.Justify = JustifyTrueType;
    // Layer 3; JustifyTrueType makes it a TrueType text, which the next assertion confirms.
    ASSERT_NE(EnText.Add(3, MainVars.DataStart, MainVars.DataEnd, false), nullptr);
    ASSERT_TRUE(IsTrueTypeText(MainVars.DataStart));
    ASSERT_TRUE(TellWrite(SaveDxf(InDir("tt.dxf"), true, DxfOutDialog->Options())));
    const std::string cmd = "/usr/bin/python3 " KESTRILON_SOURCE_DIR "/tests/formats/dxf_check.py '" + InDir("tt.dxf") + "' > '" +
                            InDir("tt.txt") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string r = ReadFile(InDir("tt.txt"));
    // Takes the first checker line that starts with "TEXT "; the offset 6 skips the newline and
    // "TEXT ", leaving the layer, x and y.
    const size_t t = r.find("\nTEXT ");
    ASSERT_NE(t, std::string::npos) << r;
    std::istringstream in(r.substr(t + 6));
    std::string layer;
    double x = 0, y = 0;
    in >> layer >> x >> y;
    // The other library must find the text at its insertion point (30, 40).
    EXPECT_NEAR(x, 30, 1e-9);
    EXPECT_NEAR(y, 40, 1e-9);
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    // No text dialog here to know the system's TrueType faces.
    EXPECT_TRUE(Tells(Drawn(LoadDxf(InDir("tt.dxf"))), {"YF01"}));
    // Our own reader puts it back on layer 3 at the same point.
    ASSERT_NE(TextAt(3, 30, 40), nullptr);
}

}  // namespace
