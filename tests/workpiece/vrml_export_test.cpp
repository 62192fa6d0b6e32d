// VRML export: the whole face set of an uncut block and the elevation grid, text for text.
#include "workpiece/vrml_export.h"

#include <string>

#include "workpiece/model_export.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

class VrmlExportTest : public WorkpieceFileTest {};

std::string file_text(const std::string& name) {
    const std::vector<std::uint8_t> bytes = read_bytes(name);
    return std::string(bytes.begin(), bytes.end());
}

constexpr std::uint32_t RED_255_GREEN_0_BLUE_51 = 0x3300FF;  // 0x00BBGGRR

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
    set_heights({1, 2, 7, 1, 2, 4});  // cell 0 slopes across the columns, cell 1 is twisted
    ASSERT_EQ(export_model(EXPORT_VRML_FACES, path("faces.wrl"), 0), 1);
    const std::string text = file_text(path("faces.wrl"));
    const std::size_t faces = text.find("    coordIndex [\n") + 17;
    const std::string expected =
        "  0 1 4 3 -1,\n"
        "  1 2 4 -1,\n"
        "  5 4 2 -1,\n"
        "2,\n1,\n0,\n6 7 -1,\n";
    EXPECT_EQ(text.substr(faces, expected.size()), expected);
}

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
