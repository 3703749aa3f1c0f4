/*
 * Checks through the loader how vertex arrays and matrices are read in both byte orders. A vertex
 * takes 16 bytes in the payload and 24 in memory, where its integer positions have become floats.
 * The vertex count is compared with the bytes present before reading starts, so a count that is
 * too high gives a log line and a null resource. A matrix is sixteen floats read in turn, and one
 * failing read fails the load.
 */
#include "LoaderFixture.h"
#include "yarro/resource/type/Matrix.h"
#include "yarro/resource/type/Vertex.h"

namespace binary_vertex_matrix_test {

namespace {

using qztest::GraphicsHeader;
using qztest::PayloadVertex;
using Yarro::Matrix;
using Yarro::Vertex;

class BinaryVertexTest : public qztest::GraphicsLoaderTest {};
class BinaryMatrixTest : public qztest::GraphicsLoaderTest {};

TEST_F(BinaryVertexTest, FieldsAreReadInOrderInEitherByteOrder) {
    // The varied values of the first vertex expose fields read out of order. The second holds the
    // 16-bit limits, and its 0xFFFF shows that flag is unsigned while the coordinates are signed.
    const std::vector<PayloadVertex> vertices = {
        { -1, 2, -300, 0x1234, -32, 64, 255, 1, 2, 128 },
        { 32767, -32768, 0, 0xFFFF, 32767, -32768, 0, 0, 0, 0 },
    };
    for (const bool bigEndian : { false, true }) {
        const auto vertex = Load<Vertex>(GraphicsHeader(qztest::kVertexType, 0, bigEndian) +
                                         qztest::VertexPayload(vertices, bigEndian));
        ASSERT_NE(vertex, nullptr) << log.Text();
        ASSERT_EQ(vertex->Vertices.size(), 2u);
        // Two vertices of 24 bytes: 12 for the float positions, 2 for flag, 4 for texCoord, 4 for
        // colour and 2 of padding that keeps the floats aligned.
        EXPECT_EQ(vertex->GetPointerSize(), 48u);
        EXPECT_EQ(vertex->GetPointer(), vertex->Vertices.data());
        const Vtx& v = vertex->Vertices[0];
        EXPECT_EQ(v.pos[0], -1.0f);
        EXPECT_EQ(v.pos[1], 2.0f);
        EXPECT_EQ(v.pos[2], -300.0f);
        EXPECT_EQ(v.flag, 0x1234);
        EXPECT_EQ(v.texCoord[0], -32);
        EXPECT_EQ(v.texCoord[1], 64);
        EXPECT_EQ(v.colour[0], 255);
        EXPECT_EQ(v.colour[1], 1);
        EXPECT_EQ(v.colour[2], 2);
        EXPECT_EQ(v.colour[3], 128);
        const Vtx& w = vertex->Vertices[1];
        EXPECT_EQ(w.pos[0], 32767.0f);
        EXPECT_EQ(w.pos[1], -32768.0f);
        EXPECT_EQ(w.flag, 0xFFFF);
        EXPECT_EQ(w.texCoord[1], -32768);
    }
}

TEST_F(BinaryVertexTest, ACountOfZeroGivesAnEmptyArray) {
    const auto vertex = Load<Vertex>(qztest::VertexEntry({}));
    ASSERT_NE(vertex, nullptr);
    EXPECT_TRUE(vertex->Vertices.empty());
    EXPECT_EQ(vertex->GetPointerSize(), 0u);
    EXPECT_EQ(vertex->GetPointer(), nullptr);
}

TEST_F(BinaryVertexTest, ACountBeyondThePayloadIsRefusedBeforeAnythingIsRead) {
    const std::vector<PayloadVertex> one = { { 1, 2, 3, 0, 0, 0, 0, 0, 0, 0 } };
    // Two is one more than the payload holds. 0xFFFFFFFF vertices of 24 bytes would need about 96
    // GiB, so the check has to come before the array is sized.
    for (const int64_t count : { int64_t { 2 }, int64_t { 0xFFFFFFFF } }) {
        log.Clear();
        const auto entry = GraphicsHeader(qztest::kVertexType, 0) + qztest::VertexPayload(one, false, count);
        EXPECT_EQ(Load<Vertex>(entry, "gfx/short_vtx"), nullptr);
        EXPECT_TRUE(log.Has(spdlog::level::err, "Vertex resource gfx/short_vtx claims " + std::to_string(count) +
                                                    " vertices but holds 16 payload bytes"))
            << log.Text();
    }
}

TEST_F(BinaryVertexTest, APartialLastVertexIsRefused) {
    const std::vector<PayloadVertex> one = { { 1, 2, 3, 0, 0, 0, 0, 0, 0, 0 } };
    std::string entry = qztest::VertexEntry(one);
    // The count still says one, but only 15 of the vertex's 16 bytes are left.
    entry.pop_back();
    EXPECT_EQ(Load<Vertex>(entry), nullptr);
}

TEST_F(BinaryMatrixTest, ElementsAreReadRowByRowInEitherByteOrder) {
    float elements[16];
    for (int i = 0; i < 16; i++) {
        // The values run from -4.0 to 18.5 in steps of 1.5, all different and all exact in a
        // float, so plain equality works below.
        elements[i] = static_cast<float>(i) * 1.5f - 4.0f;
    }
    for (const bool bigEndian : { false, true }) {
        const auto matrix =
            Load<Matrix>(GraphicsHeader(qztest::kMatrixType, 0, bigEndian) + qztest::MatrixPayload(elements, bigEndian));
        ASSERT_NE(matrix, nullptr) << log.Text();
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(matrix->Matrix.m[i], elements[i]) << i;
        }
        EXPECT_EQ(matrix->GetPointerSize(), 64u);
        EXPECT_EQ(matrix->GetPointer(), &matrix->Matrix);
    }
}

TEST_F(BinaryMatrixTest, ANotANumberElementOrAShortPayloadFailsTheLoad) {
    float elements[16] = {};
    // The payload has its full length here; the NaN alone makes ReadFloat report an error.
    elements[5] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Load<Matrix>(qztest::MatrixEntry(elements)), nullptr);
    EXPECT_TRUE(log.Contains("BinaryReader::ReadFloat(): Error reading stream")) << log.Text();

    // A separate array of zeros, so that no NaN can be what fails this load. Dropping four bytes
    // cuts off the last element.
    float zeros[16] = {};
    std::string shortEntry = qztest::MatrixEntry(zeros);
    shortEntry.resize(shortEntry.size() - 4);
    EXPECT_EQ(Load<Matrix>(shortEntry), nullptr);
}

} // namespace

}  // namespace binary_vertex_matrix_test
