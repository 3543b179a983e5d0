// The state one G-code export run shares between the frame, the line writer and
// the object routines, and the routines that compose every line of the program
// from the words of the post-processor record.
#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DecimalText.h"
#include "core/Types.h"
#include "formats/WriteResult.h"
#include "output/GcodeCfg.h"
#include "output/NcWalk.h"

struct TObjHeader;
struct TPlineSeg;
struct TTool;

// Copies N bytes without a library call for a short text (two overlapping moves):
// the words and numbers of a program are a few characters each.
inline void NcCopy(char* D, const char* S, size_t N) {
    if (N >= 8) {
        if (N > 16) {
            std::memcpy(D, S, N);
            return;
        }
        uint64_t a, b;
        std::memcpy(&a, S, 8);
        std::memcpy(&b, S + N - 8, 8);
        std::memcpy(D, &a, 8);
        std::memcpy(D + N - 8, &b, 8);
    } else if (N >= 4) {
        uint32_t a, b;
        std::memcpy(&a, S, 4);
        std::memcpy(&b, S + N - 4, 4);
        std::memcpy(D, &a, 4);
        std::memcpy(D + N - 4, &b, 4);
    } else if (N > 0) {
        D[0] = S[0];
        D[N / 2] = S[N / 2];
        D[N - 1] = S[N - 1];
    }
}

// Fixed-point text of Value with Decimals decimals (0..MaxNcDecimals), "." as the
// separator whatever the locale, no "-" when the text is all zeros.
std::string FormatNcNumber(int Decimals, Extended Value);
// The same without the zeros that end the decimals, nor a point left alone ("0" for
// zero): the short form of the controls that take it.
std::string TrimmedNcNumber(int Decimals, Extended Value);
// The value that text stands for: Value rounded to Decimals as the text rounds it
// (exactly, halves to even), so that a writer follows the tool where the control puts it.
Extended NcWrittenValue(int Decimals, Extended Value);

// The same text kept on the stack: the writers format millions of numbers and copy
// each straight into the program. Only a value beyond the exact 128-bit rounding
// (far outside any machine) takes the heap. The bytes after the text are zeros, so
// two texts compare in a few whole words.
struct TNcNumber {
    char Text[48];
    size_t Len = 0;
    std::string Big;
    // Set by the quick rounding: the text is Scaled / 10^Decimals, and Negative is
    // the sign of the value (the text's, unless it is all zeros).
    bool Quick = false, Negative = false;
    uint64_t Scaled = 0;

    std::string_view View() const { return Len ? std::string_view(Text, Len) : std::string_view(Big); }
    // No text: unequal to every number.
    void Clear() {
        Len = 0;
        Big.clear();
        Quick = false;
    }
    // The same text as the quick rounding N of a value of sign Neg (same decimals): the
    // digits are N's alone, and a sign shows unless N is 0.
    bool SameScaled(bool Neg, uint64_t N) const { return Quick && Scaled == N && (N == 0 || Negative == Neg); }
    bool Same(const TNcNumber& O) const {
        if (Len != O.Len) return false;
        if (Len == 0) return Big == O.Big;
        uint64_t a[6], b[6];
        std::memcpy(a, Text, sizeof a);
        std::memcpy(b, O.Text, sizeof b);
        return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3]) | (a[4] ^ b[4]) | (a[5] ^ b[5])) == 0;
    }
    void Set(const TNcNumber& O) {
        std::memcpy(Text, O.Text, sizeof Text);
        Len = O.Len;
        if (Len == 0) Big = O.Big;
        Quick = O.Quick;
        Negative = O.Negative;
        Scaled = O.Scaled;
    }
};

// "000" to "999", each followed by a zero byte.
inline constexpr struct TNcTriples {
    char T[4000 + 4] = {};
    constexpr TNcTriples() {
        for (int i = 0; i < 1000; ++i) {
            T[4 * i] = char('0' + i / 100);
            T[4 * i + 1] = char('0' + i / 10 % 10);
            T[4 * i + 2] = char('0' + i % 10);
        }
    }
} NcTriplesTable;
inline constexpr const char* NcTriples = NcTriplesTable.T;

