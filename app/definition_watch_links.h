// The shell's side of the definition-file watcher: what the title, the sounds, the tool
// panel, the status panels and the view do after a changed definition file was read again.
#pragma once

// Fills definition_watch_hooks (start-up, after the run's shell hooks exist).
void install_definition_watch_hooks();
