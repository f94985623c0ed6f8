// Conversions between Euler angles, direction cosines and quaternions.
#include <cmath>

#include "zocmdif/foundation/zomat3x3.h"
#include "zocmdif/foundation/zomath.h"
#include "zocmdif/foundation/zotypes.h"

namespace {

/// Sines and cosines of azimuth, elevation and roll, each angle taken `share` times.
struct Trigonometry {
    Trigonometry(CZoOri angles, bool degrees, float share) {
        // Scales the constructor's own copy, to radians and by the share in one step. Matrices
        // need whole angles, quaternions half angles.
        angles *= share * (degrees ? CZoMath::degToRad(1) : 1);
        sa = std::sin(angles.az());
        ca = std::cos(angles.az());
        se = std::sin(angles.el());
        ce = std::cos(angles.el());
        sr = std::sin(angles.ro());
        cr = std::cos(angles.ro());
    }

    // Callers unpack these by position, so a new order here must be followed in both of them.
    float sa, ca, se, ce, sr, cr;
};

}  // namespace

void CZoDirCos::fromEuler(const CZoOri& angles, int degrees) {
    // The product of the turns by azimuth about z, elevation about y and roll about x, with roll
    // acting first. Azimuth 90 alone takes (1, 0, 0) to (0, 1, 0).
    const auto [sa, ca, se, ce, sr, cr] = Trigonometry(angles, degrees, 1);
    // clang-format off
    m_values = {ca * ce,  ca * se * sr - sa * cr,  ca * se * cr + sa * sr,
                sa * ce,  sa * se * sr + ca * cr,  sa * se * cr - ca * sr,
                -se,      ce * sr,                 ce * cr};
    // clang-format on
}

void CZoDirCos::toEuler(CZoOri& angles, int degrees) const {
    const auto& [xx, xy, xz, yx, yy, yz, zx, zy, zz] = m_values;
    // The size of the elevation's cosine, never negative, so the elevation comes out between -90
    // and 90 degrees.
    const float ce = std::sqrt(xx * xx + yx * yx);
    const float sa = ce == 0 ? 0 : yx / ce;
    const float ca = ce == 0 ? 1 : xx / ce;
    // The roll is read after turning the azimuth back out, which also works when ce is 0.
    angles =
        CZoOri(std::atan2(sa, ca), std::atan2(-zx, ce), std::atan2(sa * xz - ca * yz, ca * yy - sa * xy));
    if (degrees) angles *= CZoMath::radToDeg(1);
}

void CZoDirCos::fromQtrn(const CZoQtrn& q) {
    const auto [w, x, y, z] = q.v;
    // clang-format off
    m_values = {w * w + x * x - y * y - z * z,  2 * (x * y - w * z),            2 * (x * z + w * y),
                2 * (w * z + x * y),            w * w - x * x + y * y - z * z,  2 * (y * z - w * x),
                2 * (x * z - w * y),            2 * (w * x + y * z),            w * w - x * x - y * y + z * z};
    // clang-format on
}

void CZoDirCos::toQtrn(CZoQtrn& q) const {
    // Each form is the quaternion times one of its own components. A large one keeps the precision.
    const auto& [xx, xy, xz, yx, yy, yz, zx, zy, zz] = m_values;
    // The trace form is 4w times the quaternion: the identity gives {4, 0, 0, 0}, and Normalize
    // divides the factor out. A half turn about z has trace -1 and takes the zz form, {0, 0, 0,
    // 4}.
    if (const float trace = xx + yy + zz; trace > 0) {
        q = {trace + 1, zy - yz, xz - zx, yx - xy};
    } else if (zz > xx && zz > yy) {
        q = {yx - xy, xz + zx, yz + zy, zz - xx - yy + 1};
    } else if (yy > xx) {
        q = {xz - zx, xy + yx, yy - xx - zz + 1, yz + zy};
    } else {
        q = {zy - yz, xx - yy - zz + 1, xy + yx, xz + zx};
    }
    q.Normalize();
}

void CZoDirCos::toModeling() {
    const auto [xx, xy, xz, yx, yy, yz, zx, zy, zz] = m_values;
    // Rows and columns are renamed alike, and each x changes the sign, so xx, with two, keeps its
    // own.
    m_values = {yy, yz, -yx, zy, zz, -zx, -xy, -xz, xx};
}

void CZoDirCos::slerpToward(CZoDirCos other, float share) {
    Scale(1 - share);
    other.Scale(share);
    Add(other);
}

void CZoQtrn::FromEuler(int degrees, const CZoOri& angles) {
    const auto [sa, ca, se, ce, sr, cr] = Trigonometry(angles, degrees, 0.5F);
    v = {sa * se * sr + ca * ce * cr, ca * ce * sr - sa * se * cr, sa * ce * sr + ca * se * cr,
         sa * ce * cr - ca * se * sr};
}

void CZoQtrn::Normalize() {
    const float length = std::sqrt(w() * w() + x() * x() + y() * y() + z() * z());
    if (length == 0) return;
    // Opposite quaternions mean the same rotation; the sign is chosen so that w does not end up
    // negative.
    const float factor = (w() < 0 ? -1 : 1) / length;
    for (float& component : v) component *= factor;
}

// The quaternion need not have length 1, since a common scale cancels in toEuler.
void CZoOri::FromQtrn(int degrees, const CZoQtrn& q) { CZoDirCos(q).toEuler(*this, degrees); }

CZoPNO::CZoPNO(const CZoPnQt& pose) { pose.toPNO(*this, true); }

void CZoPNO::toPNQT(CZoPnQt& pose) const { pose = *this; }

void CZoPnQt::toPNO(CZoPNO& pose, int degrees) const {
    CZoOri angles;
    angles.FromQtrn(degrees, m_qtrn);
    pose = CZoPNO(m_pos, angles);
}
