#include "support/NcFloatArcs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <type_traits>

#include "core/Types.h"

std::vector<std::string> FloatArcFaults(const std::string& Program) {
    std::vector<std::string> faults;
    std::istringstream in(Program);
    std::string raw;
    Extended x = 0, y = 0, mm = 1;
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
        bool hasX = false, hasY = false, hasI = false, hasJ = false, hasR = false, machine = false;
        Extended X = 0, Y = 0, I = 0, J = 0, Rw = 0;
        for (size_t i = 0; i < s.size();) {
            const char L = s[i];
            char* end = nullptr;
            const Extended v = std::strtold(s.c_str() + i + 1, &end);
            const size_t next = size_t(end - s.c_str());
            if (!std::isalpha(static_cast<unsigned char>(L)) || next == i + 1) break;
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
            if (L == 'X') hasX = true, X = v;
            if (L == 'Y') hasY = true, Y = v;
            if (L == 'I') hasI = true, I = v;
            if (L == 'J') hasJ = true, J = v;
            if (L == 'R') hasR = true, Rw = v;
        }
        if (machine) continue;
        const Extended ex = hasX ? (absolute ? X : x + X) : x, ey = hasY ? (absolute ? Y : y + Y) : y;
        if ((motion == 2 || motion == 3) && (hasI || hasJ || hasR)) {
            Extended cx = arcAbsolute ? I : x + I, cy = arcAbsolute ? J : y + J;
            float fcx = arcAbsolute ? float(I) : float(x) + float(I);
            float fcy = arcAbsolute ? float(J) : float(y) + float(J);
            Extended r = std::hypot(x - cx, y - cy);
            // GRBL's radius: that of the offset from the start, as read.
            float fr = arcAbsolute ? std::hypot(float(x) - fcx, float(y) - fcy) : std::hypot(float(I), float(J));
            if (hasR && !hasI && !hasJ) {
                // The radius form, worked out as GRBL's gc_execute_line does: the centre on
                // the chord's normal, on the side the arc word and the radius's sign say.
                const auto offset = [&](auto dx, auto dy, auto rr, auto& ox, auto& oy) {
                    using T = std::remove_reference_t<decltype(ox)>;
                    T h = T(4) * T(rr) * T(rr) - T(dx) * T(dx) - T(dy) * T(dy);
                    h = h < 0 ? T(0) : -std::sqrt(h) / std::hypot(T(dx), T(dy));
                    if (motion == 3) h = -h;
                    if (rr < 0) h = -h;
                    ox = T(0.5) * (T(dx) - T(dy) * h);
                    oy = T(0.5) * (T(dy) + T(dx) * h);
                };
                Extended ox, oy;
                offset(ex - x, ey - y, Rw, ox, oy);
                float fox, foy;
                offset(float(ex) - float(x), float(ey) - float(y), float(Rw), fox, foy);
                cx = x + ox, cy = y + oy, r = std::hypot(ox, oy);
                fcx = float(x) + fox, fcy = float(y) + foy, fr = std::hypot(fox, foy);
            }
            const Extended off = std::max({std::fabs(Extended(fcx) - cx), std::fabs(Extended(fcy) - cy),
                                          std::fabs(Extended(fr) - r)}) * mm;
            if (!(off <= 0.001L)) {
                char b[64];
                std::snprintf(b, sizeof b, " (%.4Lf mm off in floats)", off);
                faults.push_back(raw + b);
            }
        }
        x = ex;
        y = ey;
    }
    return faults;
}
