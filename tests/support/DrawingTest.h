// Fixture of the tests that read or write the drawing: S and E name its list, which is
// freed after each test.
#pragma once
#include <string>

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"

class DrawingTest : public KestrilonTest {
protected:
    TObjHeader*& S = MainVars.DataStart;
    TObjHeader*& E = MainVars.DataEnd;
    void TearDown() override {
        FreeObjList(S, E);
        KestrilonTest::TearDown();
    }
    // True when a line of the log contains Part.
    static bool Logged(const std::string& Part) {
        for (const std::string& l : TCmdHarness::LogTexts())
            if (l.find(Part) != std::string::npos) return true;
        return false;
    }
};
