#include "support/NcGrbl.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "support/NcFloatArcs.h"

namespace {

// GRBL 1.1's G and M codes (M7 only in builds that enable it, M56 only with parking).
const std::set<double> GCodes = {0,    1,    2,    3,    4,  10, 17, 18, 19, 20, 21, 28, 28.1, 30,   30.1, 38.2, 38.3,
                                 38.4, 38.5, 40,   43.1, 49, 53, 54, 55, 56, 57, 58, 59, 61,   80,   90,   91,   91.1,
                                 92,   92.1, 93,   94};
const std::set<double> MCodes = {0, 1, 2, 3, 4, 5, 7, 8, 9, 30, 56};
const std::string Letters = "FGIJKLMNPRSTXYZ";

struct TGrbl {
    TMachineRun Run;
    Osy3D Pos{0, 0, INFINITY};
    int Motion = 0;
    double Scale = 1;  // millimetres per program unit
    bool Absolute = true, Spindle = false, Ended = false;
    double Feed = 0;
    int Tool = 1;

    void Error(const std::string& Line, const std::string& Why) { Run.Messages += Why + ": " + Line + "\n"; }

    void Block(const std::string& Raw) {
        // The control takes a byte above 127 as a real-time command wherever it stands.
        for (char c : Raw)
            if (static_cast<unsigned char>(c) > 127) return Error(Raw, "a byte above 127, a real-time command");
        // Comments: "(" to ")", ";" to the line end. Blanks are ignored; letters are
        // read in either case.
        std::string s, note;
        bool paren = false;
        for (char c : Raw) {
            if (paren) {
                if (c == ')') paren = false;
                else note += c;
            } else if (c == '(') {
                paren = true;
            } else if (c == ';') {
                break;
            } else if (c != ' ' && c != '\t') {
                s += char(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        if (paren) return Error(Raw, "unclosed comment");
        if (s.empty()) return;
        // The line buffer holds 80 characters less its end (a longer block is the
        // control's overflow error); comments and blanks are not kept in it.
        if (s.size() >= 80) return Error(Raw, "line overflow");
        if (Ended) return Error(Raw, "after the program end");
        struct TW {
            char L;
            double V;
        };
        std::vector<TW> w;
        for (size_t i = 0; i < s.size();) {
            const char L = s[i];
            if (Letters.find(L) == std::string::npos) return Error(Raw, std::string("unsupported word ") + L);
            // A value is a sign, digits and one decimal point: nothing else (no
            // exponent, no hexadecimal) belongs to it.
            size_t e = i + 1;
            if (e < s.size() && (s[e] == '-' || s[e] == '+')) ++e;
            const size_t digits = e;
            while (e < s.size() && (std::isdigit(static_cast<unsigned char>(s[e])) || s[e] == '.')) ++e;
            const std::string num = s.substr(i + 1, e - i - 1);
            if (e == digits || num.find('.') != num.rfind('.')) return Error(Raw, "bad number");
            w.push_back(TW{L, std::strtod(num.c_str(), nullptr)});
            i = e;
        }
        bool has[26] = {};
        double val[26] = {};
        bool dwell = false, stop = false, end = false, machine = false;
        int motion = -1;
        for (const TW& x : w) {
            const double code = std::round(x.V * 10) / 10;
            if (x.L == 'G') {
                if (!GCodes.count(code)) return Error(Raw, "unsupported command G" + std::to_string(x.V));
                if (code == 0 || code == 1 || code == 2 || code == 3) motion = int(code);
                else if (code == 4) dwell = true;
                else if (code == 20) Scale = 25.4;
                else if (code == 21) Scale = 1;
                else if (code == 90) Absolute = true;
                else if (code == 91) Absolute = false;
                else if (code == 53) machine = true;
                continue;
            }
            if (x.L == 'M') {
                if (!MCodes.count(code)) return Error(Raw, "unsupported command M" + std::to_string(x.V));
                if (code == 3 || code == 4) Spindle = true;
                else if (code == 5) Spindle = false;
                if (code == 3 || code == 4 || code == 5) Run.SpindleAtEnd = Spindle;
                else if (code == 0 || code == 1) stop = true;
                else if (code == 2 || code == 30) end = true;
                continue;
            }
            if (has[x.L - 'A']) return Error(Raw, std::string("word repeated ") + x.L);
            has[x.L - 'A'] = true;
            val[x.L - 'A'] = x.V;
        }
        if (has['F' - 'A']) {
            Feed = val['F' - 'A'] * Scale;
            Run.Feeds.push_back(Feed);
        }
        if (motion >= 0) Motion = motion;
        const bool axes = has['X' - 'A'] || has['Y' - 'A'] || has['Z' - 'A'];
        if (axes && !dwell) {
            if (machine) return Error(Raw, "machine coordinates: the height in the part is not known");
            Osy3D to = Pos;
            auto axis = [&](char L, Extended& Co) {
                if (!has[L - 'A']) return;
                const double v = val[L - 'A'] * Scale;
                Co = Absolute ? v : Co + v;
            };
            axis('X', to.x);
            axis('Y', to.y);
            axis('Z', to.z);
            TMachineMove m;
            m.From = Pos;
            m.To = to;
            m.Tool = Tool;
            m.Feed = Feed;
            m.Rapid = Motion == 0;
            if (!m.Rapid) {
                if (!Spindle) Error(Raw, "feed move with the spindle off");
                if (!(Feed > 0)) Error(Raw, "feed move without a feed rate");
                if (!std::isfinite(double(Pos.z))) Error(Raw, "feed move from an unknown height");
            }
            if ((Motion == 2 || Motion == 3) && has['R' - 'A']) {
                // The radius form: the centre on the side of the shorter arc (of the longer
                // one for a negative radius); no centre fits a radius below half the chord.
                if (has['I' - 'A'] || has['J' - 'A']) return Error(Raw, "arc with R and I or J");
                m.Arc = true;
                m.Turn = Motion == 3 ? 1 : -1;
                const double r = val['R' - 'A'] * Scale, dx = double(to.x - Pos.x), dy = double(to.y - Pos.y);
                const double d2 = dx * dx + dy * dy, h2 = 4 * r * r - d2;
                if (!(d2 > 0) || h2 < 0) return Error(Raw, "arc radius with no centre");
                double h = -std::sqrt(h2) / std::sqrt(d2);
                if (Motion == 3) h = -h;
                if (r < 0) h = -h;
                m.C = Osy{Pos.x + (dx - dy * h) / 2, Pos.y + (dy + dx * h) / 2};
            } else if (Motion == 2 || Motion == 3) {
                if (!has['I' - 'A'] && !has['J' - 'A']) return Error(Raw, "arc without I or J");
                m.Arc = true;
                m.Turn = Motion == 3 ? 1 : -1;
                m.C = Osy{Pos.x + val['I' - 'A'] * Scale, Pos.y + val['J' - 'A'] * Scale};
                const double r0 = std::hypot(double(Pos.x - m.C.x), double(Pos.y - m.C.y));
                const double r1 = std::hypot(double(to.x - m.C.x), double(to.y - m.C.y));
                // GRBL's own limit for an arc's end off its circle.
                if (std::fabs(r0 - r1) > 0.005 && std::fabs(r0 - r1) > 0.001 * r0)
                    return Error(Raw, "arc end not on its circle");
            }
            Run.Moves.push_back(m);
            Pos = to;
        }
        if (stop) {
            // The operator changes the tool while the program holds; the new tool's tip
            // is at a height the program does not know.
            Run.Pauses.push_back(Run.Moves.size());
            Run.PauseNotes.push_back("");
            ++Tool;
            Run.ToolChanges.push_back(Tool);
            Pos.z = INFINITY;
        }
        if (end) Ended = true;
    }
};

}  // namespace

TMachineRun ReadGrblProgram(const std::string& Text) {
    TGrbl G;
    size_t a = 0;
    while (a < Text.size()) {
        size_t b = Text.find('\n', a);
        if (b == std::string::npos) b = Text.size();
        std::string l = Text.substr(a, b - a);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        const size_t stops = G.Run.Pauses.size();
        G.Block(l);
        if (G.Run.Pauses.size() > stops) {
            const size_t o = l.find('('), c = l.rfind(')');
            if (o != std::string::npos && c != std::string::npos && c > o)
                G.Run.PauseNotes.back() = l.substr(o + 1, c - o - 1);
        }
        a = b + 1;
    }
    if (!G.Ended) G.Run.Messages += "no program end\n";
    // It computes in 32-bit floats: an arc whose centre it cannot hold is no arc of the part.
    for (const std::string& f : FloatArcFaults(Text)) G.Run.Messages += "an arc not held in floats: " + f + "\n";
    G.Run.Ok = G.Run.Messages.empty();
    return G.Run;
}
