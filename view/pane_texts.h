// The texts of the status panes: numbers by the controller's least increment UNIT (1000
// three decimals, 100 two, anything else four), counts, and the fixed labels in both
// languages. A leading tab centres a pane text, two tabs right-align it.
#pragma once

#include <string>

// "\t\t%9.3f", "\t\t%8.2f" or "\t\t%10.4f" of v by `unit` (least increments per mm).
std::string pane_number(double v, int unit);

// The same with the controller definition's UNIT.
std::string pane_number(double v);

// "\t\t%5ld" of n.
std::string pane_count(long n);
