#include "output/NcFloatArc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A number as GRBL reads it: its first eight digits into an integer (the rest are
// dropped), made a float and scaled by hundredths and a tenth, as many as its decimals.
float GrblNumber(std::string_view T) {
    size_t i = 0;
    bool negative = false;
    if (i < T.size() && (T[i] == '-' || T[i] == '+')) negative = T[i++] == '-';
    uint32_t whole = 0;
    int exp = 0, digits = 0;
    bool decimal = false;
    for (; i < T.size(); ++i) {
        const char c = T[i];
        if (c >= '0' && c <= '9') {
            if (++digits <= 8) {
                if (decimal) --exp;
                whole = whole * 10 + uint32_t(c - '0');
            } else if (!decimal) {
                ++exp;
            }
        } else if (c == '.' && !decimal) {
            decimal = true;
        } else {
            break;
        }
    }
    float v = float(whole);
    if (v != 0) {
        for (; exp <= -2; exp += 2) v *= 0.01f;
        if (exp < 0)
            v *= 0.1f;
        else
            for (; exp > 0; --exp) v *= 10.0f;
    }
    return negative ? -v : v;
}

Extended Exact(std::string_view T) { return std::strtold(std::string(T).c_str(), nullptr); }

// The arc the words give exactly: centre, radius from the start, and its span from the
// start to the end's direction (a whole turn where they fall together, as GRBL takes it).
// Sides are told by cross products, not angles: the routine asks for every segment end.
struct TExactArc {
    Extended Sx, Sy, Ex, Ey, Cx = 0, Cy = 0, R = 0;
    bool Ccw, Whole = false, OverHalf = false;

    TExactArc(const TWrittenArc& A)
        : Sx(Exact(A.Px)), Sy(Exact(A.Py)), Ex(Exact(A.Ex)), Ey(Exact(A.Ey)), Ccw(A.Ccw) {}

    void Finish() {
        R = std::sqrt((Sx - Cx) * (Sx - Cx) + (Sy - Cy) * (Sy - Cy));
        const Extended c = Side(Sx, Sy, Ex, Ey);
        Whole = (Sx == Ex && Sy == Ey) || (c == 0 && Dot(Sx, Sy, Ex, Ey) > 0);
        OverHalf = c < 0 || (c == 0 && !Whole);
    }
    // How far (X, Y) lies from the arc: from its circle within its span, else from the
    // nearer end.
    Extended Off(Extended X, Extended Y) const {
        const Extended afterStart = Side(Sx, Sy, X, Y), beforeEnd = Side(X, Y, Ex, Ey);
        // Within a span up to a half circle: after the start and before the end; within a
        // longer one: anywhere but after the end and before the start.
        const bool within =
            Whole || (OverHalf ? !(afterStart < 0 && beforeEnd < 0) : afterStart >= 0 && beforeEnd >= 0);
        if (within) return std::fabs(std::sqrt((X - Cx) * (X - Cx) + (Y - Cy) * (Y - Cy)) - R);
        return std::min(std::hypot(X - Sx, Y - Sy), std::hypot(X - Ex, Y - Ey));
    }

private:
    // How far the direction of B turns from that of A about the centre, in the arc's
    // sense: above 0 ahead, below 0 behind (the cross product of the radii).
    Extended Side(Extended Ax, Extended Ay, Extended Bx, Extended By) const {
        const Extended c = (Ax - Cx) * (By - Cy) - (Ay - Cy) * (Bx - Cx);
        return Ccw ? c : -c;
    }
    Extended Dot(Extended Ax, Extended Ay, Extended Bx, Extended By) const {
        return (Ax - Cx) * (Bx - Cx) + (Ay - Cy) * (By - Cy);
    }
};

