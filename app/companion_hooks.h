// The runs and the interference log ask the companions for repaints through their hook
// tables; this fills those entries.
#pragma once

void install_companion_hooks();
