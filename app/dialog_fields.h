// The numeric fields of the settings dialogs: a number shown with a printf-style format,
// read back as a plain number or as a two-operand expression ("12.5+3", "-4*2"), and
// digit strings grouped by thousands. A field whose value comes out infinite or not a
// number is refused: the control keeps its text and the user is told the value is out of
// range, so a dialog never stores such a value. Numbers are read in the C locale.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// Characters of a field's text that are read.
constexpr int DIALOG_FIELD_CHARS = 24;

// value := the leading number of text (0 without one). Returns 0 when text holds no
// digit, sign or point, or when no "-+*/" follows the first such character (value is the
// plain number); else the operator found there applies to the number after it ("/" by 0
// keeps the first operand) and 1 is returned. "1e-3" reads as 0.001 minus 3.
int eval_simple_expression(const std::string& text, double& value);

// Formats value with format (one double conversion, such as "%8.3f") into the control.
void set_dlg_double(platform::WindowId dialog, int control, const char* format, double value);

// Reads the control as a plain number (its leading number, else 0) into value. Returns 1;
// 0 for a value out of range, which is refused as above (value left unchanged).
int get_dlg_double(platform::WindowId dialog, int control, double& value);

// Reads the control as a plain number into a 32-bit float (rounded to single precision).
// Returns 1; 0 for a value beyond the float range, which is refused as above.
int get_dlg_float(platform::WindowId dialog, int control, float& value);

// Reads the control as an expression (eval_simple_expression) into value. Returns 1; 0
// for a value out of range, which is refused as above (value left unchanged).
int get_dlg_expression(platform::WindowId dialog, int control, double& value);

// Inserts "," between every three digits counted from the right: "1234567" becomes
// "1,234,567"; a leading sign stays in front.
void group_thousands(std::string& digits);