// GRBL's block reader on the arc's words, read as floats (P, E): the centre's offset from
// the start and the radius as it makes them; false where it refuses the block (no centre
// for the radius word, or an end off the start's circle round the centre words by more
// than 0.005 mm and 0.1 % of the radius, or by more than 0.5 mm: its error 33).
bool GrblBlock(const TWrittenArc& A, Extended Unit, float px, float py, float ex, float ey, float& oi, float& oj,
               float& radius) {
    const float x = ex - px, y = ey - py;
    if (A.RadiusWord) {
        float fr = GrblNumber(A.I);
        if (px == ex && py == ey) return false;
        float fh = 4.0f * fr * fr - x * x - y * y;
        if (fh < 0) return false;
        fh = -std::sqrt(fh) / std::sqrt(x * x + y * y);
        if (A.Ccw) fh = -fh;
        if (fr < 0) {
            fh = -fh;
            fr = -fr;
        }
        oi = 0.5f * (x - (y * fh));
        oj = 0.5f * (y + (x * fh));
        radius = fr;
        return true;
    }
    oi = GrblNumber(A.I);
    oj = GrblNumber(A.J);
    if (A.Absolute) {
        oi -= px;
        oj -= py;
    }
    const float tx = x - oi, ty = y - oj;
    radius = std::sqrt(oi * oi + oj * oj);
    const float delta = std::fabs(std::sqrt(tx * tx + ty * ty) - radius);
    return !(delta > float(0.005L * Unit) && (delta > float(0.5L * Unit) || delta > 0.001f * radius));
}

}  // namespace

bool GrblTakesArc(const TWrittenArc& A, Extended UnitsPerMm) {
    float oi, oj, radius;
    return GrblBlock(A, std::fabs(UnitsPerMm), GrblNumber(A.Px), GrblNumber(A.Py), GrblNumber(A.Ex), GrblNumber(A.Ey),
                     oi, oj, radius);
}

bool FloatsHoldArc(const TWrittenArc& A, Extended UnitsPerMm) {
    const Extended unit = std::fabs(UnitsPerMm);
    TExactArc arc(A);
    const float px = GrblNumber(A.Px), py = GrblNumber(A.Py), ex = GrblNumber(A.Ex), ey = GrblNumber(A.Ey);
    // The arc the words give exactly.
    if (A.RadiusWord) {
        const Extended r = Exact(A.I), dx = arc.Ex - arc.Sx, dy = arc.Ey - arc.Sy;
        Extended h = 4 * r * r - dx * dx - dy * dy;
        h = h < 0 ? 0 : -std::sqrt(h) / std::hypot(dx, dy);
        if (A.Ccw != (r < 0)) h = -h;
        arc.Cx = arc.Sx + (dx - dy * h) / 2;
        arc.Cy = arc.Sy + (dy + dx * h) / 2;
    } else {
        const Extended i = Exact(A.I), j = Exact(A.J);
        arc.Cx = A.Absolute ? i : arc.Sx + i;
        arc.Cy = A.Absolute ? j : arc.Sy + j;
    }
    float oi, oj, radius;
    if (!GrblBlock(A, unit, px, py, ex, ey, oi, oj, radius)) return false;
    arc.Finish();
    // GRBL's arc routine from here on, its segment ends judged as they come.
    const float c0 = px + oi, c1 = py + oj;
    float r0 = -oi, r1 = -oj;
    const float rt0 = ex - c0, rt1 = ey - c1;
    float turn = std::atan2(r0 * rt1 - r1 * rt0, r0 * rt0 + r1 * rt1);
    const float fullTurn = 2 * 3.14159265358979323846f;
    if (A.Ccw) {
        if (turn <= 5E-7f) turn += fullTurn;
    } else if (turn >= -5E-7f) {
        turn -= fullTurn;
    }
    const float tolerance = float(0.002L * unit);
    const float count = std::floor(std::fabs(0.5f * turn * radius) / std::sqrt(tolerance * (2 * radius - tolerance)));
    // A count beyond GRBL's 16 bits would wrap round there.
    if (!(count < 65536.0f)) return false;
    const uint16_t segments = uint16_t(count);
    if (segments == 0) return true;
    const Extended limit = 0.001L * unit;
    const float theta = turn / segments;
    float cosT = 2.0f - theta * theta;
    const float sinT = theta * 0.16666667f * (cosT + 4.0f);
    cosT *= 0.5f;
    uint8_t rotated = 0;
    for (uint16_t i = 1; i < segments; ++i) {
        if (rotated < 12) {
            const float ri = r0 * sinT + r1 * cosT;
            r0 = r0 * cosT - r1 * sinT;
            r1 = ri;
            ++rotated;
        } else {
            const float c = std::cos(i * theta), s = std::sin(i * theta);
            r0 = -oi * c + oj * s;
            r1 = -oi * s - oj * c;
            rotated = 0;
        }
        const float X = c0 + r0, Y = c1 + r1;
        if (!(arc.Off(X, Y) <= limit)) return false;
    }
    return true;
}
