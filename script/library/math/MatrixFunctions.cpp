/*
 * Adds the matrix functions to Math as static natives: determinant, inverse, transpose, products,
 * and the transformation of points and directions. Operands and results are packed row-major bytes
 * in the call frame. Determinant and Invert get their size from a template argument, while the
 * other natives read a shape record that the binder attached to the running Function. Binding
 * therefore has two halves that must agree: the signature picked from the type table and the
 * record the native uses to walk the bytes. The type table and the vector families of Core must be
 * filled before binding, and the multiply-accumulate table before a Multiply runs.
 */
#include "script/library/math/MatrixFunctions.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "script/library/core/UserData.hpp"
#include "script/library/math/FrameAccess.hpp"
#include "script/library/math/MatrixTypes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"

namespace Mivra {

using Vorn::String;

namespace {

template <uint32_t N>
struct SquareMatrix {
    // Indexed [row][column]. The array is the sole member, so its bytes have the same layout as a
    // matrix value in a frame and can be copied in one go.
    float m[N][N];
};

template <uint32_t N>
SquareMatrix<N> ReadSquare(const unsigned char* bytes) {
    SquareMatrix<N> matrix;
    // Copying the bytes avoids assuming that the frame memory is aligned for, or typed as, a float
    // array.
    std::memcpy(matrix.m, bytes, sizeof(matrix.m));
    return matrix;
}

float Determinant(const SquareMatrix<2>& matrix) {
    const auto& m = matrix.m;
    return m[1][1] * m[0][0] - m[1][0] * m[0][1];
}

// The rule of Sarrus.
float Determinant(const SquareMatrix<3>& matrix) {
    const auto& m = matrix.m;
    return (m[1][1] * m[0][0] * m[2][2] + m[2][1] * m[1][0] * m[0][2] + m[1][2] * m[0][1] * m[2][0]) -
           (m[1][1] * m[0][2] * m[2][0] + m[1][0] * m[0][1] * m[2][2] + m[2][1] * m[0][0] * m[1][2]);
}

// The permutation formula: one signed product per permutation of the columns, taken row by row.
float Determinant(const SquareMatrix<4>& matrix) {
    // The columns must start in ascending order: next_permutation then visits all 24 arrangements
    // and returns false after the last one.
    std::array<uint32_t, 4> columns = {0, 1, 2, 3};
    float sum = 0.0f;
    do {
        // The parity of the inversions gives the sign. {1, 0, 2, 3} has one inversion and is
        // subtracted; {1, 2, 0, 3} has two and is added.
        uint32_t inversions = 0;
        for (uint32_t i = 0; i < 4; ++i)
            for (uint32_t j = i + 1; j < 4; ++j) inversions += columns[i] > columns[j] ? 1 : 0;
        float product =
            matrix.m[0][columns[0]] * matrix.m[1][columns[1]] * matrix.m[2][columns[2]] * matrix.m[3][columns[3]];
        sum = inversions % 2 == 0 ? sum + product : sum - product;
    } while (std::next_permutation(columns.begin(), columns.end()));
    return sum;
}

// Swaps the diagonal, negates the other two elements and scales by the reciprocal determinant.
// {{1, 2}, {3, 4}} has determinant -2, so d is -0.5 and the result is {{-2, 1}, {1.5, -0.5}}.
SquareMatrix<2> Inverse(const SquareMatrix<2>& matrix) {
    const auto& m = matrix.m;
    float d = 1.0f / (m[1][1] * m[0][0] - m[1][0] * m[0][1]);
    return {{{m[1][1] * d, -m[0][1] * d}, {-m[1][0] * d, m[0][0] * d}}};
}

// The adjugate divided by the determinant.
SquareMatrix<3> Inverse(const SquareMatrix<3>& matrix) {
    const auto& m = matrix.m;
    float d = 1.0f / Determinant(matrix);
    // The transposition is already written into the elements: row 0, column 1 holds the negated
    // minor left by removing row 1 and column 0 of the input.
    return {{{(m[2][2] * m[1][1] - m[2][1] * m[1][2]) * d, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * d,
              (m[1][2] * m[0][1] - m[1][1] * m[0][2]) * d},
             {(m[2][0] * m[1][2] - m[1][0] * m[2][2]) * d, (m[2][2] * m[0][0] - m[2][0] * m[0][2]) * d,
              (m[1][0] * m[0][2] - m[1][2] * m[0][0]) * d},
             {(m[2][1] * m[1][0] - m[2][0] * m[1][1]) * d, (m[2][0] * m[0][1] - m[2][1] * m[0][0]) * d,
              (m[1][1] * m[0][0] - m[1][0] * m[0][1]) * d}}};
}

// Each element the cofactor of the transposed position, a 3 x 3 determinant, times the
// reciprocal of the determinant.
SquareMatrix<4> Inverse(const SquareMatrix<4>& matrix) {
    float d = 1.0f / Determinant(matrix);
    SquareMatrix<4> inverse;
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t column = 0; column < 4; ++column) {
            SquareMatrix<3> minor;
            for (uint32_t r = 0, minorRow = 0; r < 4; ++r) {
                // Skipping source row `column` and source column `row`, not the other way round,
                // is what transposes the cofactors. For the result element (0, 1) the minor lacks
                // row 1 and column 0. The continue also bypasses the increment of minorRow, so the
                // kept rows stay packed.
                if (r == column) continue;
                for (uint32_t c = 0, minorColumn = 0; c < 4; ++c)
                    if (c != row) minor.m[minorRow][minorColumn++] = matrix.m[r][c];
                ++minorRow;
            }
            float cofactor = Determinant(minor);
            // The checkerboard sign depends on row + column alone, so it is the same for a
            // position and its transpose.
            inverse.m[row][column] = ((row + column) % 2 == 0 ? cofactor : -cofactor) * d;
        }
    return inverse;
}

template <uint32_t N>
void DeterminantNative(Call& call, ExceptionReport&) {
    WriteComponent(ResultBytes(call), 0, Determinant(ReadSquare<N>(ArgumentBytes(call, 0))));
}

template <uint32_t N>
void InvertNative(Call& call, ExceptionReport&) {
    // Argument and inverse both live in locals, so nothing is written to the result before the
    // whole input has been read.
    SquareMatrix<N> inverse = Inverse(ReadSquare<N>(ArgumentBytes(call, 0)));
    std::memcpy(ResultBytes(call), inverse.m, sizeof(inverse.m));
}

// The function's shape is that of its argument.
void TransposeNative(Call& call, ExceptionReport&) {
    auto shape = ReadUserData<MatrixShape>(*call.GetFunction()->ComplexUserData);
    uint32_t size = ElementSize(shape.Kind);
    const unsigned char* matrix = ArgumentBytes(call, 0);
    unsigned char* result = ResultBytes(call);
    // Element (y, x) moves to place x * Rows + y, as the result has Rows columns. In a matrix of 2
    // rows and 3 columns, element (0, 2) goes from place 2 to place 4. Elements are written while
    // others are still to be read, so the result must not overlap the argument.
    for (uint32_t y = 0; y < shape.Rows; ++y)
        for (uint32_t x = 0; x < shape.Columns; ++x)
            std::memcpy(result + (x * shape.Rows + y) * size, matrix + (y * shape.Columns + x) * size, size);
}

// Works for functions bound through Product, which attaches this record. Transpose carries a
// MatrixShape instead, and Determinant and Invert get no record here.
MatrixProductShape ProductShapeOf(Call& call) {
    return ReadUserData<MatrixProductShape>(*call.GetFunction()->ComplexUserData);
}

// Every result element accumulated from zero with the kind's multiply-accumulate, left element
// (i, k) by right element (k, j) for k in order.
void MultiplyNative(Call& call, ExceptionReport&) {
    MatrixProductShape shape = ProductShapeOf(call);
    Core::MultiplyAccumulate accumulate = Core::GetInstance().MatrixElementOps[static_cast<uint32_t>(shape.Kind)];
    uint32_t size = ElementSize(shape.Kind);
    const unsigned char* left = ArgumentBytes(call, 0);
    const unsigned char* right = ArgumentBytes(call, 1);
    unsigned char* result = ResultBytes(call);
    for (uint32_t i = 0; i < shape.LeftRows; ++i)
        for (uint32_t j = 0; j < shape.RightColumns; ++j) {
            unsigned char* element = result + (i * shape.RightColumns + j) * size;
            // Must come before the loop, because the accumulate operation reads the element it
            // adds to. All-zero bytes are the number zero for Real and Integer alike.
            std::memset(element, 0, size);
            // RightRows equals LeftColumns by the way BindProducts builds the record. For 2 x 3 by
            // 3 x 2, element (1, 0) pairs left places 3, 4, 5 with right places 0, 2, 4. A vector
            // operand has RightColumns 1, so its place is simply k.
            for (uint32_t k = 0; k < shape.RightRows; ++k)
                accumulate(element, left + (i * shape.LeftColumns + k) * size,
                           right + (k * shape.RightColumns + j) * size);
        }
}

// The point with an implicit last coordinate 1, divided by the last coordinate of the product.
void MultiplyPointNative(Call& call, ExceptionReport&) {
    uint32_t n = ProductShapeOf(call).LeftRows;
    const unsigned char* matrix = ArgumentBytes(call, 0);
    const unsigned char* point = ArgumentBytes(call, 1);
    // One slot per matrix row. The rows are kept here because the divisor, the last of them, is
    // known only after the loop.
    float w[4];
    for (uint32_t i = 0; i < n; ++i) {
        float sum = 0.0f;
        for (uint32_t k = 0; k + 1 < n; ++k)
            sum = ReadComponent<float>(matrix, i * n + k) * ReadComponent<float>(point, k) + sum;
        // The last column is multiplied by the implicit 1, which makes it the translation.
        w[i] = sum + ReadComponent<float>(matrix, i * n + n - 1);
    }
    unsigned char* result = ResultBytes(call);
    // With {{1, 0, 5}, {0, 1, 7}, {0, 0, 1}} the point (2, 3) gives w = 7, 10, 1 and so (7, 10). A
    // zero divisor yields infinities or NaN, not an exception.
    for (uint32_t i = 0; i + 1 < n; ++i) WriteComponent(result, i, w[i] / w[n - 1]);
}

// The direction with an implicit last coordinate 0: the last row and column do not count.
void MultiplyNormalNative(Call& call, ExceptionReport&) {
    uint32_t n = ProductShapeOf(call).LeftRows;
    const unsigned char* matrix = ArgumentBytes(call, 0);
    const unsigned char* direction = ArgumentBytes(call, 1);
    unsigned char* result = ResultBytes(call);
    // The translation matrix that moves the point (2, 3) to (7, 10) leaves the direction (2, 3) as
    // it is. The matrix itself is applied, not its inverse transpose, and the result is not
    // normalized.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        float sum = 0.0f;
        for (uint32_t k = 0; k + 1 < n; ++k)
            sum = ReadComponent<float>(matrix, i * n + k) * ReadComponent<float>(direction, k) + sum;
        WriteComponent(result, i, sum);
    }
}

