// Column-major 4x4 matrix for transforms and projections.
#pragma once

#include "engine/core/math/Quat.h"

namespace engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< m[col * 4 + row]

    static Mat4 identity() { return {}; }
    static Mat4 translation(const Vec3& t);
    static Mat4 scale(const Vec3& s);
    static Mat4 rotation(const Quat& q);
    static Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);
    /// Perspective projection for a left-handed view (camera looks along +Z) into GL clip
    /// space; fovY in degrees.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ,
                             float farZ);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(const Vec4& v) const;
    Vec3 transformPoint(const Vec3& p) const;      ///< w = 1, with perspective divide
    Vec3 transformDirection(const Vec3& d) const;  ///< w = 0
    Mat4 inverse() const;                          ///< general inverse; identity when singular
    Mat4 transposed() const;
};

}  // namespace engine
