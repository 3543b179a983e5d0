#include "support/NcFloatArcs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/Types.h"

namespace {

// GRBL's read_float: up to eight digits gathered in a 32-bit integer (later ones only
// move the decimal point), the integer made a float, then multiplied by 0.01f while two
// or more decimals remain, by 0.1f for an odd one, by 10.0f per dropped whole digit.
float ReadFloat(const std::string& T) {
    size_t k = 0;
    bool minus = false;
    if (k < T.size() && T[k] == '-') {
        minus = true;
        ++k;
    } else if (k < T.size() && T[k] == '+') {
        ++k;
    }
    uint32_t digits = 0;
    int shift = 0, count = 0;
    bool point = false;
    for (; k < T.size(); ++k) {
        const unsigned d = unsigned(static_cast<unsigned char>(T[k])) - '0';
        if (d <= 9) {
            ++count;
            if (count <= 8) {
                digits = digits * 10 + d;
                if (point) --shift;
            } else if (!point) {
                ++shift;
            }
        } else if (T[k] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    float f = float(digits);
    if (f != 0) {
        while (shift <= -2) {
            f *= 0.01f;
            shift += 2;
        }
        if (shift < 0) f *= 0.1f;
        while (shift > 0) {
            f *= 10.0f;
            --shift;
        }
    }
    return minus ? -f : f;
}

Extended Exact(const std::string& T) { return std::strtold(T.c_str(), nullptr); }

// The arc the words give exactly, in millimetres; Off: how far a point lies from it.
struct TTrueArc {
    Extended Sx = 0, Sy = 0, Ex = 0, Ey = 0, Cx = 0, Cy = 0;
    bool Ccw = true;

    Extended Along(Extended X, Extended Y) const {
        const Extended tau = 6.283185307179586476925286766559L;
        Extended t = std::atan2(Y - Cy, X - Cx) - std::atan2(Sy - Cy, Sx - Cx);
        if (!Ccw) t = -t;
        t = std::fmod(t, tau);
        return t < 0 ? t + tau : t;
    }
    Extended Off(Extended X, Extended Y) const {
        Extended span = Along(Ex, Ey);
        if (span == 0 || (Sx == Ex && Sy == Ey)) span = 6.283185307179586476925286766559L;
        if (Along(X, Y) > span) return std::min(std::hypot(X - Sx, Y - Sy), std::hypot(X - Ex, Y - Ey));
        return std::fabs(std::hypot(X - Cx, Y - Cy) - std::hypot(Sx - Cx, Sy - Cy));
    }
};

// GRBL's block reader for G2 and G3 (gc_execute_line), in floats: the centre's offset
// from the start (Oi, Oj) and the radius mc_arc gets. False where it refuses the arc.
bool GrblCentre(float Px, float Py, float Tx, float Ty, bool RadiusForm, float Rw, float Iw, float Jw, bool Ccw,
                float& Oi, float& Oj, float& Rad) {
    const float dx = Tx - Px, dy = Ty - Py;
    if (RadiusForm) {
        if (Px == Tx && Py == Ty) return false;  // invalid target
        float h = 4.0f * Rw * Rw - dx * dx - dy * dy;
        if (h < 0) return false;  // arc radius error
        h = -std::sqrt(h) / std::sqrt(dx * dx + dy * dy);
        if (Ccw) h = -h;
        if (Rw < 0) {
            h = -h;
            Rw = -Rw;
        }
        Oi = 0.5f * (dx - (dy * h));
        Oj = 0.5f * (dy + (dx * h));
        Rad = Rw;
        return true;
    }
    Oi = Iw;
    Oj = Jw;
    const float ex = dx - Oi, ey = dy - Oj;
    const float toEnd = std::sqrt(ex * ex + ey * ey);
    Rad = std::sqrt(Oi * Oi + Oj * Oj);
    const float miss = std::fabs(toEnd - Rad);
    // invalid target: the end off the start's circle
    return !(miss > 0.005f && (miss > 0.5f || miss > 0.001f * Rad));
}

// GRBL's mc_arc with its defaults (arc tolerance 0.002 mm, an exact correction every
// 12 segments): the segment ends it computes before it moves to the target itself.
template <class F>
bool GrblArcEnds(float Px, float Py, float Tx, float Ty, float Oi, float Oj, float Rad, bool Ccw, F&& End) {
    const float cx = Px + Oi, cy = Py + Oj;
    float vx = -Oi, vy = -Oj;  // from the centre to where the tool stands
    const float wx = Tx - cx, wy = Ty - cy;
    float travel = std::atan2(vx * wy - vy * wx, vx * wx + vy * wy);
    const float twoPi = 2 * float(3.14159265358979323846);
    if (!Ccw && travel >= -5E-7f) travel -= twoPi;
    if (Ccw && travel <= 5E-7f) travel += twoPi;
    const float tolerance = 0.002f;
    const float n = std::floor(std::fabs(0.5f * travel * Rad) / std::sqrt(tolerance * (2 * Rad - tolerance)));
    if (!(n < 65536.0f)) return false;  // beyond GRBL's 16-bit count
    const uint16_t segments = uint16_t(n);
    if (!segments) return true;
    const float step = travel / segments;
    float cosStep = 2.0f - step * step;
    const float sinStep = step * 0.16666667f * (cosStep + 4.0f);
    cosStep *= 0.5f;
    int sinceExact = 0;
    for (uint16_t i = 1; i < segments; ++i) {
        if (sinceExact < 12) {
            const float turned = vx * sinStep + vy * cosStep;
            vx = vx * cosStep - vy * sinStep;
            vy = turned;
            ++sinceExact;
        } else {
            const float c = std::cos(i * step), s = std::sin(i * step);
            vx = -Oi * c + Oj * s;
            vy = -Oi * s - Oj * c;
            sinceExact = 0;
        }
        const float x = cx + vx, y = cy + vy;
        End(x, y);
    }
    return true;
}

// One arc from texts in the program's units (Mm: millimetres per unit): the farthest
// segment end, negative when refused.
Extended ArcOff(const std::string& X0, const std::string& Y0, const std::string& X, const std::string& Y,
                const std::string& I, const std::string& J, const std::string& R, bool Ccw, bool Absolute,
                Extended Mm) {
    // GRBL converts inches as it reads the block, in floats.
    const float toMm = Mm == 1 ? 1.0f : 25.4f;
    const float px = ReadFloat(X0) * toMm, py = ReadFloat(Y0) * toMm, tx = ReadFloat(X) * toMm,
                ty = ReadFloat(Y) * toMm;
    TTrueArc arc;
    arc.Sx = Exact(X0) * Mm;
    arc.Sy = Exact(Y0) * Mm;
    arc.Ex = Exact(X) * Mm;
    arc.Ey = Exact(Y) * Mm;
    arc.Ccw = Ccw;
    float oi = 0, oj = 0, rad = 0;
    if (!R.empty()) {
        const Extended r = Exact(R) * Mm, dx = arc.Ex - arc.Sx, dy = arc.Ey - arc.Sy;
        Extended h = 4 * r * r - dx * dx - dy * dy;
        h = h < 0 ? 0 : std::sqrt(h) / std::hypot(dx, dy);
        if (Ccw == (r < 0)) h = -h;
        arc.Cx = arc.Sx + (dx - dy * h) / 2;
        arc.Cy = arc.Sy + (dy + dx * h) / 2;
        if (!GrblCentre(px, py, tx, ty, true, ReadFloat(R) * toMm, 0, 0, Ccw, oi, oj, rad)) return -1;
    } else {
        float iw = ReadFloat(I) * toMm, jw = ReadFloat(J) * toMm;
        arc.Cx = Exact(I) * Mm + (Absolute ? 0 : arc.Sx);
        arc.Cy = Exact(J) * Mm + (Absolute ? 0 : arc.Sy);
        if (Absolute) {
            iw -= px;
            jw -= py;
        }
        if (!GrblCentre(px, py, tx, ty, false, 0, iw, jw, Ccw, oi, oj, rad)) return -1;
    }
    Extended worst = 0;
    if (!GrblArcEnds(px, py, tx, ty, oi, oj, rad, Ccw,
                     [&](float x, float y) { worst = std::max(worst, arc.Off(x, y)); }))
        return -1;
    return worst;
}

}  // namespace

double GrblArcOff(const std::string& X0, const std::string& Y0, const std::string& X, const std::string& Y,
                  const std::string& I, const std::string& J, const std::string& R, bool Ccw, bool Absolute) {
    return double(ArcOff(X0, Y0, X, Y, I, J, R, Ccw, Absolute, 1));
}

std::vector<std::string> FloatArcFaults(const std::string& Program) {
    std::vector<std::string> faults;
    std::istringstream in(Program);
    std::string raw;
    // Where the control stands: the texts it read the position from.
    std::string x = "0", y = "0";
    Extended mm = 1;
    int motion = 0;
    bool absolute = true, arcAbsolute = false;
    while (std::getline(in, raw)) {
        std::string s;
        bool paren = false;
        for (char c : raw) {
            if (paren) paren = c != ')';
            else if (c == '(') paren = true;
            else if (c == ';') break;
            else if (!std::isspace(static_cast<unsigned char>(c))) s += char(std::toupper(static_cast<unsigned char>(c)));
        }
        std::string X, Y, I, J, R;
        bool machine = false;
        for (size_t i = 0; i < s.size();) {
            const char L = s[i];
            // A word's number: a sign, digits and a point (no exponent, no hexadecimal:
            // "G0X20" is G0 and X20).
            size_t next = i + 1;
            if (next < s.size() && (s[next] == '-' || s[next] == '+')) ++next;
            while (next < s.size() && (std::isdigit(static_cast<unsigned char>(s[next])) || s[next] == '.')) ++next;
            if (!std::isalpha(static_cast<unsigned char>(L)) || next == i + 1) break;
            const std::string word = s.substr(i + 1, next - i - 1);
            const Extended v = Exact(word);
            i = next;
            if (L == 'G') {
                const int g = int(std::lround(double(v) * 10));
                if (g <= 30 && g % 10 == 0) motion = g / 10;
                if (g == 900) absolute = true;
                if (g == 910) absolute = false;
                if (g == 901) arcAbsolute = true;
                if (g == 911) arcAbsolute = false;
                if (g == 200) mm = 25.4L;
                if (g == 210) mm = 1;
                if (g == 530) machine = true;
            }
            if (L == 'X') X = word;
            if (L == 'Y') Y = word;
            if (L == 'I') I = word;
            if (L == 'J') J = word;
            if (L == 'R') R = word;
        }
        if (machine) continue;
        // Incremental words are judged from the absolute values they give (the programs
        // of this suite are absolute).
        const auto to = [&](const std::string& W, const std::string& At) {
            if (W.empty()) return At;
            if (absolute) return W;
            char b[64];
            std::snprintf(b, sizeof b, "%.6Lf", Exact(At) + Exact(W));
            return std::string(b);
        };
        const std::string ex = to(X, x), ey = to(Y, y);
        if ((motion == 2 || motion == 3) && (!I.empty() || !J.empty() || !R.empty())) {
            const bool radius = !R.empty() && I.empty() && J.empty();
            const Extended off = ArcOff(x, y, ex, ey, I.empty() ? "0" : I, J.empty() ? "0" : J, radius ? R : "",
                                        motion == 3, arcAbsolute, mm);
            if (!(off >= 0 && off <= 0.001L)) {
                char b[80];
                if (off < 0)
                    std::snprintf(b, sizeof b, " (refused by GRBL)");
                else
                    std::snprintf(b, sizeof b, " (%.4Lf mm off in GRBL's arc routine)", off);
                faults.push_back(raw + b);
            }
        }
        x = ex;
        y = ey;
    }
    return faults;
}
