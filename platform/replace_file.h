// Output files that replace their target only when they are complete (workpiece files,
// exports, pictures, the settings file). A writer writes into a fresh temporary file
// beside the target; only a commit whose flush, sync and close all succeeded renames it
// over the target. A failed or abandoned write removes the temporary
// file, so the old target (if any) stays exactly as it was and no half file is left.
// A symbolic link is kept: the file it points to is the one replaced.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct ReplacementFile {
    std::FILE* stream = nullptr;  // open for writing and seeking while the write runs
    std::string target;           // the file that a commit replaces
    std::string temp;             // the temporary file beside it
    int error = 0;                // errno of the first failure seen, 0 none
    int cleanup_slot = -1;        // the temporary file's slot of the abnormal-end clean-up
};

// Opens a temporary file beside path for writing ("w+b"). Returns 1, or 0 (file.error set)
// when it cannot be created, e.g. because the folder does not exist. Temporary files of
// the same target left by processes that no longer run are removed first. An abnormal
// end of the program removes the temporary file (abnormal_end.h).
int begin_replacement(const std::string& path, ReplacementFile& file);

// Flushes, syncs and closes the stream and renames the temporary file over the target.
// Returns 1, or 0 (file.error set, temporary file removed, target untouched) when the
// stream had a write error or any of these steps failed.
int commit_replacement(ReplacementFile& file);

// Closes the stream and removes the temporary file; the target is untouched.
void abandon_replacement(ReplacementFile& file);

// Replaces path with the size bytes at data in one step (begin, write, commit). Returns 1,
// or 0 with error_out (when not null) set to the errno of the failure.
int replace_file_contents(const std::string& path, const void* data, std::size_t size,
                          int* error_out);

// Records errno as the file's first failure when none is recorded yet (errno 0 counts as
// EIO, so a failure is never lost).
void note_replacement_error(ReplacementFile& file);
