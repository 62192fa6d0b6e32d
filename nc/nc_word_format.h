// Address words of the NC programs the system writes (the optimised NC program): a letter
// and a value in least increments of the controller's UNIT. Without decimal points the
// word holds the count itself ("X1500"); with them the value in mm with the fewest
// decimals that show it exactly, at least one ("X1.5", "X0.0"). Nothing here keeps state.
#pragma once

#include <cstdint>
#include <string>

// decimal_point_mode values of the controller definition that write decimal points.
constexpr int WORD_DECIMAL_YES = 1;
constexpr int WORD_DECIMAL_NORMAL = 3;

// Number of decimals of a UNIT (least increments per mm): 3 for 1000, 2 for 100, 4 for
// 10000; for a unit that is no power of ten, the decimals of its digit count less one.
int unit_decimals(int unit);

// count least increments of a position of mm millimetres: round_half_away(unit x mm).
std::int64_t position_count(double mm, int unit);

// One address word: letter followed by the value of count least increments. With
// decimal_point_mode YES (1) or NORMAL (3) the value count / unit with d - t decimals, at
// least one (d the decimals of unit, t the trailing zero digits of count), and "0.0" for
// 0; with any other mode the count as a whole number.
std::string format_nc_word(const char* letter, std::int64_t count, int unit,
                           int decimal_point_mode);
