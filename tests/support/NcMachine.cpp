/*
 * Runs a program file through the rs274 interpreter and turns its canonical call log into a
 * TMachineRun: moves in millimetres with the feed, tool and arc plane in force, plus feeds, stops,
 * tool changes and the spindle state. RunOnMachine builds that record and also flags arcs that
 * 32-bit floats cannot hold. MovePoints samples any move along its line or circle.
 * SafetyViolations and CutDistanceFromRect read a finished run through MovePoints, so each needs a
 * run that RunOnMachine has already built.
 */
#include "support/NcMachine.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/NcFloatArcs.h"

namespace {

// Parses the numbers between the first '(' and the last ')', split at commas; "STRAIGHT_FEED(1.0,
// 2.0, -0.5)" gives {1, 2, -0.5}, and a word such as PLANE_XY reads as 0. Without both brackets
// the result is empty.
std::vector<double> Args(const std::string& Line) {
    std::vector<double> v;
    const size_t open = Line.find('('), close = Line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return v;
    std::stringstream ss(Line.substr(open + 1, close - open - 1));
    std::string item;
    while (std::getline(ss, item, ',')) v.push_back(std::strtod(item.c_str(), nullptr));
    return v;
}

}  // namespace

TMachineRun RunOnMachine(const std::string& NcFile, const std::string& WorkDir) {
    TMachineRun run;
    const std::string tbl = WorkDir + "/machine.tbl", out = WorkDir + "/machine.canon", err = WorkDir + "/machine.err";
    {
        std::ofstream t(tbl);
        // Each tool N sits in pocket N with diameter 3 and no length offset, so any T word from 1
        // to 999 is accepted.
        for (int i = 1; i <= 999; ++i) t << "T" << i << " P" << i << " D3 Z0\n";
    }
    // The interpreter keeps its tool table in a memory-mapped "$HOME/.tool.mmap" that it
    // truncates at start: runs of parallel tests would truncate each other's map (a bus
    // error), so each run gets its own home.
    const std::string cmd = "HOME='" + WorkDir + "' rs274 -t '" + tbl + "' -g '" + NcFile + "' '" + out +
                            "' </dev/null >'" + err + "' 2>&1";
    // Only the interpreter's exit status decides Ok here; its text is filtered into Messages
    // below.
    const int rc = std::system(cmd.c_str());
    std::ifstream e(err);
    std::string line;
    while (std::getline(e, line))
        if (line != "executing") run.Messages += line + "\n";
    // Ok may still turn false below if an arc fails the float check.
    run.Ok = rc == 0;
    // Every program the tests run is one a control computing in 32-bit floats (GRBL) can
    // run too: each arc's centre and radius held in floats to 0.001 mm.
    {
        std::ifstream prog(NcFile, std::ios::binary);
        std::stringstream text;
        text << prog.rdbuf();
        for (const std::string& f : FloatArcFaults(text.str())) {
            run.Messages += "an arc not held in 32-bit floats: " + f + "\n";
            run.Ok = false;
        }
    }
    std::ifstream in(out);
    // The start height is unknown (infinite) until the first move, the same as after a tool
    // change.
    Osy3D pos{0, 0, INFINITY};
    double feed = 0;
    // Tool 0 means no tool change has been seen yet; SafetyViolations flags feed moves made with
    // it.
    int tool = 0, plane = 17;
    double mm = 1;
    while (std::getline(in, line)) {
        const std::vector<double> a = Args(line);
        // Inch programs scale every later length and feed by 25.4, so a feed of 10 in/min is kept
        // as 254 mm/min.
        if (line.find("USE_LENGTH_UNITS(") != std::string::npos) mm = line.find("INCHES") != std::string::npos ? 25.4 : 1;
        // Lengths and feeds come in the program's units; the moves are kept in millimetres.
        auto len = [&](size_t i) { return a.at(i) * mm; };
        TMachineMove m;
        m.From = pos;
        m.Feed = feed;
        m.Tool = tool;
        if (line.find("STRAIGHT_TRAVERSE(") != std::string::npos || line.find("STRAIGHT_FEED(") != std::string::npos) {
            m.Rapid = line.find("TRAVERSE") != std::string::npos;
            m.To = Osy3D{len(0), len(1), len(2)};
        } else if (line.find("ARC_FEED(") != std::string::npos) {
            m.Arc = true;
            // The plane in force from the last SELECT_PLANE is stored so MovePoints can map the
            // centre back to XYZ.
            m.Plane = plane;
            // The interpreter gives the end in the plane's own axes, the normal axis last.
            m.To = plane == 18   ? Osy3D{len(1), len(5), len(0)}
                   : plane == 19 ? Osy3D{len(5), len(0), len(1)}
                                 : Osy3D{len(0), len(1), len(5)};
            // The centre is kept in the plane's own (first, second) axes, not mapped back to XYZ.
            m.C = Osy{len(2), len(3)};
            // Only the sign of the rotation matters downstream: positive is anticlockwise,
            // negative clockwise.
            m.Turn = int(a.at(4));
        } else {
            if (line.find("SELECT_PLANE(") != std::string::npos) {
                plane = line.find("PLANE_XZ") != std::string::npos ? 18 : line.find("PLANE_YZ") != std::string::npos ? 19 : 17;
            } else if (line.find("SET_FEED_RATE(") != std::string::npos) {
                feed = len(0);
                run.Feeds.push_back(feed);
            } else if (line.find("START_SPINDLE_") != std::string::npos) {
                run.SpindleAtEnd = 1;
            } else if (line.find("STOP_SPINDLE_TURNING") != std::string::npos) {
                run.SpindleAtEnd = 0;
            } else if (line.find("PROGRAM_STOP(") != std::string::npos) {
                // Records how many moves come before the stop, so a stop before any move is at 0.
                run.Pauses.push_back(run.Moves.size());
                run.PauseNotes.push_back("");
            } else if (line.find("CHANGE_TOOL(") != std::string::npos) {
                tool = int(a.at(0));
                run.ToolChanges.push_back(tool);
                // After a tool change the tip height is unknown, so the next move's From.z is
                // infinite; MovePoints and the safety checks treat that end as the move's own
                // To.z.
                pos.z = INFINITY;
            } else if (line.find("COMMENT(\"interpreter") != std::string::npos &&
                       line.find("IJK distance mode") == std::string::npos &&
                       line.find("feed mode set to units per minute") == std::string::npos) {
                // Any other interpreter comment is kept as a message, while the two mode notes it
                // always makes are dropped.
                run.Messages += line + "\n";
            }
            // Lines that are not moves change only state, so no move is recorded and the position
            // stays.
            continue;
        }
        run.Moves.push_back(m);
        // Each move starts where the previous one ended.
        pos = m.To;
    }
    return run;
}