// The whole part of a number below a thousand as written, without leading zeros, and
// its point: "0." to "999.", the characters lowest first, their count in the top byte.
inline constexpr struct TNcWholes {
    uint64_t W[1000] = {};
    constexpr TNcWholes() {
        for (int i = 0; i < 1000; ++i) {
            uint64_t t = 0;
            unsigned n = 0;
            const int digits = i >= 100 ? 3 : i >= 10 ? 2 : 1;
            const int value[3] = {i / 100, i / 10 % 10, i % 10};
            for (int k = 3 - digits; k < 3; ++k) t |= uint64_t('0' + value[k]) << (8 * n++);
            t |= uint64_t('.') << (8 * n++);
            W[i] = t | uint64_t(n) << 56;
        }
    }
} NcWholes;

// The text of the digits First..Last with Dec of them after the point ("-" in front when
// Minus): the one place a number's digits become its text.
void PutNcDigits(TNcNumber& Out, bool Minus, const char* First, const char* Last, size_t Dec);

// The text of N / 10^Decimals (N already rounded), "-" in front when Negative and N is
// not zero.
inline void FormatNcScaled(TNcNumber& Out, int Decimals, bool Negative, uint64_t N) {
    const size_t dec = size_t(Decimals < 0 ? 0 : Decimals > MaxNcDecimals ? MaxNcDecimals : Decimals);
    Out.Quick = false;
    if (dec == 3 && N < 1000000) {
        // The usual: three decimals and below a thousand, a triple of digits each side
        // of the point, at most eight characters put together in one word and stored
        // at once: the comparison and copies that read the text at once then take it
        // from that one store.
        // Below a million: the division in 32 bits.
        const uint32_t n = uint32_t(N), whole = n / 1000, part = n - whole * 1000;
        // The whole part and its point from one entry, the decimals from a triple; the
        // sign's place moves them on by one, without a branch: the signs and lengths
        // vary from number to number.
        const uint64_t w = NcWholes.W[whole];
        uint32_t f;
        std::memcpy(&f, NcTriples + 4 * part, 4);
        const unsigned minus = unsigned(Negative && N != 0), wlen = unsigned(w >> 56);
        static_assert(std::endian::native == std::endian::little, "the first character is the lowest byte");
        const uint64_t t = ((uint64_t(0) - minus) & uint64_t('-')) | (w & 0xFFFFFFFF) << (8 * minus) |
                           uint64_t(f & 0xFFFFFF) << (8 * (minus + wlen));
        const unsigned len = minus + wlen + 3;
        std::memset(Out.Text + sizeof t, 0, sizeof Out.Text - sizeof t);
        std::memcpy(Out.Text, &t, sizeof t);
        Out.Len = len;
        return;
    }
    char digits[40];
    PutNcDigits(Out, Negative && N != 0, digits, digits + IntDigits(N, dec + 1, digits), dec);  // no "-0"
}

// FormatNcNumber for the values its quick rounding cannot decide.
void FormatNcNumberExact(TNcNumber& Out, int Decimals, Extended Value);

