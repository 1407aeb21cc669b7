/*
 * Checks matrix construction, products, inversion, decomposition and projections, partly with
 * small hand-worked numbers and partly with random input from fixed seeds. The local builders make
 * pure translations, scalings and rotations, and products of these serve as the reference for the
 * combined operations. Random placements are composed into a matrix and taken apart again, so the
 * two directions check each other. Results with rounding error go through the tolerant helpers
 * near and sameRotation, the others through the class's own equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Render/Core/Mat4.h"
#include "tests/support/MathAssertions.h"

using namespace KYVideoEngine::Core;
using kytest::near;
using kytest::sameRotation;

namespace {

Mat4 translation(const Vec3& t) {
    return Mat4().setToTranslation(t);
}
Mat4 scaling(const Vec3& s) {
    return Mat4().setToScale(s);
}
Mat4 rotation(const Quaternion& q) {
    return Mat4().setRotationFromQuaternion(q);
}

// The inputs of one composed matrix. Decomposing gives back position, scale and rotation, while
// the anchor has to be supplied again.
struct Placement {
    Vec3 anchor, position, scale;
    Quaternion rotation;
};

// Scale sizes stay between 0.25 and 4, well clear of zero, because a flattened axis would lose the
// rotation that the round trip has to recover. The draws inside one constructor call have no fixed
// order in C++, so a seed need not give the same placements on another compiler.
Placement randomPlacement(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> size(0.25f, 4);
    Placement p;
    p.anchor = Vec3(unit(rng), unit(rng), unit(rng)) * 5.0f;
    p.position = Vec3(unit(rng), unit(rng), unit(rng)) * 10.0f;
    // Only x may be negative: a mirror decomposes onto the x axis.
    p.scale = Vec3(size(rng) * (unit(rng) < 0 ? -1.0f : 1.0f), size(rng), size(rng));
    p.rotation = Quaternion(unit(rng), unit(rng), unit(rng), unit(rng)).normalize();
    return p;
}

}  // namespace

TEST(Mat4, LayoutConstructorsAndAccess) {
    // The final false says that the sixteen numbers are listed row by row. Storage runs column by
    // column, so row 0, column 3 is element 3 * 4 + 0 = 12, and element 1 is row 1, column 0,
    // which holds 4.
    const Mat4 rows(0, 1, 2, 5, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, false);
    EXPECT_EQ(rows[12], 5);  // row 0, column 3
    EXPECT_EQ(rows.at(0, 3), 5);
    EXPECT_EQ(rows[1], 4);
    // With true the same numbers are taken as columns and keep their listed order in storage. The
    // 5 is then element 3, which is row 3, column 0, so this is the transpose of rows.
    const Mat4 columns(0, 1, 2, 5, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, true);
    EXPECT_EQ(columns[3], 5);
    Mat4 transposed;
    columns.transposeInto(transposed);
    EXPECT_EQ(transposed, rows);
    EXPECT_EQ(Mat4(columns.data(), false), rows);
    // For the four-vector constructor the flag has the opposite sense: true means the vectors are
    // rows, false that they are columns.
    EXPECT_EQ(Mat4(rows.row(0), rows.row(1), rows.row(2), rows.row(3), true), rows);
    EXPECT_EQ(Mat4(rows.column(0), rows.column(1), rows.column(2), rows.column(3), false), rows);
    EXPECT_EQ(rows.row(0), Vec4(0, 1, 2, 5));
    EXPECT_EQ(Mat4().set(0, 1, 2, 5, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), rows);
    Mat4 edited(false);
    // Row 1 and column 3 share one element. The column is written last, so that element goes from
    // 4 to 9.
    edited.setRow(1, Vec4(1, 2, 3, 4)).setColumn(3, Vec4(9, 9, 9, 9));
    EXPECT_EQ(edited.row(1), Vec4(1, 2, 3, 9));
    EXPECT_EQ(Mat4(false) + Mat4() * 2.0f - Mat4(), Mat4());
    // Equality has some tolerance elsewhere in these tests, but a difference of 1e-5 on the
    // diagonal must still count as unequal.
    EXPECT_NE(Mat4(), Mat4() * 1.00001f);
}

TEST(Mat4, ProductsApplyTheRightFactorFirst) {
    const Mat4 t = translation(Vec3(1, 2, 3));
    const Mat4 s = scaling(Vec3(2, 3, 4));
    const Vec3 p(1, 1, 1);
    // Scaling gives (2, 3, 4) and moving by (1, 2, 3) gives (3, 5, 7). In the other order the
    // moved point (2, 3, 4) is scaled to (4, 9, 16).
    EXPECT_EQ((t * s).transformPoint(p), Vec3(3, 5, 7));  // scale, then move
    EXPECT_EQ((s * t) * p, Vec3(4, 9, 16));
    Mat4 out = t;
    Mat4::multiply(out, s, out);  // out may be an operand
    EXPECT_EQ(out, t * s);
    Mat4 r = t;
    r *= s;
    EXPECT_EQ(r, t * s);
    // The member operations multiply on the right, so they act on a point before what the matrix
    // already held. They change the object itself, hence the copies of t.
    EXPECT_EQ(Mat4(t).translate(1, 0, 0), t * translation(Vec3(1, 0, 0)));
    EXPECT_EQ(Mat4(t).scale(2, 3, 4), t * s);
    EXPECT_EQ(Mat4(t).rotateZ(0.5f), t * Mat4().setToRotationZ(0.5f));
    // An axis of length 7 must give the same turn as a unit axis.
    EXPECT_EQ(Mat4(t).rotate(0.5f, Vec3(0, 0, 7)), t * Mat4().setToRotationZ(0.5f));
    EXPECT_EQ(t.transformDirection(Vec3(1, 1, 1)), Vec3(1, 1, 1));
    EXPECT_EQ(t * Vec4(1, 1, 1, 0), Vec4(1, 1, 1, 0));
    EXPECT_EQ(Vec3(1, 1, 1).applyMatrix(t * s), Vec3(3, 5, 7));
    EXPECT_EQ(Vec3(3, 0, 0).transformDirection(s), Vec3(1, 0, 0));  // the Vec3 form normalises
    // A rotation on the left keeps the lengths of the columns at 2, 3 and 4, so the largest scale
    // stays 4.
    EXPECT_FLOAT_EQ((Mat4().setToRotationY(1.0f) * s).maxScaleOnAxis(), 4);
}

TEST(Mat4, RotationsAreRightHandedAndAgree) {
    EXPECT_EQ(Mat4().setToRotationZ(halfPi()) * Vec3(1, 0, 0), Vec3(0, 1, 0));
    EXPECT_EQ(Mat4().setToRotationX(halfPi()) * Vec3(0, 1, 0), Vec3(0, 0, 1));
    EXPECT_EQ(Mat4().setToRotationY(halfPi()) * Vec3(0, 0, 1), Vec3(1, 0, 0));
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 50; ++i) {
        // The axis is passed on without normalising it, so both routes have to treat its length
        // alike.
        const Vec3 axis(unit(rng), unit(rng), unit(rng));
        const float angle = unit(rng) * 3;
        Quaternion q;
        q.setFromAxisAngle(axis, angle);
        EXPECT_TRUE(near(Mat4().setToRotation(angle, axis), rotation(q), 1e-6f));
    }
}

TEST(Mat4, InvertOnlyGivesUpOnAnExactlyZeroDeterminant) {
    // Filled with other values first, so that the identity found after the failed call must have
    // been written by it.
    Mat4 dst(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, true);
    EXPECT_FALSE(Mat4::invert(Mat4(false), dst));
    EXPECT_EQ(dst, Mat4());
    // Two equal columns: singular, the determinant exactly 0.
    const Mat4 singular(1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 0, 1, true);
    EXPECT_EQ(singular.determinant(), 0);
    dst = singular;
    EXPECT_FALSE(Mat4::invert(singular, dst));
    EXPECT_EQ(dst, Mat4());
    // A tiny but non-zero determinant is inverted.
    const Mat4 tiny = scaling(Vec3(1e-4f, 1e-4f, 1e-4f));
    // The determinant is about 1e-4 cubed, or 1e-12. A cut-off at a small epsilon would reject
    // this matrix, although its inverse is simply 1e4 on the first three diagonal elements.
    EXPECT_GT(tiny.determinant(), 0);
    EXPECT_LT(tiny.determinant(), 1e-11);
    ASSERT_TRUE(Mat4::invert(tiny, dst));
    EXPECT_NEAR(dst[0], 1e4f, 0.01);

    // The matrix is upper triangular, so the determinant is the diagonal product 2 * 3 * 4 * 5 =
    // 120 and the 1 in the corner adds nothing.
    EXPECT_FLOAT_EQ(Mat4(2, 0, 0, 1, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5, false).determinant(), 120);
    EXPECT_FLOAT_EQ(scaling(Vec3(-1, 1, 1)).determinant(), -1);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 100; ++i) {
        Mat4 m(false);
        for (int k = 0; k < 16; ++k) m[k] = unit(rng);
        m = m + Mat4() * 2.0f;  // keep it well conditioned
        Mat4 inv;
        ASSERT_TRUE(Mat4::invert(m, inv));
        EXPECT_TRUE(near(m * inv, Mat4(), 1e-5f));
        Mat4 inPlace = m;
        // Source and destination are one object here, so the result is right only if no element is
        // read after it has been overwritten.
        ASSERT_TRUE(Mat4::invert(inPlace, inPlace));
        EXPECT_EQ(inPlace, inv);
    }
}

TEST(Mat4, ComposeAndDecomposeRoundTripWithAnAnchor) {
    std::mt19937 rng(1104);
    for (int i = 0; i < 500; ++i) {
        const Placement p = randomPlacement(rng);
        Mat4 m;
        m.composeWithAnchor(p.anchor, p.position, p.rotation, p.scale);
        // Read from the right: the anchor goes to the origin, then the point is scaled, rotated
        // and moved to its position.
        const Mat4 product =
            translation(p.position) * rotation(p.rotation) * scaling(p.scale) * translation(-p.anchor);
        ASSERT_TRUE(near(m, product, 1e-5f)) << i;

        Vec3 position, scale;
        Quaternion q;
        // The matrix holds position and anchor merged into one translation, so the anchor has to
        // be given to separate them.
        Mat4::decomposeWithAnchor(m, p.anchor, position, q, scale);
        EXPECT_TRUE(near(position, p.position, 1e-5f)) << i;
        EXPECT_TRUE(near(scale, p.scale, 1e-5f)) << i;
        // A quaternion and its negation are the same rotation, so comparing components could fail
        // on a correct result.
        EXPECT_TRUE(sameRotation(q, p.rotation, 1e-5f)) << i;

        Mat4 plain;
        plain.compose(p.position, p.rotation, p.scale);
        EXPECT_TRUE(near(plain, translation(p.position) * rotation(p.rotation) * scaling(p.scale), 1e-5f));
        Mat4::decompose(plain, position, q, scale);
        EXPECT_TRUE(near(position, p.position, 1e-5f)) << i;
        EXPECT_TRUE(near(scale, p.scale, 1e-5f)) << i;
        EXPECT_TRUE(sameRotation(q, p.rotation, 1e-5f)) << i;
    }
}

TEST(Mat4, DecomposeOfMirroredAndFlattenedMatrices) {
    // A mirror in y comes out as a negative x scale and a proper rotation (a half turn about z).
    Vec3 position, scale;
    Quaternion q;
    // Scaling by (-2, 3, 4) and then a half turn about z, which negates x and y, gives (2, -3, 4)
    // on the diagonal, the same as this mirror.
    const Mat4 mirrored = translation(Vec3(1, 2, 3)) * scaling(Vec3(2, -3, 4));
    Mat4::decompose(mirrored, position, q, scale);
    EXPECT_EQ(position, Vec3(1, 2, 3));
    EXPECT_TRUE(near(scale, Vec3(-2, 3, 4), 1e-6f));
    EXPECT_NEAR(q.length(), 1, 1e-6);
    EXPECT_NEAR(rotation(q).determinant(), 1, 1e-5);
    EXPECT_TRUE(sameRotation(q, Quaternion(Vec3(0, 0, 1), pi()), 1e-6f));
    EXPECT_TRUE(near(Mat4().compose(position, q, scale), mirrored, 1e-5f));

    // A zero axis reports 1e-6 on that axis.
    Mat4::decompose(scaling(Vec3(2, 0, 3)), position, q, scale);
    EXPECT_EQ(scale.y(), 1e-6f);
    EXPECT_TRUE(near(scale, Vec3(2, 1e-6f, 3), 0));
}

TEST(Mat4, ProjectionsAndViewMatrices) {
    Mat4 p;
    p.setToPerspective(halfPi(), 2, 1, 3);
    // The vertical angle is 90 degrees, so the y scale is 1 / tan(45) = 1 and the x scale is that
    // over the aspect, 0.5. Depth uses -(3 + 1) / (3 - 1) = -2 and -2 * 3 * 1 / (3 - 1) = -3.
    EXPECT_EQ(p, Mat4(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0, false));
    EXPECT_FLOAT_EQ(p.projectPoint(Vec3(0, 0, -1)).z(), -1);  // near plane
    EXPECT_FLOAT_EQ(p.projectPoint(Vec3(0, 0, -3)).z(), 1);   // far plane
    EXPECT_TRUE(near(Vec3(2, 1, -1).applyProjection(p), Vec3(1, 1, -1), 1e-6f));
    // The symmetric frustum is the same perspective.
    const float n = 1.5f, f = 200, t = n * std::tan(0.4f);
    EXPECT_TRUE(near(Mat4().setToFrustum(-t * 1.5f, t * 1.5f, -t, t, n, f),
                     Mat4().setToPerspective(0.8f, 1.5f, n, f), 1e-5f));

    // The drawing call for a w x h target centred on the origin: the third argument is the top.
    const float w = 640, h = 360;
    Mat4 o;
    o.setToOrtho(-w / 2, w / 2, h / 2, -h / 2, -1, 100);
    // With near -1 and far 100, a depth of 0 maps to -(100 - 1) / (100 + 1) = -99 / 101.
    EXPECT_TRUE(near(o * Vec3(w / 2, h / 2, 0), Vec3(1, 1, -99.0f / 101), 1e-6f));
    EXPECT_TRUE(near(o * Vec3(-w / 2, -h / 2, -100), Vec3(-1, -1, 1), 1e-6f));

    // Starts from a translation to show that setToLookAt leaves the fourth column alone.
    Mat4 view = translation(Vec3(1, 2, 3));
    view.setToLookAt(Vec3(0, 0, 5), Vec3(0, 0, 0), Vec3(0, 1, 0));
    EXPECT_EQ(view, translation(Vec3(1, 2, 3)));  // the upper 3x3 only
    view.setToLookAt(5, 0, 0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(view.transformDirection(Vec3(0, 0, 1)), Vec3(1, 0, 0));  // the view axis points at the eye
    EXPECT_EQ(view.transformDirection(Vec3(0, 1, 0)), Vec3(0, 1, 0));

    const Mat4 toCenter = Mat4::topLeftToCenter(w, h);
    // The top left corner becomes (-320, 180). The y axis is flipped because it points down in the
    // source, and z changes sign as well.
    EXPECT_EQ(toCenter * Vec3(0, 0, 0), Vec3(-w / 2, h / 2, 0));
    EXPECT_EQ(toCenter * Vec3(w, h, 1), Vec3(w / 2, -h / 2, -1));
}

TEST(Mat4, AffineConversions) {
    const Affine a(1, 2, 3, 4, 5, 6);
    const Mat4 m = Mat4().setFromAffine(a);
    // The six values are the images of the x and y axes and then the offset: x = 1 + 3 + 5 = 9 and
    // y = 2 + 4 + 6 = 12.
    EXPECT_EQ(m * Vec3(1, 1, 0), Vec3(9, 12, 0));
    EXPECT_EQ(m.toAffine(), a);
    EXPECT_EQ(m[10], 1);
    EXPECT_EQ(m[15], 1);
}