std::vector<Osy3D> MovePoints(const TMachineMove& M, Extended Step) {
    std::vector<Osy3D> pts;
    // An unknown start height is replaced by the end height, so a first move after a tool change
    // samples as flat.
    const Osy3D S{M.From.x, M.From.y, std::isfinite(double(M.From.z)) ? M.From.z : M.To.z};
    if (!M.Arc) {
        const Extended len = std::hypot(M.To.x - S.x, M.To.y - S.y);
        // At least one step, so a pure plunge still gives its two ends; a 1 mm line at Step 0.05
        // gives n = 20 and 21 points.
        const int n = std::max(1, int(len / Step));
        for (int i = 0; i <= n; ++i)
            pts.push_back(Osy3D{S.x + (M.To.x - S.x) * i / n, S.y + (M.To.y - S.y) * i / n, S.z + (M.To.z - S.z) * i / n});
        return pts;
    }
    // In the plane's axes (first, second, normal), and back.
    auto split = [&](const Osy3D& A) {
        // For plane 18 (ZX) a point (x, y, z) becomes (z, x, y), so the arc's first axis is Z, its
        // second X and its normal Y; join undoes this.
        return M.Plane == 18 ? Osy3D{A.z, A.x, A.y} : M.Plane == 19 ? Osy3D{A.y, A.z, A.x} : A;
    };
    auto join = [&](const Osy3D& A) {
        return M.Plane == 18 ? Osy3D{A.y, A.z, A.x} : M.Plane == 19 ? Osy3D{A.z, A.x, A.y} : A;
    };
    const Osy3D s = split(S), e = split(M.To);
    // The radius is taken from the start point only, so the samples follow the circle through the
    // start.
    const Extended r = std::hypot(s.x - M.C.x, s.y - M.C.y);
    const Extended a0 = std::atan2(s.y - M.C.y, s.x - M.C.x);
    // The raw difference lies in (-2π, 2π). The two lines below force its sign to match Turn, and
    // an arc ending where it starts becomes a full turn of ±2π.
    Extended sweep = std::atan2(e.y - M.C.y, e.x - M.C.x) - a0;
    const Extended twoPi = 2 * 3.14159265358979323846L;
    if (M.Turn > 0 && sweep <= 1e-9L) sweep += twoPi;
    if (M.Turn < 0 && sweep >= -1e-9L) sweep -= twoPi;
    // Sampling is by arc length: a quarter circle of radius 10 at Step 0.05 gives n = int(1.5708 ×
    // 10 / 0.05) = 314. The height moves linearly, which gives a helix.
    const int n = std::max(2, int(std::fabs(sweep) * r / Step));
    for (int i = 0; i <= n; ++i) {
        const Extended a = a0 + sweep * i / n;
        pts.push_back(join(Osy3D{M.C.x + r * std::cos(a), M.C.y + r * std::sin(a), s.z + (e.z - s.z) * i / n}));
    }
    return pts;
}

