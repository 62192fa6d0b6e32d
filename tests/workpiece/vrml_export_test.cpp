// VRML export: the whole face set of an uncut block and the elevation grid, text for text.
#include "workpiece/vrml_export.h"

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "workpiece/model_export.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

// Lays out small grids, exports them through export_model() and checks the file. Small cases are
// compared as text, including the order of points and faces. For the through hole the text is
// parsed back into points and faces, from which area and volume are computed, so that test does
// not depend on how the surface is divided.
class VrmlExportTest : public WorkpieceFileTest {};

// The bytes are read in binary mode, so carriage returns survive and can be compared.
std::string file_text(const std::string& name) {
    const std::vector<std::uint8_t> bytes = read_bytes(name);
    return std::string(bytes.begin(), bytes.end());
}

constexpr std::uint32_t RED_255_GREEN_0_BLUE_51 = 0x3300FF;  // 0x00BBGGRR

// Points 0 to 5 are the top nodes row by row, 6 to 9 the four bottom corners. The flat top becomes
// one face over its corners, while the walls still run through the nodes between them, such as 1
// and 4. The bottom goes 6 8 9 7, clockwise seen from above, so that it faces down.
TEST_F(VrmlExportTest, UncutBlockIsOneTopFaceFourWallsAndTheBottom) {
    ASSERT_EQ(make_grid(3, 2, 1.0, 0.0, 0.0, -1.0, 2.0), 1);
    ASSERT_EQ(export_model(EXPORT_VRML_FACES, path("block.wrl"), RED_255_GREEN_0_BLUE_51), 1);
    const std::string expected =
        "#VRML V2.0 utf8\n"
        "Shape {\n"
        " appearance Appearance {\n"
        "  material Material {\n"
        "   diffuseColor 1.000000 0.000000 0.200000\n"
        "  }\n"
        " }\n"
        "  geometry IndexedFaceSet {\n"
        "    coord Coordinate {\n"
        "      point [\n"
        "        0.000000 0.000000 2.000000,\n"
        "        1.000000 0.000000 2.000000,\n"
        "        2.000000 0.000000 2.000000,\n"
        "        0.000000 1.000000 2.000000,\n"
        "        1.000000 1.000000 2.000000,\n"
        "        2.000000 1.000000 2.000000,\n"
        "        0.000000 0.000000 -1.000000,\n"
        "        2.000000 0.000000 -1.000000,\n"
        "        0.000000 1.000000 -1.000000,\n"
        "        2.000000 1.000000 -1.000000\n"
        "      ]\n"
        "    }\n"
        "    coordIndex [\n"
        "  0 2 5 3 -1,\n"
        "2,\n1,\n0,\n6 7 -1,\n"
        "5,\n2,\n7 9 -1,\n"
        "3,\n4,\n5,\n9 8 -1,\n"
        "0,\n3,\n8 6 -1,\n"
        "6 8 9 7 -1\n"
        "    ]\n"
        "  }\n"
        "}\n";
    EXPECT_EQ(file_text(path("block.wrl")), expected);
}

TEST_F(VrmlExportTest, TopFacesAreQuadsWhenPlanarAlongASidePairElseTriangles) {
    ASSERT_EQ(make_grid(3, 2, 1.0), 1);
    // Cell 0 has heights 1 1 on its left side and 2 2 on its right, so one quad fits. Cell 1 has 2
    // 2 and 7 4, which no plane holds, and is split along the diagonal from node 2 to node 4.
    set_heights({1, 2, 7, 1, 2, 4});  // cell 0 slopes across the columns, cell 1 is twisted
    ASSERT_EQ(export_model(EXPORT_VRML_FACES, path("faces.wrl"), 0), 1);
    const std::string text = file_text(path("faces.wrl"));
    // 17 is the length of the searched line with its newline, so the comparison starts at the
    // first face.
    const std::size_t faces = text.find("    coordIndex [\n") + 17;
    const std::string expected =
        "  0 1 4 3 -1,\n"
        "  1 2 4 -1,\n"
        "  5 4 2 -1,\n"
        "2,\n1,\n0,\n6 7 -1,\n";
    EXPECT_EQ(text.substr(faces, expected.size()), expected);
}

// The points and faces of an exported IndexedFaceSet.
struct FaceSet {
    // Kept in file order, because the face indices count from the first point.
    std::vector<std::array<double, 3>> points;
    std::vector<std::vector<int>> faces;
};

// Commas become blanks first, since the exporter separates indices by commas, blanks and newlines
// in turn. A negative index closes a face and is not stored.
FaceSet read_face_set(const std::string& text) {
    FaceSet set;
    const std::size_t p0 = text.find("point [") + 7;
    std::string points = text.substr(p0, text.find(']', p0) - p0);
    for (char& c : points) c = c == ',' ? ' ' : c;
    std::istringstream in(points);
    std::array<double, 3> p;
    while (in >> p[0] >> p[1] >> p[2]) set.points.push_back(p);
    const std::size_t f0 = text.find("coordIndex [") + 12;
    std::string faces = text.substr(f0, text.find(']', f0) - f0);
    for (char& c : faces) c = c == ',' ? ' ' : c;
    std::istringstream fin(faces);
    std::vector<int> face;
    for (int index; fin >> index;) {
        if (index >= 0) {
            face.push_back(index);
        } else {
            set.faces.push_back(face);
            face.clear();
        }
    }
    return set;
}

