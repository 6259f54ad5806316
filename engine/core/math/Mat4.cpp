/*
 * Builds transform and projection matrices and does the arithmetic on them. The builders start
 * from the identity that a default Mat4 holds and write just the entries they need, so an unwanted
 * identity entry has to be cleared explicitly. Vectors are columns multiplied on the right, so in
 * a * b the matrix b acts first. Rejected projection input and a near-singular inverse both yield
 * the identity rather than an error, which callers cannot tell from a genuine identity result.
 */
#include "engine/core/math/Mat4.h"

#include <cmath>
#include <initializer_list>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kMinFovDegrees = 1e-3f;   ///< narrower fields of view are refused
constexpr float kMaxFovDegrees = 179.9f;  ///< wider fields of view are refused
/// |det| below this fraction of the product of the column lengths counts as singular.
constexpr double kSingularRatio = 1e-10;

bool allFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::scale(const Vec3& s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::rotation(const Quat& rotation) {
    // The formulas below hold for unit quaternions only; another length would mix scale into the
    // rotation.
    Quat q = rotation.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
    // T * R * S without the two full products: scale R's columns, then set the translation.
    Mat4 m = rotation(r);
    // Multiplying by a scale on the right multiplies columns: s.x = 2 doubles column 0, the image
    // of the x axis. The bottom row is left out because it stays 0, 0, 0, 1.
    for (int row = 0; row < 3; ++row) {
        m.at(row, 0) *= s.x;
        m.at(row, 1) *= s.y;
        m.at(row, 2) *= s.z;
    }
    m.at(0, 3) = t.x;
    m.at(1, 3) = t.y;
    m.at(2, 3) = t.z;
    return m;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // The finiteness test is needed because NaN makes the range comparisons false and would slip
    // through them.
    if (!allFinite({fovYDegrees, aspect, nearZ, farZ}) || fovYDegrees < kMinFovDegrees ||
        fovYDegrees > kMaxFovDegrees || aspect <= 0 || nearZ <= 0 || farZ <= nearZ)
        return identity();
    // Dividing by 360 rather than 180 converts to radians and halves the angle at once: 60 degrees
    // gives 1 / tan(30 degrees), about 1.732.
    auto f = static_cast<float>(1.0 / std::tan(fovYDegrees * kPi / 360.0));
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // View z = near maps to clip z / w = -1 and z = far to +1; w = +z (camera looks along +Z).
    r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    // With near 1 and far 3 the two depth entries are 2 and -3, so z = 1 gives (2 - 3) / 1 = -1
    // and z = 3 gives (6 - 3) / 3 = 1.
    r.at(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
    r.at(3, 2) = 1;
    // Clears the identity's 1, so that w is exactly the view z.
    r.at(3, 3) = 0;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    // Only empty ranges are refused. Reversed bounds, such as left > right, are accepted and
    // mirror that axis.
    if (!allFinite({left, right, bottom, top, nearZ, farZ}) || left == right || bottom == top ||
        nearZ == farZ)
        return identity();
    Mat4 r;
    r.at(0, 0) = 2 / (right - left);
    r.at(1, 1) = 2 / (top - bottom);
    r.at(2, 2) = 2 / (farZ - nearZ);
    // The offset moves the middle of the box to 0: for left 0 and right 4 the scale is 0.5 and the
    // offset -1, so x = 0 maps to -1 and x = 4 to 1.
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    auto row = [&](int i) {
        return at(i, 0) * v.x + at(i, 1) * v.y + at(i, 2) * v.z + at(i, 3) * v.w;
    };
    return {row(0), row(1), row(2), row(3)};
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // Affine matrices give w = 1 and need no division. A point with w = 0 has no finite image, so
    // its undivided coordinates are returned.
    if (r.w == 0 || r.w == 1) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vec3 Mat4::transformDirection(const Vec3& d) const {
    // With w = 0 the translation column drops out. Scale still applies, so a unit direction may
    // come back with another length.
    Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion in double: 2x2 minors of the top two and bottom two rows.
    auto e = [&](int row, int col) { return static_cast<double>(at(row, col)); };
    double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    // Laplace expansion over row pairs: each s minor of rows 0 and 1 is multiplied by the c minor
    // of rows 2 and 3 that uses the other two columns. The same twelve minors are used again for
    // the cofactors below.
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    // Hadamard's bound: |det| <= product of the column lengths, so the ratio measures how
    // close to singular the matrix is independently of its scale.
    double bound = 1;
    for (int col = 0; col < 4; ++col)
        bound *= std::sqrt(e(0, col) * e(0, col) + e(1, col) * e(1, col) + e(2, col) * e(2, col) +
                           e(3, col) * e(3, col));
    // The comparison is negated so that a NaN bound is refused too. It is strict because a zero
    // column makes both sides 0. A uniform scale of 0.001 passes: det and bound are both about
    // 1e-9, a ratio of 1.
    if (!std::isfinite(det) || !(std::fabs(det) > kSingularRatio * bound)) return identity();

    double inv = 1.0 / det;
    double r[4][4];  // r[row][col]
    // These are the entries of the adjugate, the transposed cofactor matrix, divided by det; the
    // alternating signs and the swapped indices belong to that transposition.
    r[0][0] = (e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3) * inv;
    r[0][1] = (-e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3) * inv;
    r[0][2] = (e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3) * inv;
    r[0][3] = (-e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3) * inv;
    r[1][0] = (-e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1) * inv;
    r[1][1] = (e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1) * inv;
    r[1][2] = (-e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1) * inv;
    r[1][3] = (e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1) * inv;
    r[2][0] = (e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0) * inv;
    r[2][1] = (-e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0) * inv;
    r[2][2] = (e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0) * inv;
    r[2][3] = (-e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0) * inv;
    r[3][0] = (-e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0) * inv;
    r[3][1] = (e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0) * inv;
    r[3][2] = (-e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0) * inv;
    r[3][3] = (e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0) * inv;

    Mat4 out;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out.at(row, col) = static_cast<float>(r[row][col]);
    return out;
}

Mat4 Mat4::transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.at(row, col) = at(col, row);
    return r;
}

}  // namespace engine
