// Write-back of the offset memories into the controller definition file named in
// definition_files.controller. Every line that is not an entry of the memory concerned
// keeps its bytes and its place; the memory's entries are rewritten with the values now in
// offset_memory (dropped when those are zero) and entries without a line are appended in
// increasing number. The new text goes to name.new; the previous file is kept as name.bak
// and the original name always refers to a complete file. The new file time is recorded
// so that the definition watcher does not take the rewrite for an outside change.
#pragma once

// Rewrites the D memory (which 0) or the H memory (which 1) lines, in the MEMORY form
// and the short form ("D05 2.5"). Returns 1 when the file was replaced, 0 when it was
// left as it was (it could not be read, or a write, the backup or the rename failed).
int save_tool_offset_memories(int which);

// Rewrites the MEMORY WKn and MEMORY G5n lines from offset_memory.work_offsets.
// Returns 1 when the file was replaced, 0 when it was left as it was.
int save_work_offset_memories();