// Indexed by n - MinMatrixDimension, here and in InvertNatives, so the entries must begin at the
// smallest dimension and reach the largest without a gap.
constexpr Function::NativeCallback DeterminantNatives[] = {DeterminantNative<2>, DeterminantNative<3>,
                                                           DeterminantNative<4>};
constexpr Function::NativeCallback InvertNatives[] = {InvertNative<2>, InvertNative<3>, InvertNative<4>};

// Holds references to its three collaborators and owns none of them, so it must not outlive the
// call that builds it.
class MatrixFunctionBinder {
public:
    MatrixFunctionBinder(LibraryBuilder& builder, const Core& core, const MatrixTypeTable& types)
        : builder(builder), core(core), types(types) {}

    void BindAll() {
        constexpr uint32_t first = MinMatrixDimension;
        for (uint32_t n = first; n <= MaxMatrixDimension; ++n)
            Unary("Determinant", DeterminantNatives[n - first], Square(n), core.RealType);
        for (uint32_t n = first; n <= MaxMatrixDimension; ++n)
            Unary("Invert", InvertNatives[n - first], Square(n), Square(n));
        for (ElementKind kind : {ElementKind::Real, ElementKind::Integer, ElementKind::Boolean})
            for (uint32_t rows = first; rows <= MaxMatrixDimension; ++rows)
                for (uint32_t columns = first; columns <= MaxMatrixDimension; ++columns) {
                    Function* transpose = Unary("Transpose", TransposeNative, types.Get(kind, rows, columns),
                                                types.Get(kind, columns, rows));
                    // The record describes the argument, columns first, although the result type
                    // has the two dimensions swapped. TransposeNative derives the result layout
                    // from it.
                    AttachUserData(transpose->MakeComplexUserData(), MatrixShape{columns, rows, kind});
                }
        // Boolean matrices are transposed but get no products.
        for (ElementKind kind : {ElementKind::Real, ElementKind::Integer}) BindProducts(kind);
        for (uint32_t n = first; n <= MaxMatrixDimension; ++n) {
            // A family is indexed by component count minus one, and a point has one component
            // fewer than the matrix has rows, hence n - 2.
            Type* point = core.RealFamily[n - 2];
            // RightRows is n - 1 because the last coordinate is implied and not stored. Both
            // natives read just LeftRows.
            MatrixProductShape shape{n, n, 1, n - 1, ElementKind::Real};
            Product("MultiplyPoint", MultiplyPointNative, Square(n), point, point, shape);
            Product("MultiplyNormal", MultiplyNormalNative, Square(n), point, point, shape);
        }
    }

private:
    BoundType* Square(uint32_t n) const { return types.Get(ElementKind::Real, n, n); }

