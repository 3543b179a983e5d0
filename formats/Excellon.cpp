#include "formats/Excellon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/WorkProgress.h"

namespace {

std::string Cleaned(const std::string& S) {
    size_t a = 0, b = S.size();
    while (a < b && static_cast<unsigned char>(S[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(S[b - 1]) <= ' ') --b;
    std::string r = S.substr(a, b - a);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsNumChar(char C) { return IsDigit(C) || C == '.' || C == '-' || C == '+'; }
bool Starts(const std::string& S, const char* P) { return S.rfind(P, 0) == 0; }

// "T<digits>" followed by a diameter word "C<number>" somewhere after it.
bool IsToolDefinition(const std::string& L) {
    if (L.size() < 3 || L[0] != 'T' || !IsDigit(L[1])) return false;
    for (size_t i = 1; i < L.size(); ++i) {
        const char c = L[i];
        if (!(IsNumChar(c) || (c >= 'A' && c <= 'Z'))) return false;
        if (c == 'C' && i + 1 < L.size() && (IsDigit(L[i + 1]) || L[i + 1] == '.')) return true;
    }
    return false;
}

// The units keywords of the header, and the metric and inch switches (some writers give
// these the header's zero suppression too: "M71,TZ").
bool IsUnitsLine(const std::string& L) {
    for (const char* k : {"METRIC", "INCH", "M71", "M72"})
        if (Starts(L, k) && (L.size() == std::string(k).size() || L[std::string(k).size()] == ',')) return true;
    return false;
}

[[nodiscard]] bool ToNumber(const std::string& S, Extended& V) {
    if (S.empty() || S.size() > 40) return false;
    char* end = nullptr;
    const long double v = std::strtold(S.c_str(), &end);
    if (end != S.c_str() + S.size() || !std::isfinite(double(v))) return false;
    V = v;
    return true;
}

struct TWord {
    char Letter;
    std::string Num;
};

// The words of a command line: a letter and the number characters after it.
std::vector<TWord> Words(const std::string& L) {
    std::vector<TWord> w;
    for (size_t i = 0; i < L.size();) {
        const char c = L[i++];
        if (c < 'A' || c > 'Z') continue;
        TWord t{c, {}};
        while (i < L.size() && IsNumChar(L[i])) t.Num += L[i++];
        w.push_back(t);
    }
    return w;
}

// How numbers without a decimal point are read.
struct TNumFormat {
    int Int = 0, Dec = 0;  // digits before and after the implied point; 0: not given
    char Zeros = 0;        // 'L': leading zeros kept, 'T': trailing zeros kept, 0: not given
    bool Decimal = false;  // every number is plain decimal, a point or not
};

// "000.000" in a units line or "3:3" / "3.3" in a format comment.
bool DigitsFromPattern(const std::string& S, TNumFormat& F) {
    const size_t dot = S.find('.');
    if (dot != std::string::npos && dot > 0 && S.find_first_not_of("0.") == std::string::npos) {
        F.Int = int(dot);
        F.Dec = int(S.size() - dot - 1);
        return F.Dec > 0;
    }
    for (size_t i = 0; i + 2 < S.size(); ++i)
        if (IsDigit(S[i]) && (S[i + 1] == ':' || S[i + 1] == '.') && IsDigit(S[i + 2]) &&
            (i == 0 || !IsDigit(S[i - 1])) && (i + 3 == S.size() || !IsDigit(S[i + 3]))) {
            F.Int = S[i] - '0';
            F.Dec = S[i + 2] - '0';
            return F.Int > 0 && F.Dec > 0;
        }
    return false;
}

void ReadUnitsLine(const std::string& L, int& Units, TNumFormat& F) {
    if (!Units) Units = Starts(L, "METRIC") || Starts(L, "M71") ? 1 : 2;
    size_t i = L.find(',');
    while (i != std::string::npos) {
        const size_t j = L.find(',', i + 1);
        const std::string part = L.substr(i + 1, j == std::string::npos ? std::string::npos : j - i - 1);
        if (part == "LZ") F.Zeros = 'L';
        else if (part == "TZ") F.Zeros = 'T';
        else DigitsFromPattern(part, F);
        i = j;
    }
}

// Format comments: ";FILE_FORMAT=2:5", "; FORMAT={3:3/ absolute / metric / suppress trailing zeros}",
// "; Format  : 3.3 / Absolute / MM / Leading".
void ReadComment(const std::string& L, TNumFormat& Hint) {
    const size_t f = L.find("FORMAT");
    if (f == std::string::npos) return;
    DigitsFromPattern(L.substr(f), Hint);
    if (L.find("SUPPRESS TRAILING") != std::string::npos) Hint.Zeros = 'L';
    if (L.find("SUPPRESS LEADING") != std::string::npos) Hint.Zeros = 'T';
    if (L.find("/ DECIMAL") != std::string::npos) Hint.Decimal = true;
}

bool IsComment(const std::string& L) { return !L.empty() && (L[0] == ';' || L[0] == '('); }

// Header keywords that set up the machine and place nothing.
bool IsSetupLine(const std::string& L) {
    return L.find(',') != std::string::npos || L == "/" || Starts(L, "FMAT") || Starts(L, "ICI") ||
           Starts(L, "VER") || Starts(L, "ATC") || Starts(L, "DETECT") || Starts(L, "BLKD") ||
           Starts(L, "SBK") || Starts(L, "TCST") || Starts(L, "AFS") || Starts(L, "OSTOP") || Starts(L, "SG");
}

const char* ZerosName(char Z) { return Z == 'L' ? " LZ" : Z == 'T' ? " TZ" : ""; }

class TReader {
public:
    TReader(const std::string& Bytes, bool AssumeUnits, const TExcDeclared* Declared)
        : Lines(SplitTextLines(Bytes)),
          LastOpen(!Bytes.empty() && Bytes.back() != '\n' && Bytes.back() != '\r'),
          AssumeUnits(AssumeUnits),
          Declared(Declared && Declared->Any() ? Declared : nullptr) {
        for (std::string& l : Lines) l = Cleaned(l);
        R.Headerless = std::find(Lines.begin(), Lines.end(), "M48") == Lines.end();
        // A parameter file speaks for a file without a header only.
        if (!R.Headerless) this->Declared = nullptr;
    }

    TExcResult Run() {
        Scan();
        if (!Units && Declared && Declared->Units) {
            Units = Declared->Units;
            R.FormatFrom = Declared->Source;
        }
        if (!Units && AssumeUnits) {
            Units = 2;
            R.UnitsAssumed = true;
        }
        if (!Units) return Refuse("units not given (no METRIC, INCH, M71 or M72)", "neuvádí jednotky (METRIC nebo INCH)");
        R.Metric = Units == 1;
        if (!NeedsFormat || Hint.Decimal) {
            NeedsFormat = false;
            R.Format = "decimal";
        } else {
            std::string why = "number format cannot be told",
                        whyUser = "neuvádí formát čísel a z čísel jej nelze určit";
            if (!DecideFormat(why, whyUser)) return Refuse(why, whyUser);
        }
        Execute();
        R.Ok = true;
        return R;
    }

private:
    std::vector<std::string> Lines;
    // The file's last line has no line end: the file may end inside it.
    bool LastOpen;
    bool AssumeUnits;
    const TExcDeclared* Declared;
    TExcResult R;
    int Units = 0;  // 1 metric, 2 inch: the first the file names
    TNumFormat Fmt, Hint;
    bool NeedsFormat = false;
    // Coordinate numbers without a decimal point: their digits and line (from 0).
    struct TPlain {
        std::string Digits;
        size_t Line;
    };
    std::vector<TPlain> Plain;

    TExcResult Refuse(const std::string& Why, const std::string& WhyUser) {
        R.Ok = false;
        R.Why = Why;
        R.WhyUser = WhyUser;
        R.Holes.clear();
        return R;
    }

    void Scan() {
        // A last line the file's end may have cut tells nothing of the numbers' format.
        const size_t n = Lines.size() - (LastOpen && !Lines.empty() ? 1 : 0);
        for (size_t k = 0; k < n; ++k) {
            const std::string& l = Lines[k];
            if (IsComment(l)) {
                ReadComment(l, Hint);
                continue;
            }
            if (IsUnitsLine(l)) {
                ReadUnitsLine(l, Units, Fmt);
                continue;
            }
            if (IsSetupLine(l)) continue;
            bool m47 = false, end = false;
            for (const TWord& w : Words(l)) {
                if (m47) break;
                end = end || (w.Letter == 'M' && (w.Num == "30" || w.Num == "00" || w.Num == "0"));
                if (w.Letter == 'M' && (w.Num == "71" || w.Num == "72") && !Units) Units = w.Num == "71" ? 1 : 2;
                if (w.Letter == 'M' && w.Num == "47") m47 = true;
                if ((w.Letter == 'X' || w.Letter == 'Y') && !w.Num.empty() && w.Num.find('.') == std::string::npos) {
                    NeedsFormat = true;
                    std::string d = w.Num;
                    if (d[0] == '-' || d[0] == '+') d.erase(0, 1);
                    if (!d.empty() && d.find_first_not_of("0123456789") == std::string::npos) Plain.push_back({d, k});
                }
            }
            if (end) break;  // what follows the end is never drilled
        }
    }

    // Digits from the header, else from a format comment, else from the parameter file
    // beside it, else the format's own default (2.4 for inches, 3.3 for millimetres); zero
    // suppression from the header, a comment, the parameter file, or what the numbers
    // themselves show. False with Why and WhyUser set when the numbers cannot be read.
    bool DecideFormat(std::string& Why, std::string& WhyUser) {
        std::string how;
        if (!Fmt.Int) {
            if (Hint.Int) {
                Fmt.Int = Hint.Int;
                Fmt.Dec = Hint.Dec;
            } else if (Declared && Declared->Int) {
                Fmt.Int = Declared->Int;
                Fmt.Dec = Declared->Dec;
                R.FormatFrom = Declared->Source;
            } else {
                Fmt.Int = Units == 1 ? 3 : 2;
                Fmt.Dec = Units == 1 ? 3 : 4;
                how = ", digits by default";
                R.DigitsAssumed = true;
            }
        }
        if (!Fmt.Zeros) Fmt.Zeros = Hint.Zeros;
        if (!Fmt.Zeros && Declared && Declared->Zeros) {
            Fmt.Zeros = Declared->Zeros;
            R.FormatFrom = Declared->Source;
        }
        const size_t total = size_t(Fmt.Int + Fmt.Dec);
        // No way of writing a number in the format gives it more digits than the format
        // holds: such a file was written in another format, and read in this one it would
        // come at ten or more times its size.
        const TPlain* longest = nullptr;
        for (const TPlain& p : Plain)
            if (p.Digits.size() > total && (!longest || p.Digits.size() > longest->Digits.size())) longest = &p;
        if (longest) {
            const std::string fmt = std::to_string(Fmt.Int) + "." + std::to_string(Fmt.Dec);
            const std::string n = std::to_string(longest->Digits.size()), line = std::to_string(longest->Line + 1);
            Why = "number format cannot be told, numbers of " + n + " digits in the format " + fmt +
                  (R.DigitsAssumed ? " taken by default" : "") + " (line " + line + ")";
            const std::string text = Lines[longest->Line].substr(0, 80);
            WhyUser = "má čísla souřadnic o " + n + " číslicích (řádek " + line + ": " + text + "), formát čísel " + fmt;
            if (R.DigitsAssumed) WhyUser += ", který se bere, když soubor žádný neuvádí,";
            WhyUser += " jich pojme nejvýš " + std::to_string(total);
            if (R.DigitsAssumed)
                WhyUser += std::string("; jiné programy ukládají formát do souboru parametrů vedle něj (") +
                           ExcParamFileName + ")";
            return false;
        }
        if (!Fmt.Zeros) {
            // A short number that ends in 0 lost leading zeros; one that starts with 0 lost trailing ones.
            bool lostLeading = false, lostTrailing = false, shortOnes = false;
            for (const TPlain& p : Plain) {
                const std::string& d = p.Digits;
                if (d.size() >= total) continue;
                shortOnes = true;
                lostLeading = lostLeading || d.back() == '0';
                lostTrailing = lostTrailing || d[0] == '0';
            }
            if (lostLeading == lostTrailing && shortOnes) return false;
            Fmt.Zeros = lostTrailing ? 'L' : 'T';
            how += ", zeros from the numbers";
        }
        R.Format = std::to_string(Fmt.Int) + "." + std::to_string(Fmt.Dec) + ZerosName(Fmt.Zeros) + how;
        R.FormatUser = std::to_string(Fmt.Int) + "." + std::to_string(Fmt.Dec) +
                       (Fmt.Zeros == 'L' ? ", koncové nuly vynechány" : ", úvodní nuly vynechány");
        return true;
    }

    // A coordinate in file units.
    [[nodiscard]] bool Coordinate(const std::string& S, Extended& V) const {
        if (S.find('.') != std::string::npos || !NeedsFormat) return ToNumber(S, V);
        std::string d = S;
        bool neg = false;
        if (!d.empty() && (d[0] == '-' || d[0] == '+')) {
            neg = d[0] == '-';
            d.erase(0, 1);
        }
        if (d.empty() || d.size() > 30 || d.find_first_not_of("0123456789") != std::string::npos) return false;
        Extended v = 0;
        if (!ToNumber(d, v)) return false;
        const int shift = Fmt.Zeros == 'L' ? int(d.size()) - Fmt.Int : Fmt.Dec;
        v /= std::pow(10.0L, Extended(shift));
        V = neg ? -v : v;
        return true;
    }

    // Repeats that would pass this many holes are left out: no board has more, and a
    // damaged count must not fill the memory.
    static constexpr size_t MaxHoles = 1000000;

    // A piece of a route from S to E: straight, or an arc (Interp 2 clockwise, 3
    // anticlockwise) about the centre the I/J offsets or the radius A give.
    void RouteTo(TExcPath& P, const Osy& S, const Osy& E, int Interp, bool HasIJ, const Osy& IJ, bool HasA,
                 Extended A) {
        const Extended d = std::hypot(E.x - S.x, E.y - S.y);
        if (Interp == 1 || (!HasIJ && !HasA) || (HasA && (std::fabs(A) <= CoordTol || d <= CoordTol))) {
            if (d > CoordTol) P.Segs.push_back({E, 0});
            return;
        }
        Osy c{S.x + IJ.x, S.y + IJ.y};
        if (!HasIJ) {
            // The shorter arc for a positive radius, the longer for a negative one.
            const Extended h = std::sqrt(std::max<Extended>(0, A * A - d * d / 4));
            const Extended sgn = (Interp == 3 ? 1 : -1) * (A > 0 ? 1 : -1);
            c = Osy{(S.x + E.x) / 2 - sgn * h * (E.y - S.y) / d, (S.y + E.y) / 2 + sgn * h * (E.x - S.x) / d};
        }
        Extended alfa = Angle(c, E) - Angle(c, S);
        if (std::fabs(alfa) <= CoordTol) alfa = Interp == 2 ? -2 * GeomPi : 2 * GeomPi;
        if (Interp == 2 && alfa > 0) alfa -= 2 * GeomPi;
        if (Interp == 3 && alfa < 0) alfa += 2 * GeomPi;
        if (std::fabs(alfa) > GeomPi + CoordTol) {
            const Extended r = std::hypot(S.x - c.x, S.y - c.y), m = Angle(c, S) + alfa / 2;
            P.Segs.push_back({Osy{c.x + r * std::cos(m), c.y + r * std::sin(m)}, alfa / 2});
            alfa /= 2;
        }
        P.Segs.push_back({E, alfa});
    }

    void Execute() {
        bool metric = Units == 1, absolute = !(Declared && Declared->Incremental), header = false, ended = false;
        // Route mode (G00..G03) moves the router; M15 (M14: to a depth the machine controls)
        // lowers it, M16 / M17 lift it. A file that never lowers it cuts with every G01..G03
        // of route mode and lifts at G00, as routing programs without the plunge codes are
        // written. The feed (F) and speed (S) move nothing; G40 ends a cutter compensation
        // the reader never applies, while G41 / G42 start one and are counted as left out.
        bool route = false, down = false, plunges = false;
        int interp = 0;  // 0 rapid, 1 straight, 2 clockwise, 3 anticlockwise
        int tool = -1;
        Osy at{0, 0}, zero{0, 0};
        TExcPath path{};
        size_t idx = 0;
        // The units the last hole or route was placed in (-1: none yet): a change is told.
        int placedIn = R.Metric ? 1 : 0;
        auto placed = [&] {
            if (placedIn == int(metric)) return;
            if (!R.Holes.empty() || !R.Paths.empty()) R.UnitChanges.push_back({int(idx + 1), metric});
            else R.Metric = metric;
            placedIn = int(metric);
        };
        auto add = [&](const Osy& P) {
            placed();
            R.Holes.push_back({Osy{P.x, P.y}, tool});
        };
        // A plunge that cut nothing is a hole.
        auto lift = [&] {
            if (!down) return;
            down = false;
            if (path.Segs.empty()) add(path.Start);
            else R.Paths.push_back(path);
        };
        // The file's last line that says anything: in a file without its end (M30), a
        // coordinate there without its pair is what a copy cut short left of a hole.
        size_t lastLine = Lines.size();
        for (size_t k = Lines.size(); k-- > 0;)
            if (!Lines[k].empty() && !IsComment(Lines[k])) {
                lastLine = k;
                break;
            }
        // A last line without its line end may have lost its last characters.
        const bool lastOpen = LastOpen && lastLine + 1 == Lines.size();
        // A stop (M00) with the program's end (M30) still to come is a pause, for a tool
        // changed by hand in files that select none: the holes after it are drilled too.
        size_t endLine = Lines.size();
        for (size_t k = Lines.size(); k-- > 0 && endLine == Lines.size();)
            if (!IsComment(Lines[k]))
                for (const TWord& w : Words(Lines[k]))
                    if (w.Letter == 'M' && w.Num.size() <= 6 && std::atoi(w.Num.c_str()) == 30) endLine = k;
        TWork work("IMPORT");
        for (; idx < Lines.size(); ++idx) {
            const std::string& l = Lines[idx];
            if (ended) break;
            if ((idx & 1023) == 0 && !work.Step(int64_t(idx), int64_t(Lines.size()))) return;
            if (l.empty() || IsComment(l)) continue;
            if (l == "%" || l == "M95") {
                header = false;
                continue;
            }
            if (l == "M48") {
                header = true;
                continue;
            }
            if (IsUnitsLine(l)) {
                // The switches hold from where they stand.
                if (Starts(l, "M71") || Starts(l, "M72")) metric = Starts(l, "M71");
                continue;
            }
            if (Starts(l, "ICI")) {
                absolute = l.find("ON") == std::string::npos;
                continue;
            }
            if (IsSetupLine(l)) continue;
            if (IsToolDefinition(l)) {
                Define(l, metric);
                if (header) continue;
            }
            bool hasXY = false, slot = false, zeroSet = false, raise = false, hasIJ = false, hasA = false, bad = false;
            int axes = 0;  // X and Y words of the line
            long repeat = -1;  // R: the last hole again this many times, stepped by X / Y
            Osy next = at, slotStart = at, step{0, 0}, ij{0, 0};
            Extended radius = 0;
            for (const TWord& w : Words(l)) {
                const int code = w.Num.empty() || w.Num.size() > 6 ? -1 : std::atoi(w.Num.c_str());
                if (w.Letter == 'G') {
                    if (code == 0) {
                        lift();
                        route = true;
                        interp = 0;
                    } else if (code >= 1 && code <= 3) {
                        interp = code;  // the mode of the route to come; drilling goes on until G00 or M15
                    } else if (code == 5 || code == 81) {
                        lift();
                        route = false;
                    } else if (code == 85) {
                        slotStart = at = next;
                        slot = true;
                    } else if (code == 90 || code == 91) {
                        absolute = code == 90;
                    } else if (code == 93) {
                        zeroSet = true;
                    } else if (code != 40) {
                        ++R.Skipped;
                    }
                } else if (w.Letter == 'M') {
                    if (code == 14 || code == 15) {
                        route = true;
                        plunges = true;
                        if (!down) {
                            placed();
                            path = TExcPath{at, {}, tool};
                        }
                        down = true;
                    } else if (code == 16 || code == 17) {
                        raise = true;
                    } else if (code == 30 || (code == 0 && idx >= endLine)) {
                        ended = true;
                    } else if (code == 0) {
                        // A pause before the end: the program goes on.
                    } else if (code == 71 || code == 72) {
                        metric = code == 71;
                    } else if (code == 47) {
                        break;  // an operator message: the rest of the line is text
                    } else if (code != 48 && code != 95) {
                        ++R.Skipped;
                    }
                } else if (w.Letter == 'T') {
                    if (code >= 0) tool = code;
                } else if (w.Letter == 'R') {
                    repeat = w.Num.empty() || w.Num.size() > 6 ? 0 : std::atol(w.Num.c_str());
                } else if (w.Letter == 'X' || w.Letter == 'Y' || w.Letter == 'I' || w.Letter == 'J' ||
                           w.Letter == 'A') {
                    Extended v = 0;
                    if (!Coordinate(w.Num, v)) {
                        bad = true;
                        continue;
                    }
                    v *= metric ? 1 : 25.4L;
                    if (w.Letter == 'A') {
                        radius = v;
                        hasA = true;
                        continue;
                    }
                    if (w.Letter == 'I' || w.Letter == 'J') {
                        (w.Letter == 'I' ? ij.x : ij.y) = v;
                        hasIJ = true;
                        continue;
                    }
                    if (repeat >= 0) {
                        (w.Letter == 'X' ? step.x : step.y) = v;
                        continue;
                    }
                    ++axes;
                    Extended& c = w.Letter == 'X' ? next.x : next.y;
                    const Extended z = w.Letter == 'X' ? zero.x : zero.y;
                    const Extended base = w.Letter == 'X' ? at.x : at.y;
                    c = zeroSet ? v : absolute ? v + z : base + v;
                    hasXY = true;
                }
            }
            if (idx == lastLine && !ended && ((axes == 1 && repeat < 0) || lastOpen)) {
                R.CutLine = int(idx + 1);
                R.CutText = l;
                break;
            }
            if (bad) {
                // A coordinate that does not read is not guessed at: the line places
                // nothing and is named.
                NameBadLine(R.BadLines, R.BadNames, int(idx + 1), l);
                if (raise) lift();
                continue;
            }
            if (repeat >= 0) {
                // Repeats belong to drilling: in a route they are no hole.
                if (route || repeat == 0 || R.Holes.size() + size_t(repeat) > MaxHoles) {
                    ++R.Skipped;
                    continue;
                }
                for (long k = 0; k < repeat; ++k) {
                    at = Osy{at.x + step.x, at.y + step.y};
                    add(at);
                }
                continue;
            }
            if (!hasXY) {
                if (raise) lift();
                if (ended) break;
                continue;
            }
            if (zeroSet) {
                zero = next;
                continue;
            }
            if (slot) {
                TExcPath s{slotStart, {}, tool};
                RouteTo(s, slotStart, next, 1, false, {}, false, 0);
                if (s.Segs.empty()) {
                    add(next);
                } else {
                    placed();
                    R.Paths.push_back(s);
                }
            } else if (route && interp > 0 && (down || !plunges)) {
                if (!down) {
                    placed();
                    path = TExcPath{at, {}, tool};
                }
                down = true;
                RouteTo(path, at, next, interp, hasIJ, ij, hasA, radius);
            } else if (!route) {
                add(next);
            }
            at = next;
            if (raise) lift();
        }
        lift();
        R.Ended = ended;
        // Nothing after the end is drilled: lines that would place something are counted.
        if (ended)
            for (; idx < Lines.size(); ++idx)
                if (!IsComment(Lines[idx]))
                    for (const TWord& w : Words(Lines[idx]))
                        if (w.Letter == 'X' || w.Letter == 'Y') {
                            ++R.AfterEnd;
                            break;
                        }
    }

    // A tool's diameter is given in the units that hold where the tool is defined.
    void Define(const std::string& L, bool Metric) {
        TExcTool t{0, 0};
        const std::vector<TWord> w = Words(L);
        t.Number = std::atoi(w[0].Num.substr(0, 6).c_str());
        for (const TWord& x : w) {
            Extended d = 0;
            if (x.Letter == 'C' && ToNumber(x.Num, d) && d > 0) t.DiameterMm = d * (Metric ? 1 : 25.4L);
        }
        for (TExcTool& o : R.Tools)
            if (o.Number == t.Number) {
                o = t;
                return;
            }
        R.Tools.push_back(t);
    }
};

}  // namespace

void NameBadLine(int& Count, std::string& Names, int Line, const std::string& Text) {
    constexpr int MaxNamed = 10;
    if (++Count <= MaxNamed)
        Names += (Names.empty() ? "" : "; ") + std::string("řádek ") + std::to_string(Line) + " (" + Text + ")";
    else if (Count == MaxNamed + 1)
        Names += "; …";
}

bool IsExcellon(const std::string& Bytes) {
    for (const std::string& raw : SplitTextLines(Bytes)) {
        const std::string l = Cleaned(raw);
        if (l == "M48" || l == "M71" || l == "M72" || IsUnitsLine(l) || IsToolDefinition(l)) return true;
    }
    return false;
}

bool HasExcHeader(const std::string& Bytes) {
    for (const std::string& raw : SplitTextLines(Bytes))
        if (Cleaned(raw) == "M48") return true;
    return false;
}

bool IsHeaderlessExcellon(const std::string& Bytes) {
    bool signs = false, hole = false;
    // Route mode's moves (G00..G03, arcs by A or I and J) are drill data only with the
    // router's plunge and lift (M14..M17) and coordinates of digits alone, as drill files
    // write them: a G-code program writes its moves otherwise. So are its feed, speed and
    // cutter compensation (F, S, G40..G42), which routing programs write before each cut.
    bool moves = false, plunges = false, points = false, routeWords = false;
    for (const std::string& raw : SplitTextLines(Bytes)) {
        const std::string l = Cleaned(raw);
        if (l.empty() || l == "%") continue;
        if (IsComment(l)) {
            signs = true;
            continue;
        }
        for (char c : l)
            if (!IsNumChar(c) && std::string_view("GMTXYRAIJFS").find(c) == std::string_view::npos) return false;
        for (const TWord& w : Words(l)) {
            if (w.Num.empty() || w.Num.size() > 12) return false;
            const int code = std::atoi(w.Num.c_str());
            if (w.Letter == 'G') {
                // Drill mode, absolute and incremental, and route mode's moves.
                if (code >= 0 && code <= 3 && w.Num.find_first_not_of("0123") == std::string::npos) moves = true;
                else if (code >= 40 && code <= 42) routeWords = true;
                else if (code != 5 && code != 81 && code != 90 && code != 91) return false;
                signs = true;
            } else if (w.Letter == 'M') {
                if (code >= 14 && code <= 17) plunges = true;
                else if (code != 0 && code != 30 && code != 71 && code != 72 && code != 95) return false;
                signs = signs || code != 30;
            } else if (w.Letter == 'T') {
                signs = signs || (w.Num.size() > 1 && w.Num[0] == '0');
            } else if (w.Letter == 'X' || w.Letter == 'Y') {
                hole = true;
                points = points || w.Num.find('.') != std::string::npos;
            } else if (w.Letter == 'A' || w.Letter == 'I' || w.Letter == 'J') {
                moves = true;
            } else if (w.Letter == 'F' || w.Letter == 'S') {
                routeWords = true;
            }
        }
    }
    if ((moves || routeWords) && (!plunges || points)) return false;
    // Holes without any tool select are drill data too where another writer's signs
    // show (a PCB program that drills one tool per file, or changes tools by a stop):
    // read as the program's own layout they would come at a guessed size.
    return hole && signs;
}

TExcDeclared ReadExcParams(const std::string& Text, const std::string& Source) {
    TExcDeclared d;
    d.Source = Source;
    int lead = -1, trail = -1;  // zeros left out: 1 yes, 0 no, -1 not said
    int places[2] = {-1, -1};   // integer and decimal places, -1 not said
    const std::vector<std::string> lines = SplitTextLines(Text);
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string l = Cleaned(lines[k]);
        const size_t gap = l.find_first_of(" \t");
        if (gap == std::string::npos) continue;
        const std::string key = l.substr(0, gap), value = Cleaned(l.substr(gap));
        bool ok = true;
        if (key == "INTEGER-PLACES" || key == "DECIMAL-PLACES") {
            ok = value.size() == 1 && IsDigit(value[0]) && (key[0] == 'D' || value[0] != '0');
            places[key[0] == 'I' ? 0 : 1] = ok ? value[0] - '0' : -1;
        } else if (key == "OUTPUT-UNITS") {
            ok = value == "METRIC" || value == "ENGLISH";
            d.Units = value == "METRIC" ? 1 : value == "ENGLISH" ? 2 : 0;
        } else if (key == "COORDINATES") {
            ok = value == "ABSOLUTE" || value == "INCREMENTAL";
            d.Incremental = value == "INCREMENTAL";
        } else if (key == "SUPPRESS-LEAD-ZEROES" || key == "SUPPRESS-TRAIL-ZEROES") {
            ok = value == "YES" || value == "NO";
            (key[9] == 'L' ? lead : trail) = value == "YES" ? 1 : value == "NO" ? 0 : -1;
        } else {
            continue;
        }
        if (!ok) d.Bad.push_back("řádek " + std::to_string(k + 1) + " (" + l.substr(0, 80) + ")");
    }
    // The digits count only both together: one of them alone tells no format.
    if (places[0] > 0 && places[1] >= 0) {
        d.Int = places[0];
        d.Dec = places[1];
    }
    // Numbers that keep every digit read alike from either side.
    d.Zeros = lead == 1 && trail == 1 ? 0 : trail == 1 ? 'L' : lead == 1 || (lead == 0 && trail == 0) ? 'T' : 0;
    return d;
}

TExcResult ReadExcellon(const std::string& Bytes, bool AssumeUnits, const TExcDeclared* Declared) {
    return TReader(Bytes, AssumeUnits, Declared).Run();
}
