// The kernel's earlier row scan, kept as the reference the benchmarks measure the row scan
// against: every half row node by node from the tool axis outward with a running surface.
// Put it in place with stamp_row_scan = reference_scan_stamp_rows.
#pragma once

#include "workpiece/stamp_result.h"

void reference_scan_stamp_rows(BandResult& band, int first_row, int last_row);
