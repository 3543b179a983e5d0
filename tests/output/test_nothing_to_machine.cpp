// An export whose program would machine nothing writes nothing, on every output: it
// says why and ends as every refused export ends (the older program of the name it
// writes removed, and said), instead of an empty program that passes for the job's.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "NcJob.h"
#include "core/MainVars.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "formats/UniDRL.h"
#include "output/Comagrav.h"
#include "output/NcOut.h"
#include "output/Sinumeric802.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "support/CmdHarness.h"

namespace {

namespace fs = std::filesystem;

class NothingToMachineTest : public NcJobTest {};

TEST_F(NothingToMachineTest, AProgramOfNoMachiningIsRefusedOnEveryOutput) {
    const struct {
        const char* Name;
        const char* Ext;
        std::function<TWriteResult(const std::string&, bool)> Write;
        bool Selection;  // the output writes the selected objects alone too
    } Outputs[] = {
        {"G-code", ".nc", [](const std::string& F, bool All) { return SaveNc(F, All); }, true},
        {"Sinumerik", ".mpf", [](const std::string& F, bool All) { return SaveMpf(F, All, TMpfOptions{}); }, true},
        {"Comagrav", ".cnc", [](const std::string& F, bool All) { return TWriteResult(SaveCnc(F, All)); }, false},
        {"Datron", ".mcr", [](const std::string& F, bool All) { return SaveMcr(F, All); }, false},
        {"Isel", ".ncp", [](const std::string& F, bool All) { return SaveNcp(F, All); }, true},
        {"GravoGraph", ".exp", [](const std::string& F, bool All) { return SaveExp(F, All); }, true},
        {"drill data", ".drl", [](const std::string& F, bool All) { return SaveDrl(F, All); }, true},
    };
    const struct {
        const char* Name;
        std::function<void()> Draw;
        bool All;
        const char* Why;       // part of the reason the NC outputs give
        bool LayerUsed;        // layer 1 is a used layer (Comagrav names its file)
        int Points = 0;        // points drawn (drill data tells them)
    } Drawings[] = {
        {"an empty drawing", [] {}, true, "žádná zobrazená vrstva nástroje", false},
        {"a line off the tool layers and one on a hidden layer",
         [] {
             EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
             EnPline.LineAdd(Osy{0, 5}, Osy{10, 5}, 3, MainVars.DataStart, MainVars.DataEnd);
             Glob.TabLayer[3].Show = false;
         },
         true, "žádná zobrazená vrstva nástroje", false},
        {"nothing selected", [] { EnPoint.Add(Osy{3, 3}, 1, MainVars.DataStart, MainVars.DataEnd); }, false,
         "není vybrán žádný objekt", true, 0},
        {"every object under a clamp",
         [] {
             EnPline.RectangleAdd(Osy{0, 0}, Osy{20, 20}, LayerUpin, MainVars.DataStart, MainVars.DataEnd);
             EnPoint.Add(Osy{5, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
             EnPoint.Add(Osy{8, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         true, "všechny objekty byly vynechány", true, 2},
    };
    SetTool(1, {0.5L}).JmNastroje = "N1 vrtak";
    for (const auto& d : Drawings) {
        for (const auto& o : Outputs) {
            if (!d.All && !o.Selection) continue;
            SCOPED_TRACE(std::string(o.Name) + ", " + d.Name);
            FreeObjList(MainVars.DataStart, MainVars.DataEnd);
            for (TLayer& l : Glob.TabLayer) l.Show = true;
            d.Draw();
            const std::string target = InDir(std::string("job") + o.Ext);
            const bool drl = std::string(o.Ext) == ".drl";
            // The name the program would have: Comagrav writes a file per used layer.
            const bool perLayer = std::string(o.Ext) == ".cnc";
            const std::string older = perLayer ? CncLayerFile(target, 1) : target;
            WriteFile(fs::path(older).filename(), "older\r\n");
            ResetLog();
            const TWriteResult r = o.Write(target, d.All);
            EXPECT_FALSE(r.Written);
            EXPECT_FALSE(fs::exists(target));
            bool said = false, removed = false;
            for (const TFileProblem& p : r.Problems) {
                said |= p.Text.find(drl ? "Žádná kružnice" : "Program by neobsahoval žádné obrábění (") != std::string::npos &&
                        (drl || p.Text.find(d.Why) != std::string::npos);
                removed |= p.Text.find("Starší soubor " + older + " byl odstraněn") != std::string::npos;
            }
            EXPECT_TRUE(said);
            if (!perLayer || d.LayerUsed) {
                EXPECT_TRUE(removed);
                EXPECT_FALSE(fs::exists(older));
            }
            EXPECT_TRUE(TCmdHarness::LogHas(drl ? "Err:FAILED Save DRL, no circle found (" + std::to_string(d.Points) + " points)"
                                                : "Err:Export refused, nothing to machine"));
        }
    }
}

}  // namespace
