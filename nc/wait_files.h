// The wait files of the controller definition's WAIT M-CODE list: at a block with a listed
// M code the run creates that entry's file, empty, in the current folder and pauses; the
// wait ends when another process has deleted the file (timer 5 looks every 100 ms).
#pragma once

// The index of the first WAIT M-CODE entry whose code is m, or -1.
int wait_entry_of_m_code(int m);

// Creates the empty wait file of entry index (a file that cannot be created leaves the
// wait to end once the file is seen not to exist).
void create_wait_file(int index);

// 1 when the wait file of entry index does not exist (cannot be opened), or the index is
// no entry; 0 while it is there.
int wait_file_gone(int index);
