/*
 * Checks the matrix code through identities that do not depend on how it computes: a composed
 * transform equals the product of its parts, a matrix times its inverse is the identity, and
 * projections send known view points to known clip points. Two comparison helpers work component
 * by component. Passing them a tolerance of 0 demands exact equality, which the tests for refused
 * input use to show that the identity itself came back.
 */
#include "engine/core/math/Mat4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kMatTol = 1e-4f;

void expectMatNear(const Vec3& actual, const Vec3& expected, float tol = kMatTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

void expectMatNear(const Mat4& actual, const Mat4& expected, float tol = kMatTol) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(actual.at(row, col), expected.at(row, col), tol)
                << "row " << row << " col " << col;
}

TEST(Mat4Test, StorageIsColumnMajor) {
    Mat4 t = Mat4::translation({1, 2, 3});
    // Translation is column 3, so its entries start at index 3 * 4 + 0 = 12.
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t.at(0, 3), 1);
    Mat4 tt = t.transposed();
    EXPECT_EQ(tt.at(3, 0), 1);
    EXPECT_EQ(tt.at(0, 3), 0);
}

TEST(Mat4Test, TrsScalesThenRotatesThenTranslates) {
    Vec3 t{1, -2, 3}, s{2, 3, 4};
    Quat r = Quat::euler(30, 60, 90);
    Mat4 m = Mat4::trs(t, r, s);
    // The product is the slow reference for the shortcut in trs: the rightmost factor, the scale,
    // acts first.
    expectMatNear(m, Mat4::translation(t) * Mat4::rotation(r) * Mat4::scale(s));
    Vec3 p{0.5f, -1, 2};
    expectMatNear(m.transformPoint(p), t + r * Vec3::scale(s, p));
    // The same expression as for the point but without t, since directions ignore translation.
    expectMatNear(m.transformDirection(p), r * Vec3::scale(s, p));
    // The rotation matrix turns the axes the way the quaternion does.
    expectMatNear(
        Mat4::rotation(Quat::angleAxis(90, Vec3::up())).transformDirection(Vec3::forward()),
        Vec3::right());
}

TEST(Mat4Test, InverseUndoesTheMatrix) {
    struct Case {
        Mat4 m;
        float tol;  // float products lose about 1e-7 times the matrix's condition number
    };
    const Case cases[] = {
        {Mat4::identity(), 0},
        {Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {1, 2, 0.5f}), 1e-5f},
        {Mat4::trs({-100, 5, 0}, Quat::euler(-80, 200, 5), {0.01f, 100, 3}), 2e-3f},
        {Mat4::perspective(60, 16.0f / 9, 0.1f, 500), 1e-4f},
        {Mat4::orthographic(-4, 4, -3, 3, 0.5f, 50), 1e-5f},
    };
    // Both orders are checked, because rounding affects a left and a right inverse differently.
    for (const Case& c : cases) {
        expectMatNear(c.m * c.m.inverse(), Mat4::identity(), c.tol);
        expectMatNear(c.m.inverse() * c.m, Mat4::identity(), c.tol);
    }
}

TEST(Mat4Test, SingularInverseIsIdentity) {
    Mat4 flat = Mat4::scale({1, 0, 1});
    // Index 5 is the diagonal entry at row 1, column 1, which was 0 in the input, so a 1 shows
    // that the input was not simply handed back.
    EXPECT_EQ(flat.inverse().m[5], 1);
    expectMatNear(flat.inverse(), Mat4::identity(), 0);
    Mat4 repeated = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {1, 1, 1});
    // Two equal columns make the matrix singular although no column is zero, so this reaches the
    // determinant test with a nonzero bound.
    for (int row = 0; row < 4; ++row)
        repeated.at(row, 1) = repeated.at(row, 0);
    expectMatNear(repeated.inverse(), Mat4::identity(), 0);
}

TEST(Mat4Test, PerspectiveMapsNearAndFarToClipDepth) {
    const float nearZ = 0.3f, farZ = 1000;
    Mat4 p = Mat4::perspective(60, 2, nearZ, farZ);
    EXPECT_NEAR(p.transformPoint({0, 0, nearZ}).z, -1, kMatTol);
    EXPECT_NEAR(p.transformPoint({0, 0, farZ}).z, 1, kMatTol);
    // A point on the top edge of the view maps to y = 1, one on the right edge to x = 1.
    float halfHeight = 10 * std::tan(30 * 3.14159265f / 180);
    EXPECT_NEAR(p.transformPoint({0, halfHeight, 10}).y, 1, kMatTol);
    EXPECT_NEAR(p.transformPoint({2 * halfHeight, 0, 10}).x, 1, kMatTol);
    // Points behind the camera get a negative w.
    EXPECT_LT((p * Vec4{0, 0, -1, 1}).w, 0);
}

TEST(Mat4Test, OrthographicMapsTheBoxToTheClipCube) {
    Mat4 o = Mat4::orthographic(-4, 4, -3, 3, 0.5f, 50);
    // Opposite corners are enough: the mapping is a separate scale and offset per axis, which two
    // points determine.
    expectMatNear(o.transformPoint({-4, -3, 0.5f}), {-1, -1, -1});
    expectMatNear(o.transformPoint({4, 3, 50}), {1, 1, 1});
}

TEST(Mat4Test, BadProjectionsGiveIdentity) {
    // One case per refused condition, among them an angle of 180, above the widest accepted, and
    // near equal to far.
    const Mat4 cases[] = {
        Mat4::perspective(0, 1, 0.1f, 10),    Mat4::perspective(180, 1, 0.1f, 10),
        Mat4::perspective(60, 0, 0.1f, 10),   Mat4::perspective(60, 1, 0, 10),
        Mat4::perspective(60, 1, 10, 10),     Mat4::perspective(std::nanf(""), 1, 0.1f, 10),
        Mat4::orthographic(1, 1, 0, 1, 0, 1),
    };
    for (const Mat4& m : cases)
        expectMatNear(m, Mat4::identity(), 0);
}

}  // namespace
}  // namespace engine