// |Value| * 10^K (K in 0..MaxNcDecimals) rounded to the nearest integer N, when double
// decides it: its value scaled lies within two units of its last place of the
// extended one scaled, so away from a half it rounds the same.
inline bool QuickNcScaled(int K, double Value, uint64_t& N) {
    static constexpr double Powers[MaxNcDecimals + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double x = std::fabs(Value) * Powers[K];
    if (!(x < 0x1p52)) return false;
    // Below 2^52 adding it leaves whole units: the nearest integer.
    const double n = (x + 0x1p52) - 0x1p52;
    if (!(0.5 - std::fabs(x - n) > x * 0x1p-49)) return false;
    N = uint64_t(n);
    return true;
}

// double(V) and V < 0; false for zeros and for values whose double would not be
// normal (the exact rounding decides those).
inline bool NcExtToDouble(const Extended& V, double& D, bool& Negative) {
    D = double(V);
    Negative = std::signbit(V);
    return std::isnormal(D);
}

// |Alfa| <= CoordTol: a segment's angle of a straight segment.
inline bool NcStraight(const Extended& Alfa) { return std::fabs(Alfa) <= CoordTol; }

inline bool NcSignBit(const Extended& V) { return std::signbit(V); }
inline bool NcPositive(const Extended& V) { return V > 0; }
// |V| < 2 for a normal value (false for the rest).
inline bool NcBelowTwo(const Extended& V) { return std::isnormal(V) && std::fabs(V) < 2; }

// The text of the quick rounding N of a value of sign Negative, with its steps.
inline void SetNcScaled(TNcNumber& Out, int K, bool Negative, uint64_t N) {
    FormatNcScaled(Out, K, Negative, N);
    Out.Quick = true;
    Out.Negative = Negative;
    Out.Scaled = N;
}

inline void FormatNcNumber(TNcNumber& Out, int Decimals, Extended Value) {
    const int k = Decimals < 0 ? 0 : Decimals > MaxNcDecimals ? MaxNcDecimals : Decimals;
    if (uint64_t n; QuickNcScaled(k, double(Value), n)) return SetNcScaled(Out, k, Value < 0, n);
    FormatNcNumberExact(Out, Decimals, Value);
}

// The program text not yet appended to the temporary file: lines are composed
// straight into its free room.
class TNcText {
public:
    // At least N free bytes after the text; the first of them.
    char* Room(size_t N) {
        if (Cap - Len < N) Grow(N);
        return Data.get() + Len;
    }
    // The text now ends at End, within the room asked for last.
    void EndAt(const char* End) { Len = size_t(End - Data.get()); }
    void Append(std::string_view S) {
        NcCopy(Room(S.size()), S.data(), S.size());
        Len += S.size();
    }
    size_t Size() const { return Len; }
    std::string_view View() const { return std::string_view(Data.get(), Len); }
    void Clear() { Len = 0; }
    void Swap(TNcText& O) {
        std::swap(Data, O.Data);
        std::swap(Len, O.Len);
        std::swap(Cap, O.Cap);
    }

private:
    void Grow(size_t N);
    std::unique_ptr<char[]> Data;
    size_t Len = 0, Cap = 0;
};

// A word of the move lines with its first sixteen bytes kept apart, zeros after the
// text: a line takes a short word in one copy of that size, whatever its length.
struct TNcWord {
    std::string Text;
    char Head[16] = {};

    TNcWord& operator=(std::string S) {
        Text = std::move(S);
        std::memset(Head, 0, sizeof Head);
        std::memcpy(Head, Text.data(), std::min(sizeof Head, Text.size()));
        return *this;
    }
    bool Short() const { return Text.size() <= sizeof Head; }
};

// The words of a run's move lines, joined once from the configuration (the feed word
// again whenever it changes), and the scale of its coordinates.
struct TNcWords {
    bool Built = false;
    TNcWord MoveX[2], MoveZ[2];  // [rapid]: move word, command separator, X or Z axis
    TNcWord ArcX[2];             // [anticlockwise]: arc word, command separator, X axis
    TNcWord SepY, SepZ, SepA, SepI, SepJ, SepR;  // coordinate separator and axis
    TNcWord EndRapid, EndFeed;   // line end word and CR LF; a feed move's after its feed word
    std::string Scratch;         // room for a word being put together
    bool ArcLineShort = false;   // the words of a plane arc line with centre words are short
    bool MoveLineShort = false;  // those of a plane move line without an A word
    char ArcStyle = ' ';
    bool ArcCentre[2] = {};   // [anticlockwise]: its arc word is set and the style writes centre words
    int Decimals = 0;         // of the coordinates
    Extended Mult = 1;        // coordinate multiplier
    bool UnitMult = true;     // it is 1
    Extended Up = 1;          // 10^Decimals
    Extended Resolution = 1;  // the coordinates' last decimal in drawing units
    double UpD = 1, ResolutionD = 1;
    // The sagitta below which an arc goes as a straight move (formats/ArcRule.h), and
    // whether centre words at this resolution hold every arc up to a half circle.
    Extended FlatHalf = 0.5L;
    double FlatHalfD = 0.5;
    bool CentreSure = false;
    // Below this reach (drawing units) GRBL holds an arc of a radius within its bound to
    // 0.001 mm; other arcs are run through its arc routine as written.
    Extended ArcSure = 0;
    double ArcSureD = 0;
};

// Where a descent along a closed path reached the pass depth.
struct TDescentEnd {
    bool Set = false;
    Osy Pt;
    int32_t Seg = -1;  // segment index
    Extended Alfa = 0; // arc angle from the segment's start to Pt (arcs only)
};

// No layer exported yet: the first used layer always gets its tool change.
inline constexpr uint8_t NoPrevLayer = 0;

struct TNcRun : TNcRunBase {
    TGcodeConfig Config;
    uint8_t PrevLayer = NoPrevLayer;
    bool SameTool = false;
    bool ForceMove = false;
    bool APending = true;
    bool SpindleOn = false;
    Extended LastSpeed = 0;
    int CoolantState = 0;
    std::string LastFeed;
    // The feed words last made for a value, [plunge], and the last value refused in a
    // layer (its line is in the error list already).
    struct TFeedWords {
        bool Set = false;
        Extended Feed = 0;
        std::string Text;
        bool Refused = false;
        uint8_t RefusedLayer = 0;
        Extended RefusedFeed = 0;
    } FeedWords[2];
    TNcNumber LastX, LastY, LastZ;  // texts of the last move as written; cleared: none yet
    TNcNumber ArcI, ArcJ;           // room for the centre words of the arc being written
    // The texts of the last two heights asked for (by their bits, Set): a program goes up
    // to the clearance height and down to the pass depth for every path.
    struct TZText {
        bool Set = false;
        Extended Z = 0;
        TNcNumber Text;
    } ZTexts[2];
    uint8_t ZTextNext = 0;  // the one made over next
    // The point LastX and LastY were written for (Set), so an arc starting there takes
    // its written start from them.
    struct TMoveFrom {
        bool Set = false;
        Osy Pt;
    } MoveFrom;
    int64_t LineCounter = 0;
    // The number word, the digits of the line number NumberOf (NumberLen of them from
    // DigitsAt) and the separator, PrefixLen bytes, counted on in place from line to line.
    // Held as whole words: the next line's number changes one of them by an addition
    // and the copy into the line reads them back as they were stored (a byte stored
    // into a word read whole right after would hold the read up).
    alignas(8) char NumberText[64] = {};
    uint8_t DigitsAt = 0, NumberLen = 0, PrefixLen = 0;
    int64_t NumberOf = -1;
    TDescentEnd DescentEnd;
    TNcText Out;
    TNcWords Words;
    // The text of a log line being put together, its room kept from path to path.
    std::string LogLine;
    // A written point as whole steps of the coordinates' last decimal, when the quick
    // rounding made both its coordinates (Quick).
    struct TSteps {
        bool Quick = false, NegX = false, NegY = false;
        uint64_t X = 0, Y = 0;
    };
    // The last arc end and its value as written: its steps, else To.
    struct TWrittenPt {
        bool Set = false;
        Osy From, To;
        TSteps Steps;
    } LastWritten;

    // Forgets the last move: the next one is written whatever its coordinates.
    void ClearLast() {
        LastX.Clear();
        LastY.Clear();
        LastZ.Clear();
        MoveFrom.Set = false;
    }
    // Appends the buffered text to the temporary file (WriteFailed when it could not).
    void Flush();
    // The same for a full block, the buffer then kept at a block's size.
    void HandOn();
};

// One composed line: numbered and ended by the configuration; an empty text
// writes nothing.
void WriteNcLine(TNcRun& R, const std::string& Text);
// A line as read from a header, footer or tool-change file: no number, no line end word.
void WriteNcRawLine(TNcRun& R, const std::string& Text);
// Comment + text + comment end; empty when comments are off.
std::string NcComment(const TNcRun& R, const std::string& Text);
// Coordinate texts (multiplied, with the coordinate decimals).
std::string NcCoord(const TNcRun& R, Extended V);
std::string_view NcCoord(const TNcRun& R, TNcNumber& Out, Extended V);

void NcSpindle(TNcRun& R, Extended Speed, Extended Dwell);
void NcCoolant(TNcRun& R, int Kind, Extended Dwell);
// A feed not above zero writes no word (the feed in force stays) and reports it.
void NcFeed(TNcRun& R, bool Plunge, Extended Feed);

void NcMoveZ(TNcRun& R, bool Rapid, Extended Z);
void NcMoveXY(TNcRun& R, bool Rapid, const Osy& P);
void NcMoveXYZ(TNcRun& R, bool Rapid, const Osy3D& P);
// The cut along N plane segments from Start: a straight move for a segment whose angle
// is within CoordTol of 0, else an arc.
void NcCutXY(TNcRun& R, const Osy& Start, const TPlineSeg* Seg, int32_t N);
// Arcs of signed included angle Alfa (radians, positive anticlockwise).
void NcArcXY(TNcRun& R, const Osy& Start, const Osy& End, const Extended& Alfa);
void NcArcXYZ(TNcRun& R, const Osy3D& Start, const Osy3D& End, const Extended& Alfa);