// The face's area vector (Newell), whose z is its signed area seen from above.
std::array<double, 3> area_vector(const FaceSet& set, const std::vector<int>& face) {
    std::array<double, 3> n{0, 0, 0};
    for (std::size_t k = 0; k < face.size(); ++k) {
        const auto& a = set.points[face[k]];
        // The modulo joins the last point to the first; without that edge the sum would not be the
        // area of a closed polygon.
        const auto& b = set.points[face[(k + 1) % face.size()]];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]) / 2.0;
        n[1] += (a[2] - b[2]) * (a[0] + b[0]) / 2.0;
        n[2] += (a[0] - b[0]) * (a[1] + b[1]) / 2.0;
    }
    return n;
}

// Volume enclosed by the faces, each a fan from its first point.
double enclosed_volume(const FaceSet& set) {
    double volume = 0.0;
    for (const std::vector<int>& f : set.faces) {
        for (std::size_t k = 1; k + 1 < f.size(); ++k) {
            const auto& a = set.points[f[0]];
            const auto& b = set.points[f[k]];
            const auto& c = set.points[f[k + 1]];
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) /
                      6.0;
        }
    }
    return volume;
}

// 4 x 4 nodes of a 20 x 20 x 10 block cut 5 mm through the bottom, in the middle and at
// the left side: 4000 mm³ less 10 mm per node are left (a side node counts half), no
// point lies below the bottom, and the faces in the bottom plane face down and leave the
// 3 x 3 cells of the hole open.
TEST_F(VrmlExportTest, AThroughHoleIsOpenAndNothingLiesBelowTheBottom) {
    struct Hole {
        int first_column;
        double volume_left;  // mm³
    };
    // Of the cells around the 4 x 4 low nodes, 9 are empty, 12 slope and lose half, and 4 corner
    // cells lose a quarter on average: 9 + 6 + 1 = 16. At the left side it is 9 + 4.5 + 0.5 = 14.
    for (const Hole& hole : {Hole{8, 4000.0 - 16 * 10.0}, Hole{0, 4000.0 - 14 * 10.0}}) {
        ASSERT_EQ(make_grid(21, 21, 1.0, 0.0, 0.0, 0.0, 10.0), 1);
        std::vector<float> h(21 * 21, 10.0f);
        for (int i = 8; i <= 11; ++i)
            for (int j = hole.first_column; j < hole.first_column + 4; ++j) h[i * 21 + j] = -5.0f;
        set_heights(h);
        ASSERT_EQ(export_model(EXPORT_VRML_FACES, path("hole.wrl"), 0), 1);
        const FaceSet set = read_face_set(file_text(path("hole.wrl")));
        for (const auto& p : set.points) EXPECT_GE(p[2], 0.0);
        double bottom_area = 0.0;
        for (const std::vector<int>& f : set.faces) {
            bool in_bottom = true;
            // The exact comparison works because the bottom is written as zero and reads back as
            // exactly 0.
            for (int k : f) in_bottom = in_bottom && set.points[k][2] == 0.0;
            if (!in_bottom) continue;
            const double z = area_vector(set, f)[2];
            // Also catches a top face left lying in the hole at bottom height, since it would face
            // up.
            EXPECT_LT(z, 0.0);
            bottom_area -= z;
        }
        EXPECT_NEAR(bottom_area, 400.0 - 9.0, 1e-9) << hole.first_column;
        EXPECT_NEAR(enclosed_volume(set), hole.volume_left, 1e-6) << hole.first_column;
    }
}

// The rows are written in reverse, 3 and 4.5 before 1 and 2, but the columns within a row keep
// their order. The grid's origin (7, 8) does not appear in the text.
TEST_F(VrmlExportTest, ElevationGridListsTheBackRowFirstWithCarriageReturns) {
    ASSERT_EQ(make_grid(2, 2, 0.5, 7.0, 8.0, 0.0, 5.0), 1);
    set_heights({1.0f, 2.0f, 3.0f, 4.5f});
    ASSERT_EQ(export_model(EXPORT_VRML_GRID, path("grid.wrl"), 0xFFFFFF), 1);
    const std::string expected =
        "#VRML V2.0 utf8\r\n"
        "Shape {\r\n"
        " appearance Appearance {\r\n"
        "  material Material {\r\n"
        "   diffuseColor 1.000000 1.000000 1.000000\r\n"
        "  }\r\n"
        " }\r\n"
        " geometry ElevationGrid {\r\n"
        "  xDimension 2\r\n"
        "  zDimension 2\r\n"
        "  xSpacing 0.500000\r\n"
        "  zSpacing 0.500000\r\n"
        "  height[\r\n"
        "  3.000000,\r\n"
        "  4.500000,\r\n"
        "  1.000000,\r\n"
        "  2.000000\r\n"
        "  ]\r\n"
        " }\r\n"
        "}\r\n";
    EXPECT_EQ(file_text(path("grid.wrl")), expected);
}

}  // namespace
