/*
 * Turns a Sinumerik-style part program, or the per-layer Comagrav files of one job, into a
 * TMachineRun of moves, feeds, tool changes and messages. Lines splits the text, Words parses each
 * line into letter-number words, and TControlState::Block applies one block to the modal state
 * (motion, feed, tool, position). Position and tool last for the whole run, while ReadCncRun
 * resets motion and feed at each file. A run is Ok only when no message was written.
 */
#include "support/NcDialects.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

struct TWord {
    char Letter;
    double Value;
};

// Splits a line into letter-number words; blanks between words are optional.
bool Words(const std::string& Line, std::vector<TWord>& Out, std::string& Bad) {
    // A word is an upper-case letter followed by digits, '.' or '-'. For example, "G1X-2.5" gives
    // G1 and X-2.5. A letter with no value, or any other character, rejects the whole line.
    size_t i = 0;
    while (i < Line.size()) {
        const char c = Line[i];
        if (c == ' ' || c == '\r' || c == '\t') {
            ++i;
            continue;
        }
        if (c < 'A' || c > 'Z') {
            Bad = Line;
            return false;
        }
        size_t j = i + 1;
        while (j < Line.size() && (std::isdigit(uint8_t(Line[j])) || Line[j] == '.' || Line[j] == '-')) ++j;
        if (j == i + 1) {
            Bad = Line;
            return false;
        }
        Out.push_back(TWord{c, std::strtod(Line.substr(i + 1, j - i - 1).c_str(), nullptr)});
        i = j;
    }
    return true;
}

// The height of the fixed point: above anything a program reaches.
constexpr double FixedPointZ = 1000;

// One control's state while its program runs.
struct TControlState {
    TMachineRun Run;
    // The infinite Z marks the height as unknown until a Z word or G75 sets it.
    Osy3D Pos{0, 0, INFINITY};
    int Motion = 0;  // 0, 1, 2, 3 or 63
    double Feed = 0;
    int Tool = 0, NextTool = 0;

    void Block(const std::vector<TWord>& W) {
        bool dwell = false, move = false, fixedPoint = false, change = false;
        Osy3D to = Pos;
        double i = 0, j = 0;
        // The block is scanned for G4 first so that its F reads as a dwell time, not a feed,
        // wherever the F stands.
        for (const TWord& w : W)
            if (w.Letter == 'G' && w.Value == 4) dwell = true;
        for (const TWord& w : W) {
            switch (w.Letter) {
                case 'G': {
                    const int g = int(w.Value);
                    // Only G0 to G3 and G63 are modal motions; the listed other codes pass
                    // silently.
                    if (g == 0 || g == 1 || g == 2 || g == 3 || g == 63) Motion = g;
                    else if (g == 75) fixedPoint = true;
                    else if (g != 4 && g != 17 && g != 90 && g != 60 && g != 64 && (g < 54 || g > 57))
                        Run.Messages += "unknown word G" + std::to_string(g) + "\n";
                    break;
                }
                case 'X': to.x = w.Value, move = true; break;
                case 'Y': to.y = w.Value, move = true; break;
                case 'Z': to.z = w.Value, move = true; break;
                case 'I': i = w.Value; break;
                case 'J': j = w.Value; break;
                case 'F':
                    if (!dwell) {
                        Feed = w.Value;
                        Run.Feeds.push_back(Feed);
                    }
                    break;
                case 'T': NextTool = int(w.Value); break;
                case 'M':
                    if (w.Value == 6) change = true;
                    if (w.Value == 3 || w.Value == 4) Run.SpindleAtEnd = 1;
                    if (w.Value == 5) Run.SpindleAtEnd = 0;
                    break;
                case 'S': case 'D': case 'N': break;
                default: Run.Messages += std::string("unknown word ") + w.Letter + "\n";
            }
        }
        // G75 takes over the whole block: the tool goes to the fixed point and no move is
        // recorded.
        if (fixedPoint) {
            Pos = Osy3D{0, 0, FixedPointZ};
            return;
        }
        if (change) {
            Tool = NextTool;
            Run.ToolChanges.push_back(Tool);
            // A tool changed at the fixed point keeps that height; anywhere else the new tip's
            // height is unknown.
            if (Pos.z != FixedPointZ) Pos.z = INFINITY;
        }
        // Only a block with an axis word moves; a dwell never does.
        if (!move || dwell) return;
        TMachineMove m;
        m.From = Pos;
        m.To = to;
        m.Feed = Feed;
        m.Tool = Tool;
        // G63 is recorded as a straight feed move.
        m.Rapid = Motion == 0;
        if (Motion == 2 || Motion == 3) {
            m.Arc = true;
            m.C = Osy{Pos.x + i, Pos.y + j};
            m.Turn = Motion == 3 ? 1 : -1;
            // The control stops at an arc of a radius its tolerance calls zero.
            if (std::hypot(i, j) < 0.0011 || std::hypot(to.x - m.C.x, to.y - m.C.y) < 0.0011)
                Run.Messages += "zero-radius arc\n";
        }
        Run.Moves.push_back(m);
        Pos = to;
    }
};

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> out;
    std::stringstream ss(Text);
    std::string l;
    while (std::getline(ss, l)) {
        // Only a trailing CR is stripped, and a last line without a newline is still returned.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

}  // namespace

TMachineRun ReadMpfRun(const std::string& Text) {
    TControlState S;
    for (std::string l : Lines(Text)) {
        if (l.rfind("%", 0) == 0) continue;
        // The comment is cut off before parsing, so its text is never read as words.
        if (const size_t c = l.find(';'); c != std::string::npos) l.resize(c);
        std::vector<TWord> w;
        std::string bad;
        if (!Words(l, w, bad)) {
            S.Run.Messages += "unreadable block " + bad + "\n";
            continue;
        }
        S.Block(w);
    }
    S.Run.Ok = S.Run.Messages.empty();
    return S.Run;
}

TMachineRun ReadCncRun(const std::vector<std::string>& Texts) {
    TControlState S;
    for (const std::string& t : Texts) {
        // Every file is a program of its own: the modal words start afresh.
        S.Motion = 0;
        S.Feed = 0;
        for (const std::string& l : Lines(t)) {
            std::vector<TWord> w;
            std::string bad;
            if (!Words(l, w, bad)) {
                S.Run.Messages += "unreadable line " + bad + "\n";
                continue;
            }
            S.Block(w);
        }
    }
    S.Run.Ok = S.Run.Messages.empty();
    return S.Run;
}
