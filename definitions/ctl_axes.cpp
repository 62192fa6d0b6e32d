// Axis letters of the controller definition (CHAR(X|Y|Z), X-CODE, Y-CODE, Z-CODE) and the
// derivation of the grid axis map and the plane codes from them. The grid's height axis
// w follows the tool; the plane codes name the grid plane in which the machine planes
// G17, G18 and G19 lie, negative where that plane's orientation is reversed.
#include "definitions/controller_definition.h"
#include "definitions/ctl_line_handlers.h"
#include "definitions/ctl_reader.h"
#include "definitions/text_syntax.h"
#include "workpiece/height_grid.h"

namespace {

const char MACHINE_LETTERS[] = "XYZ";
const char ARC_CENTRE_LETTERS[] = "IJK";

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// 0, 1, 2 for X, Y, Z in either case; -1 for anything else.
int axis_of_letter(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (int i = 0; i < 3; ++i) {
        if (c == MACHINE_LETTERS[i]) return i;
    }
    return -1;
}

struct AxisArrangement {
    int machine_axis[3];  // machine axis driving grid axes 0, 1, 2
    int map[3];           // grid_axis_map (u, v, w)
    int plane_codes[3];   // plane codes of G17, G18, G19 with all sign flags 0
};

const AxisArrangement ARRANGEMENTS[] = {
    {{0, 1, 2}, {0, 1, 2}, {17, 18, 19}},    {{1, 0, 2}, {0, 1, 2}, {-17, -19, -18}},
    {{0, 2, 1}, {2, 0, 1}, {-18, -17, -19}}, {{1, 2, 0}, {2, 0, 1}, {19, 17, 18}},
    {{2, 0, 1}, {1, 2, 0}, {18, 19, 17}},    {{2, 1, 0}, {1, 2, 0}, {-19, -18, -17}},
};

}  // namespace

void read_char_letter(const std::string& line, int pos, int arg) {
    skip_blanks_equals(pos, line.c_str());
    char letter = line.c_str()[pos];
    if (!is_ascii_letter(letter)) return;
    controller_definition.char_letters[arg] = letter;
    controller_definition.axis_letters[arg] = letter;
}

void read_axis_code(const std::string& line, int pos, int arg) {
    ControllerDefinition& c = controller_definition;
    skip_blanks_equals(pos, line.c_str());
    c.axis_negative[arg] = 0;
    const char* text = line.c_str() + pos;
    int negative = 0;
    if (text[0] == '-') {
        negative = 1;
        ++text;
    }
    int grid_axis = axis_of_letter(text[0]);
    if (grid_axis < 0) return;
    c.axis_negative[arg] = negative;
    c.axis_letters[grid_axis] = MACHINE_LETTERS[arg];
    c.arc_centre_letters[grid_axis] = ARC_CENTRE_LETTERS[arg];
}

void set_axis_permutation() {
    ControllerDefinition& c = controller_definition;
    int machine_axis[3];
    for (int g = 0; g < 3; ++g) {
        machine_axis[g] = -1;
        for (int m = 0; m < 3 && machine_axis[g] < 0; ++m) {
            if (c.axis_letters[g] == c.char_letters[m]) machine_axis[g] = m;
        }
    }
    const AxisArrangement* chosen = &ARRANGEMENTS[0];
    for (const AxisArrangement& a : ARRANGEMENTS) {
        if (a.machine_axis[0] == machine_axis[0] && a.machine_axis[1] == machine_axis[1] &&
            a.machine_axis[2] == machine_axis[2]) {
            chosen = &a;
        }
    }
    for (int k = 0; k < 3; ++k) {
        grid_axis_map.axis[k] = chosen->map[k];
        c.plane_codes[k] = chosen->plane_codes[k];
    }
    const int* neg = c.axis_negative;
    if (neg[0] != neg[1]) c.plane_codes[0] = -c.plane_codes[0];
    if (neg[0] != neg[2]) c.plane_codes[1] = -c.plane_codes[1];
    if (neg[1] != neg[2]) c.plane_codes[2] = -c.plane_codes[2];
}
