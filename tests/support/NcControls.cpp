/*
 * Holds the table of the seven NC controls and the two steps a test takes with a program:
 * ReadBackProgram hands the file to the reader for its control, and ControlFaults checks the
 * resulting TMachineRun against a job's TNcRules. The checks compare feeds in mm/s rounded to 0.01
 * and depths in mm rounded to 0.001 as whole numbers, so two values that differ only in a double's
 * last bits count as equal. Each fault is returned as an English sentence; an empty list means the
 * run passed.
 */
#include "support/NcControls.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/NcDialectRead.h"
#include "support/NcDialects.h"
#include "support/NcGrbl.h"

namespace {

// A file that cannot be opened yields an empty string.
std::string Read(const std::string& Path) {
    std::ifstream f(Path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// "out/job.cnc" with layer 3 gives "out/job_T3.cnc"; a dot that lies only in a folder name, as in
// "a.b/job", counts as no extension and gives "a.b/job_T3".
std::string LayerFile(const std::string& File, int La) {
    const size_t slash = File.find_last_of('/'), dot = File.rfind('.');
    const std::string tag = "_T" + std::to_string(La);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return File + tag;
    return File.substr(0, dot) + tag + File.substr(dot);
}

// Only travel in X or Y of more than 1e-6 mm counts; a pure plunge or lift does not.
bool MovesXY(const TMachineMove& M) { return std::hypot(M.To.x - M.From.x, M.To.y - M.From.y) > 1e-6L; }

}  // namespace

const std::vector<TNcControlInfo>& NcControls() {
    // A feed factor of 1/60 turns the run's mm/min into mm/s, and 1 marks feeds already in mm/s;
    // GravoGraph's Step of 0.025 mm is one HPGL unit of 1/40 mm.
    static const std::vector<TNcControlInfo> all = {
        {TNcControl::LinuxCnc, "LinuxCNC", ".nc", 1.0 / 60, 0, true},
        {TNcControl::Grbl, "GRBL", ".nc", 1.0 / 60, 0, true},
        {TNcControl::Isel, "Isel NCP", ".ncp", 1, 0, true},
        {TNcControl::Sinumerik, "Sinumerik 802", ".mpf", 1.0 / 60, 0, true},
        {TNcControl::Datron, "Datron MCR", ".mcr", 1, 0, true},
        {TNcControl::Comagrav, "Comagrav", ".cnc", 1.0 / 60, 0, false},
        {TNcControl::GravoGraph, "GravoGraph HPGL", ".hp", 1, 0.025, true},
    };
    return all;
}

TMachineRun ReadBackProgram(TNcControl Control, const std::string& File, const std::string& WorkDir) {
    switch (Control) {
        // LinuxCNC is run through the interpreter in WorkDir; every other control's text is parsed
        // by its own reader.
        case TNcControl::LinuxCnc: return RunOnMachine(File, WorkDir);
        case TNcControl::Grbl: return ReadGrblProgram(Read(File));
        case TNcControl::Isel: return ReadNcpProgram(Read(File));
        case TNcControl::Sinumerik: return ReadMpfRun(Read(File));
        case TNcControl::Datron: return ReadMcrProgram(Read(File));
        case TNcControl::GravoGraph: return ReadExpProgram(Read(File));
        case TNcControl::Comagrav: {
            std::vector<std::string> texts;
            // Layers 1 to 64 are probed and missing ones are skipped, so the texts keep layer
            // order but not layer numbers.
            for (int La = 1; La <= 64; ++La)
                if (std::ifstream(LayerFile(File, La)).good()) texts.push_back(Read(LayerFile(File, La)));
            TMachineRun run = ReadCncRun(texts);
            if (texts.empty()) {
                run.Ok = false;
                run.Messages += "no layer file\n";
            }
            return run;
        }
    }
    // Reached only for a value outside the enumeration, and gives a default run.
    return {};
}

std::vector<std::string> ControlFaults(const TNcControlInfo& Control, const TMachineRun& Run, const TNcRules& Rules) {
    std::vector<std::string> bad;
    char b[200];
    constexpr double eps = 0.0011;
    // The first move across of every tool, the program's first tool too.
    int tool = -1;
    bool across = false;
    for (const TMachineMove& m : Run.Moves) {
        if (m.Tool != tool) {
            tool = m.Tool;
            across = false;
        }
        if (across || !MovesXY(m)) continue;
        across = true;
        // The readers set the height to infinity at the start and at each tool change, so an
        // infinite From.z means the tool was never lifted; eps allows the 0.001 mm rounding of
        // written coordinates.
        if (!std::isfinite(double(m.From.z)) || m.From.z < Rules.Clearance - eps) {
            std::snprintf(b, sizeof b, "tool %d moves across from %s to (%.3f %.3f %.3f) before it is lifted", m.Tool,
                          std::isfinite(double(m.From.z)) ? "below the clearance" : "an unknown height", double(m.To.x),
                          double(m.To.y), double(m.To.z));
            bad.push_back(b);
        }
    }
    std::map<int, std::set<long>> depths;
    std::set<long> feeds;
    for (const TMachineMove& m : Run.Moves) {
        if (m.Rapid) continue;
        // A feed of 1200 mm/min on a control with factor 1/60 is 20 mm/s and is stored as 2000;
        // rapid moves carry no feed to check.
        feeds.insert(std::lround(m.Feed * Control.FeedToMmPerSec * 100));
        // A depth counts only from a level cut across below zero: z = -0.5 is stored as -500.
        if (MovesXY(m) && std::fabs(m.From.z - m.To.z) < 1e-6L && m.To.z < 0)
            depths[m.Tool].insert(std::lround(double(m.To.z) * 1000));
    }
    for (long f : feeds) {
        bool known = false;
        for (double k : Rules.Feeds) known = known || std::lround(k * 100) == f;
        if (!known) {
            std::snprintf(b, sizeof b, "a feed of %.2f mm/s, none of the job's", f / 100.0);
            bad.push_back(b);
        }
    }
    for (const auto& [t, passes] : Rules.Passes) {
        std::set<long> want;
        // Pass depths are positive, so they are negated to meet the stored cut depths: a pass of
        // 0.5 becomes -500.
        for (double d : passes) want.insert(-std::lround(d * 1000));
        for (long d : want)
            if (!depths[t].count(d)) {
                std::snprintf(b, sizeof b, "tool %d never cuts its pass at %.3f", t, d / 1000.0);
                bad.push_back(b);
            }
        for (long d : depths[t])
            if (!want.count(d)) {
                std::snprintf(b, sizeof b, "tool %d cuts at %.3f, not one of its passes", t, d / 1000.0);
                bad.push_back(b);
            }
    }
    for (const auto& [t, d] : depths)
        if (!Rules.Passes.count(t)) bad.push_back("a cut with tool " + std::to_string(t) + " the job does not know");
    // Controls whose dialect cannot switch the spindle (Spindle false) skip this check.
    if (Control.Spindle && Run.SpindleAtEnd != 0) bad.push_back("the spindle is not stopped at the program end");
    // A GRBL control changes no tool: the program stops before every tool after the first.
    if (Control.Control == TNcControl::Grbl && Run.Pauses.size() + 1 != Rules.Passes.size())
        bad.push_back(std::to_string(Rules.Passes.size()) + " tools with " + std::to_string(Run.Pauses.size()) +
                      " stops for the tool change");
    return bad;
}