std::vector<std::string> SafetyViolations(const TMachineRun& Run, Extended Clearance, Extended Deepest) {
    std::vector<std::string> bad;
    // A little above the interpreter's 0.001 mm output so that rounded coordinates do not count as
    // violations.
    constexpr Extended eps = 0.0011L;
    auto at = [](const Osy3D& P) {
        char b[96];
        std::snprintf(b, sizeof b, "(%.4Lf %.4Lf %.4Lf)", P.x, P.y, P.z);
        return std::string(b);
    };
    // What the feed moves have cut so far: chords below the material top; the lowest
    // height of a chord passing within 0.002 mm of an XY.
    std::vector<std::pair<Osy3D, Osy3D>> cut;
    // Returns the highest end of the lowest chord whose XY path passes within 0.002 mm of P, or 0
    // (the material top) where nothing has been cut. The 0.01 mm box test skips distant chords
    // cheaply.
    auto cutDepthAt = [&](const Osy& P) {
        Extended lowest = 0;
        for (const auto& [a, b] : cut) {
            if (P.x < std::min(a.x, b.x) - 0.01L || P.x > std::max(a.x, b.x) + 0.01L ||
                P.y < std::min(a.y, b.y) - 0.01L || P.y > std::max(a.y, b.y) + 0.01L)
                continue;
            const Extended dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
            // t is the projection of P onto the chord, clamped to its ends; a zero-length chord
            // uses its start point.
            const Extended t = l2 > 0 ? std::clamp<Extended>(((P.x - a.x) * dx + (P.y - a.y) * dy) / l2, 0, 1) : 0;
            if (std::hypot(P.x - a.x - t * dx, P.y - a.y - t * dy) <= 0.002L) lowest = std::min(lowest, std::max(a.z, b.z));
        }
        return lowest;
    };
    for (const TMachineMove& m : Run.Moves) {
        // Moves shorter than 1e-6 mm in XY count as vertical.
        const bool xy = std::hypot(m.To.x - m.From.x, m.To.y - m.From.y) > 1e-6L;
        if (m.To.z < -Deepest - eps) bad.push_back("below the deepest pass at " + at(m.To));
        if (m.Rapid) {
            // An infinite From.z after a tool change never counts as below the clearance.
            if (xy && (m.To.z < Clearance - eps || m.From.z < Clearance - eps))
                bad.push_back("rapid across the stock below the clearance height to " + at(m.To));
            // A vertical rapid down is judged against what earlier feed moves cut at that XY, so
            // with nothing cut yet, any rapid below 0 is flagged.
            if (!xy && m.To.z < m.From.z && m.To.z < cutDepthAt(Osy{m.To.x, m.To.y}) - eps)
                bad.push_back("rapid down into uncut material at " + at(m.To));
            continue;
        }
        if (m.Tool == 0) bad.push_back("feed move before a tool change to " + at(m.To));
        // The test is written with ! so that a NaN feed is also caught.
        if (!(m.Feed > 0)) bad.push_back("feed move without a feed rate to " + at(m.To));
        // Only the chords of feed moves that dip below the material top are added, so later rapids
        // are checked against the cut so far.
        const std::vector<Osy3D> pts = MovePoints(m, 0.05L);
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            if (pts[i].z < 0 || pts[i + 1].z < 0) cut.emplace_back(pts[i], pts[i + 1]);
    }
    return bad;
}

TCutDistance CutDistanceFromRect(const TMachineRun& Run, double BelowZ, double X0, double Y0, double X1, double Y1) {
    TCutDistance R;
    for (const TMachineMove& M : Run.Moves) {
        if (M.Rapid || !(M.To.z < BelowZ)) continue;
        for (const Osy3D& Q : MovePoints(M, 0.25L)) {
            // Distance from the rectangle per axis is zero inside it. For a rectangle 0..10 ×
            // 0..10, the point (12, 5) gives Dx 2, Dy 0 and D 2.
            const double Dx = std::max({X0 - double(Q.x), 0.0, double(Q.x) - X1});
            const double Dy = std::max({Y0 - double(Q.y), 0.0, double(Q.y) - Y1});
            const double D = std::hypot(Dx, Dy);
            // Nearest stays 1e9 and Points stays 0 when no feed move ends below BelowZ.
            R.Nearest = std::min(R.Nearest, D), R.Farthest = std::max(R.Farthest, D);
            ++R.Points;
        }
    }
    return R;
}
