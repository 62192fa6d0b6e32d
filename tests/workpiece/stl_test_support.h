// Writers of small STL files for the import tests: triangles given as float vertices,
// written as binary little-endian, binary big-endian or ASCII STL by the test itself, so
// the files do not depend on the program's own exporter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "workpiece_file_test_support.h"

namespace wp_test {

struct TestTriangle {
    float normal[3];
    float v[3][3];
};

// Two triangles covering the plan rectangle (x0, y0)-(x1, y1) at height z, normal up.
inline std::vector<TestTriangle> flat_square(float x0, float y0, float x1, float y1, float z) {
    return {{{0, 0, 1}, {{x0, y0, z}, {x1, y0, z}, {x0, y1, z}}},
            {{0, 0, 1}, {{x1, y1, z}, {x0, y1, z}, {x1, y0, z}}}};
}

inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v, bool big_endian) {
    if (big_endian) v = __builtin_bswap32(v);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + 4);
}

inline void put_f32(std::vector<std::uint8_t>& out, float f, bool big_endian) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put_u32(out, bits, big_endian);
}

// The bytes of a binary STL; count is the header's facet count (-1: the triangles').
inline std::vector<std::uint8_t> binary_stl(const std::vector<TestTriangle>& triangles,
                                            bool big_endian, long long count = -1) {
    std::vector<std::uint8_t> out(80, ' ');
    put_u32(out, static_cast<std::uint32_t>(count < 0 ? triangles.size() : count), big_endian);
    for (const TestTriangle& t : triangles) {
        for (float f : t.normal) put_f32(out, f, big_endian);
        for (const auto& v : t.v)
            for (float f : v) put_f32(out, f, big_endian);
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

// ASCII STL with every number printed exactly (%.9g round-trips a binary32 value).
inline std::string ascii_stl(const std::vector<TestTriangle>& triangles) {
    std::string text = "solid test\n";
    char line[200];
    for (const TestTriangle& t : triangles) {
        std::snprintf(line, sizeof line, "  facet normal %.9g %.9g %.9g\n    outer loop\n",
                      t.normal[0], t.normal[1], t.normal[2]);
        text += line;
        for (const auto& v : t.v) {
            std::snprintf(line, sizeof line, "      vertex %.9g %.9g %.9g\n", v[0], v[1], v[2]);
            text += line;
        }
        text += "    endloop\n  endfacet\n";
    }
    return text + "endsolid test\n";
}

inline void write_text(const std::string& name, const std::string& text) {
    write_bytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace wp_test
