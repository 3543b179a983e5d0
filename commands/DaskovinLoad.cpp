// Reading a measuring protocol into the dial-face tables.
#include <algorithm>
#include <cmath>
#include <map>

#include "commands/Daskovin.h"
#include "core/Global.h"
#include "core/UniGeom.h"

namespace {

// Most intermediate ticks between two main ticks: a protocol asking for more is a typo.
constexpr int32_t MaxMezi = 1000;
// Most ticks of one dial, main and intermediate (one every half degree): every zone is
// cut against the clearance of each tick, so the work grows with the square of this.
constexpr int32_t MaxTicks = 720;
// Largest value of any field (mm or degrees): beyond it the geometry is no dial any more.
constexpr Extended MaxValue = 1e6L;

Extended Rad(Extended Deg) { return Deg * GeomPi / 180; }

// "X" or "Z" followed by decimal digits: their value (the table index, which may lie
// beyond the table); -1 for any other key.
int TableIndex(const std::string& Key, char Letter) {
    if (Key.size() < 2 || Key.size() > 4 || Key[0] != Letter) return -1;
    int I = 0;
    for (size_t k = 1; k < Key.size(); ++k) {
        if (Key[k] < '0' || Key[k] > '9') return -1;
        I = I * 10 + (Key[k] - '0');
    }
    return I;
}

// "T1".."T12" as 1..12; 0 for any other value (no layer); -1 for "T" and digits
// beyond them, a layer the dial cannot use.
int LayerValue(const std::string& V) {
    if (V.size() < 2 || V.size() > 4 || V[0] != 'T') return 0;
    int N = 0;
    for (size_t k = 1; k < V.size(); ++k) {
        if (V[k] < '0' || V[k] > '9') return 0;
        N = N * 10 + (V[k] - '0');
    }
    return N >= 1 && N <= 12 ? N : -1;
}

std::vector<std::string> SplitBlanks(const std::string& S) {
    std::vector<std::string> R;
    size_t i = 0;
    while (i < S.size()) {
        while (i < S.size() && S[i] == ' ') ++i;
        if (i >= S.size()) break;
        const size_t j = S.find(' ', i);
        R.push_back(S.substr(i, j == std::string::npos ? std::string::npos : j - i));
        i = j == std::string::npos ? S.size() : j;
    }
    return R;
}

std::string Trimmed(const std::string& S) {
    const size_t a = S.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return S.substr(a, S.find_last_not_of(' ') - a + 1);
}

// The first fault of a protocol's lines, by line: what the tables would lose or take
// otherwise than written.
struct TFault {
    size_t Line = std::string::npos;
    std::string Why;
    void Set(size_t L, const std::string& W) {
        if (L < Line) Line = L, Why = W;
    }
};

// Value I of V into Field when there is one: a value that does not evaluate, or lies
// beyond MaxValue, is a fault of line L and leaves Field as it was.
void Num(const std::vector<std::string>& V, size_t I, Extended& Field, TFault& F, size_t L, bool Degrees = false,
         const char* What = nullptr) {
    Extended X = 0;
    if (I >= V.size()) return;
    if (!StrToExtCalc(V[I], X, false)) return F.Set(L, What ? What : "hodnotu „" + Cp1250ToUtf8(V[I]) + "“ nelze přečíst");
    if (!std::isfinite(X) || std::fabs(X) > MaxValue) return F.Set(L, "hodnota mimo rozsah");
    Field = Degrees ? Rad(X) : X;
}

// The value of a key that has one: the whole text after "=" by the program's grammar, so
// that "1 000" is one number and "10 20" none (in a tick's or a zone's list a blank
// separates the values).
void One(const std::string& Rest, Extended& Field, TFault& F, size_t L, bool Degrees = false) {
    if (Rest.empty()) return F.Set(L, "chybí hodnota");
    Num({Rest}, 0, Field, F, L, Degrees);
}

// A layer value: T1..T12 stored, any other word none; T and digits beyond them a fault.
void Layer(const std::vector<std::string>& V, size_t I, uint8_t& Field, TFault& F, size_t L, bool KeepWithout) {
    if (I >= V.size()) return;
    const int La = LayerValue(V[I]);
    if (La < 0) return F.Set(L, "hladina " + V[I] + " (dovoleny jsou T1 až T12)");
    if (La > 0 || !KeepWithout) Field = uint8_t(La);
}

}  // namespace

