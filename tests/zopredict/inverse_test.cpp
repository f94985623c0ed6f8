#include <gmock/gmock.h>

#include "zopredict/zoinverse.h"

namespace zo::predict {
namespace {

// The filter's own matrices have their pivots on the diagonal, so only this one makes rows change places.
TEST(Inverse, PivotsOffTheDiagonal) {
    const Matrix<4, 4> a{{0, 2, 0, 1,  //
                          1, 0, 5, 0,  //
                          0, 1, 0, 3,  //
                          4, 0, 1, 0}};
    EXPECT_THAT((a * Inverse(a)).cells,
                testing::Pointwise(testing::FloatNear(1e-6f), Matrix<4, 4>::Identity().cells));
    EXPECT_FLOAT_EQ(Determinant(a), -95);
}

TEST(Inverse, StopsAtAZeroPivot) {
    Matrix<4, 4> singular, partlyInverted;
    singular(1, 1) = 4;
    partlyInverted(1, 1) = 0.25f;
    EXPECT_EQ(Inverse(singular).cells, partlyInverted.cells);
}

}  // namespace
}  // namespace zo::predict
