#include "output/NcFloatArc.h"

#include <cmath>

namespace {

// The centre offset from P of an arc of radius R from P by D (the end less P), on the
// side of the arc word, as the control computes it (the radius form).
template <class T>
void RadiusFormOffset(T Dx, T Dy, T R, bool Ccw, T& Ox, T& Oy) {
    T h = T(4) * R * R - Dx * Dx - Dy * Dy;
    h = h < 0 ? T(0) : -std::sqrt(h) / std::hypot(Dx, Dy);
    if (Ccw) h = -h;
    Ox = T(0.5) * (Dx - Dy * h);
    Oy = T(0.5) * (Dy + Dx * h);
}

}  // namespace

bool FloatsHoldArc(const TWrittenArc& A, Extended Tol) {
    const float px = float(A.Px), py = float(A.Py);
    Extended cx, cy, r;
    float fcx, fcy, fr;
    if (A.RadiusWord) {
        Extended ox, oy;
        RadiusFormOffset<Extended>(A.Ex - A.Px, A.Ey - A.Py, A.I, A.Ccw, ox, oy);
        float fox, foy;
        RadiusFormOffset<float>(float(A.Ex) - px, float(A.Ey) - py, float(A.I), A.Ccw, fox, foy);
        cx = A.Px + ox, cy = A.Py + oy, r = std::hypot(ox, oy);
        fcx = px + fox, fcy = py + foy, fr = std::hypot(fox, foy);
    } else if (A.Absolute) {
        cx = A.I, cy = A.J, r = std::hypot(A.Px - A.I, A.Py - A.J);
        fcx = float(A.I), fcy = float(A.J), fr = std::hypot(px - fcx, py - fcy);
    } else {
        cx = A.Px + A.I, cy = A.Py + A.J, r = std::hypot(A.I, A.J);
        fcx = px + float(A.I), fcy = py + float(A.J), fr = std::hypot(float(A.I), float(A.J));
    }
    return std::fabs(fcx - cx) <= Tol && std::fabs(fcy - cy) <= Tol && std::fabs(fr - r) <= Tol;
}