bool LoadDaskovinProtocol(const std::vector<std::string>& Lines, TDaskovinData& Data, std::string& Problem) {
    TDaskovinData N = Data;
    N.D = N.DM = N.B = N.US = -1;
    N.CX = N.CY = -10;
    for (TCarka& C : N.Carka) C.A = -1, C.T.clear();
    for (auto& Z : N.Zona)
        for (int k = 0; k < 4; ++k) Z[size_t(k)] = -1;
    // The line that gave each tick and zone, to name it when it is refused.
    std::map<int, size_t> TickLine, ZoneLine;
    TFault F;
    for (size_t L = 0; L < Lines.size(); ++L) {
        std::string S = UpCaseStr(Lines[L]);
        if (const size_t c = S.find(';'); c != std::string::npos) S.erase(c);
        const size_t Eq = S.find('=');
        if (Eq == std::string::npos) continue;
        const std::string Key = S.substr(0, Eq);
        const std::string Rest = Trimmed(S.substr(Eq + 1));
        const std::vector<std::string> V = SplitBlanks(Rest);
        if (Key == "CX") One(Rest, N.CX, F, L);
        else if (Key == "CY") One(Rest, N.CY, F, L);
        else if (Key == "US") One(Rest, N.US, F, L, true);
        else if (Key == "D") One(Rest, N.D, F, L);
        else if (Key == "DM") One(Rest, N.DM, F, L);
        else if (Key == "B") One(Rest, N.B, F, L);
        else if (Key == "DT") One(Rest, N.DT, F, L);
        else if (Key == "LT") Layer(V, 0, N.LT, F, L, true);
        else if (Key == "LZ") Layer(V, 0, N.LZ, F, L, true);
        else if (const int X = TableIndex(Key, 'X'); X >= 0) {
            // A tick beyond the table, a second line of one tick, and more values than a
            // tick has (a label with a blank in it shifts every value after it) would each
            // lose what the line says.
            if (X >= int(N.Carka.size())) F.Set(L, "čárky jsou jen X0 až X99");
            else if (TickLine.count(X)) F.Set(L, "čárka " + Key + " už je na řádku " + std::to_string(TickLine[X] + 1));
            else if (V.size() > 10) F.Set(L, "více než 10 hodnot");
            if (X >= int(N.Carka.size())) continue;
            TCarka& C = N.Carka[size_t(X)];
            TickLine.emplace(X, L);
            if (V.empty()) F.Set(L, "úhel");
            Num(V, 0, C.A, F, L, true, "úhel");
            Num(V, 1, C.L, F, L);
            Num(V, 2, C.W, F, L);
            Layer(V, 3, C.Lay, F, L, false);
            if (V.size() > 4 && V[4][0] != 'N') {
                if (V[4].size() > 255) F.Set(L, "popisek delší než 255 znaků");
                C.T = V[4].substr(0, 255);
            }
            Num(V, 5, C.HT, F, L);
            Extended Cnt = C.N;
            Num(V, 6, Cnt, F, L);
            // A count is whole: 2.5 ticks would be cut to 2 without a word.
            if (Cnt != std::trunc(Cnt)) F.Set(L, "počet mezilehlých čárek není celé číslo");
            if (std::fabs(Cnt) <= MaxMezi + 1) C.N = int32_t(std::nearbyint(Cnt));
            else C.N = MaxMezi + 1;
            Num(V, 7, C.LM, F, L);
            Num(V, 8, C.WM, F, L);
            Layer(V, 9, C.LayMezi, F, L, false);
        } else if (const int Z = TableIndex(Key, 'Z'); Z >= 0) {
            if (Z >= int(N.Zona.size())) F.Set(L, "zóny jsou jen Z0 až Z9");
            else if (ZoneLine.count(Z)) F.Set(L, "zóna " + Key + " už je na řádku " + std::to_string(ZoneLine[Z] + 1));
            else if (V.size() > 5) F.Set(L, "více než 5 hodnot");
            if (Z >= int(N.Zona.size())) continue;
            ZoneLine.emplace(Z, L);
            for (size_t k = 0; k < 5; ++k) Num(V, k, N.Zona[size_t(Z)][k], F, L, k < 2);
            auto& Zo = N.Zona[size_t(Z)];
            if (Zo[4] > Zo[3] / 2) Zo[4] = Zo[3] / 2;
        }
    }
    auto Refuse = [&](size_t L, const std::string& Why) {
        Problem = "řádek " + std::to_string(L + 1) + ": " + Cp1250ToUtf8(Lines[L]) + " (" + Why + ")";
        return false;
    };
    // The tables end at the first entry whose angle is negative (the load's end marker),
    // as the generation reads them: a tick or zone the file gives there or after it would
    // not be drawn, and is refused with its line.
    int Ticks = 0;
    while (Ticks < int(N.Carka.size()) && N.Carka[size_t(Ticks)].A > -CoordTol) ++Ticks;
    for (const auto& [X, L] : TickLine)
        if (X >= Ticks)
            F.Set(L, X == Ticks ? "záporný úhel: čárka by se nenakreslila"
                                : "chybí X" + std::to_string(Ticks) + ": čárka by se nenakreslila");
    int Zones = 0;
    while (Zones < int(N.Zona.size()) && N.Zona[size_t(Zones)][0] > -CoordTol && N.Zona[size_t(Zones)][1] > -CoordTol)
        ++Zones;
    for (const auto& [Z, L] : ZoneLine)
        if (Z >= Zones)
            F.Set(L, Z == Zones ? "záporný úhel: zóna by se nenakreslila"
                                : "chybí Z" + std::to_string(Zones) + ": zóna by se nenakreslila");
    if (F.Line < Lines.size()) return Refuse(F.Line, F.Why);
    // Of the entries drawn, only what cannot be drawn, or would take beyond reason, is refused.
    int64_t AllTicks = 0;
    for (int T = 0; T < Ticks; ++T) {
        const TCarka& C = N.Carka[size_t(T)];
        const size_t L = TickLine[T];
        if (C.N > MaxMezi) return Refuse(L, "počet mezilehlých");
        AllTicks += 1 + std::max(C.N, 0);
        if (AllTicks > MaxTicks) return Refuse(L, "více než " + std::to_string(MaxTicks) + " čárek");
    }
    if (Ticks == 0) {
        Problem = "žádná čárka (X0)";
        return false;
    }
    for (int Z = 0; Z < Zones; ++Z) {
        const auto& Zo = N.Zona[size_t(Z)];
        const size_t L = ZoneLine[Z];
        // Angles of more than a turn are taken within one, as the generation takes them.
        const Extended Span = std::fmod(std::fabs(Zo[1] - Zo[0]), 2 * GeomPi);
        if (Span < CoordTol || 2 * GeomPi - Span < CoordTol) return Refuse(L, "prázdná zóna");
        if (!(Zo[3] > CoordTol) || !(Zo[2] / 2 - Zo[3] > CoordTol)) return Refuse(L, "průměr nebo šířka");
    }
    if (N.B < 0.05L) N.B = 0.05L;
    N.Loaded = true;
    Data = N;
    return true;
}