    // Returns the function so that the caller can attach a shape when the native needs one.
    Function* Unary(const char* name, Function::NativeCallback native, Type* argument, Type* result) {
        return builder.AddBoundFunction(core.MathType, String(name), native, OneParameter(argument), result,
                                        LibraryBuilder::StaticOption, NativeVirtualInfo{});
    }

    // The parameter order fixes the frame order: `by` is argument 0, the left operand, and `the`
    // is argument 1.
    void Product(const char* name, Function::NativeCallback native, Type* by, Type* the, Type* result,
                 const MatrixProductShape& shape) {
        static const String byName("by");
        static const String theName("the");
        Function* function =
            builder.AddBoundFunction(core.MathType, String(name), native, TwoParameters(by, byName, the, theName),
                                     result, LibraryBuilder::StaticOption, NativeVirtualInfo{});
        AttachUserData(function->MakeComplexUserData(), shape);
    }

    // A x B by B x C for every C, then A x B by a vector of B components.
    void BindProducts(ElementKind kind) {
        const Core::Family& vectors = *core.FamilyTables[static_cast<uint32_t>(kind)];
        for (uint32_t a = MinMatrixDimension; a <= MaxMatrixDimension; ++a)
            for (uint32_t b = MinMatrixDimension; b <= MaxMatrixDimension; ++b) {
                BoundType* left = types.Get(kind, a, b);
                for (uint32_t c = MinMatrixDimension; c <= MaxMatrixDimension; ++c)
                    Product("Multiply", MultiplyNative, left, types.Get(kind, b, c), types.Get(kind, a, c),
                            {b, a, c, b, kind});
                // The vector counts as a single column of b elements, so the same native serves it
                // and yields a vector of a components.
                Product("Multiply", MultiplyNative, left, vectors[b - 1], vectors[a - 1], {b, a, 1, b, kind});
            }
    }

    LibraryBuilder& builder;
    const Core& core;
    const MatrixTypeTable& types;
};

}  // namespace

void BindMatrixFunctions(LibraryBuilder& builder, const Core& core, const MatrixTypeTable& types) {
    MatrixFunctionBinder(builder, core, types).BindAll();
}

}  // namespace Mivra
