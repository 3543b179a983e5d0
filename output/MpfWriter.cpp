// Blocks of the Sinumerik program: numbering, the 39-character limit, number format,
// spindle, coolant, feed and motion words.
#include <algorithm>
#include <charconv>
#include <string>
#include <cmath>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "output/NcSave.h"
#include "core/TextFile.h"
#include "output/MpfRun.h"
#include "output/NcArcControls.h"
#include "output/NcRun.h"
#include "output/Sinumeric802.h"

namespace {

constexpr size_t MaxBlock = 39;
constexpr size_t MaxRest = 24;
constexpr size_t FlushSize = 1 << 20;

// The first N characters (not bytes) of a UTF-8 text.
std::string FirstChars(const std::string& S, size_t N) {
    size_t i = 0, n = 0;
    while (i < S.size() && n < N) {
        ++i;
        while (i < S.size() && (uint8_t(S[i]) & 0xC0) == 0x80) ++i;
        ++n;
    }
    return S.substr(0, i);
}

// The digits at Pos of S moved into Call; false unless they form a number.
[[nodiscard]] bool TakeNumber(const std::string& S, size_t& Pos, std::string& Call) {
    const size_t from = Pos;
    while (Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9') ++Pos;
    int v = 0;
    const auto r = std::from_chars(S.data() + from, S.data() + Pos, v);
    if (Pos == from || r.ec != std::errc() || r.ptr != S.data() + Pos) return false;
    Call.append(S, from, Pos - from);
    return true;
}

// Whether the plain ASCII Text fits in the next block with its number.
bool BlockFits(const TMpfRun& R, const std::string& Text) {
    size_t n = Text.size();
    if (R.BlockIncrement > 0) n += 2 + std::to_string(R.BlockCounter + R.BlockIncrement).size();
    return n <= MaxBlock;
}

}  // namespace

bool SinumericToolName(const std::string& Name, std::string& Call, std::string& Rest) {
    Call.clear();
    Rest = Name;
    if (Name.empty() || Name[0] != 'T') return false;
    std::string call = "T";
    size_t pos = 1;
    if (!TakeNumber(Name, pos, call) || pos >= Name.size() || Name[pos] != 'D') return false;
    call += 'D';
    ++pos;
    if (!TakeNumber(Name, pos, call)) return false;
    Call = call;
    Rest = FirstChars(Name.substr(pos) + " ", MaxRest);
    return true;
}

bool MpfToolCall(const TTool& T, std::string& Call, std::string& Rest) {
    if (T.Tnum > 0 && T.Dnum > 0) {
        Call = "T" + std::to_string(T.Tnum) + "D" + std::to_string(T.Dnum);
        Rest = FirstChars(T.JmNastroje, MaxRest);
        return true;
    }
    return SinumericToolName(T.JmNastroje, Call, Rest);
}

std::string MpfNumber(long double Value) { return TrimmedNcNumber(3, Value); }

void TMpfRun::Flush() {
    if (Out.empty()) return;
    if (!WriteFailed && (!Files || !Files->Append(Out))) WriteFailed = true;
    Out.clear();
}

void MpfWriteLine(TMpfRun& R, const std::string& Text) {
    R.Out += Utf8ToCp1250(Text);
    R.Out += "\r\n";
    if (R.Out.size() >= FlushSize) R.Flush();
}

void MpfWriteBlock(TMpfRun& R, const std::string& Text) {
    if (Text.empty()) return;
    R.BlockCounter += R.BlockIncrement;
    // Put together at the program's end: the number, then the text in the code page
    // of the file (plain ASCII, every move block, is the same there).
    const size_t start = R.Out.size();
    if (R.BlockIncrement > 0) {
        char number[24];
        R.Out += 'N';
        R.Out.append(number, size_t(std::to_chars(number, number + sizeof number, R.BlockCounter).ptr - number));
        R.Out += ' ';
    }
    if (std::all_of(Text.begin(), Text.end(), [](char c) { return uint8_t(c) < 0x80; }))
        R.Out += Text;
    else
        R.Out += Utf8ToCp1250(Text);
    if (R.Out.size() - start > MaxBlock) {
        // The control reads no longer block. A comment may lose its end; a cut word
        // would move the machine elsewhere, so such a program is not written at all.
        const size_t comment = R.Out.find(';', start);
        if (comment == std::string::npos || comment - start > MaxBlock) {
            if (R.LongBlock.empty()) R.LongBlock = Cp1250ToUtf8(R.Out.substr(start));
            R.Out.resize(start);
            return;
        }
        R.Out.resize(start + MaxBlock);
    }
    R.Out += "\r\n";
    if (R.Out.size() >= FlushSize) R.Flush();
}

void MpfSpindle(TMpfRun& R, Extended Dwell, Extended Speed) {
    if (std::fabs(Speed - R.LastSpeed) <= CoordTol) return;
    if (std::fabs(Speed) <= CoordTol) {
        MpfWriteBlock(R, "M5");
        R.SpindleOn = false;
        R.LastSpeed = 0;
    } else {
        MpfWriteBlock(R, "S" + MpfNumber(std::fabs(Speed)) + (Speed > 0 ? " M3" : " M4"));
        R.SpindleOn = true;
        R.LastSpeed = Speed;
    }
    if (Dwell > CoordTol) MpfWriteBlock(R, "G4 F" + MpfNumber(Dwell));
}

void MpfCoolant(TMpfRun& R, int Kind, Extended Dwell) {
    if (Kind == Zadne) {
        if (!R.CoolantOn) return;
        MpfWriteBlock(R, "M9");
        R.CoolantOn = false;
        return;
    }
    MpfWriteBlock(R, Kind == Proud ? "M8" : "M7");
    R.CoolantOn = true;
    if (Dwell > CoordTol) MpfWriteBlock(R, "G4 F" + MpfNumber(Dwell));
}

void MpfFeed(TMpfRun& R, Extended F) {
    const std::string value = MpfNumber(F * 60);
    // A feed of zero stops the control and a negative one is no feed: the feed in
    // force stays (the walk tells which layer lacks one).
    if (!(F > 0) || value == "0") return;
    MpfWriteBlock(R, "F" + value);
}

void MpfMoveZ(TMpfRun& R, const std::string& Prefix, Extended Z) {
    const std::string zt = MpfNumber(Z);
    if (zt == R.LastZ && !R.ForceMove) return;
    MpfWriteBlock(R, Prefix + " Z" + zt);
    R.LastZ = zt;
    R.ForceMove = false;
}

void MpfMoveXY(TMpfRun& R, bool Rapid, const Osy& P) {
    const std::string xt = MpfNumber(P.x), yt = MpfNumber(P.y);
    if (xt == R.LastX && yt == R.LastY && !R.ForceMove) return;
    MpfWriteBlock(R, std::string(Rapid ? "G0 " : "G1 ") + "X" + xt + " Y" + yt);
    R.LastX = xt;
    R.LastY = yt;
    R.ForceMove = false;
}

void MpfMoveXYZ(TMpfRun& R, bool Rapid, const Osy3D& P) {
    const std::string xt = MpfNumber(P.x), yt = MpfNumber(P.y), zt = MpfNumber(P.z);
    if (xt == R.LastX && yt == R.LastY && zt == R.LastZ && !R.ForceMove) return;
    MpfWriteBlock(R, std::string(Rapid ? "G0 " : "G1 ") + "X" + xt + " Y" + yt + " Z" + zt);
    R.LastX = xt;
    R.LastY = yt;
    R.LastZ = zt;
    R.ForceMove = false;
}

namespace {

// The control's arcs go through the arc stage; the writer puts their block.
struct TMpfArcs : TSinumerikArcs {
    TMpfRun& R;
    std::string Block;
    explicit TMpfArcs(TMpfRun& R) : R(R) {}
    bool Stands(const std::string& X, const std::string& Y) const override {
        return X == R.LastX && Y == R.LastY && !R.ForceMove;
    }
    bool Fits() override {
        Block = std::string(Ccw ? "G3 " : "G2 ") + "X" + Xt + " Y" + Yt + " I" + MpfNumber(Offset.x) + " J" +
                MpfNumber(Offset.y);
        return BlockFits(R, Block);
    }
    void PutArc(const Osy&, const Osy&) override {
        MpfWriteBlock(R, Block);
        R.LastX = Xt;
        R.LastY = Yt;
        R.ForceMove = false;
    }
    void PutMove(const Osy& To, bool) override { MpfMoveXY(R, false, To); }
};

}  // namespace

void MpfArcXY(TMpfRun& R, const Osy& S, const Osy& E, Extended Angle) {
    TMpfArcs arcs(R);
    ArcStage<Osy>(arcs, S, E, Angle);
}
