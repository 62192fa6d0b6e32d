// The left-to-right scan of one block. Each word handler is called with pos on its
// letter, processes the word and leaves pos after it; a handler that ends the block's
// interpretation sets ended. The scan stops at the block's final newline.
#pragma once

struct BlockScan {
    const char* text = nullptr;      // the block, NUL-terminated, ending with "\n"
    int pos = 0;                     // next character to look at
    int last = 0;                    // index of the final character (the newline)
    int ended = 0;                   // 1 once a word ended the scan
    int rotation_words_ignored = 0;  // 1 in a third G68 block: R, I, J, K, axis words unread
};

// 1 when the two characters before the next word (blanks and tabs before pos passed
// over) are `pair` (".1", ".2").
int decimal_suffix_is(const BlockScan& scan, const char* pair);

// The machine axis (0 X, 1 Y, 2 Z) that drives grid axis a, from the controller's letters.
int machine_axis_of(int a);

// 1 when an axis word of grid axis a is negated (the machine axis's sign flag).
int axis_word_negated(int a);
