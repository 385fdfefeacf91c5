#pragma once

#include <cstddef>
#include <string>

// Titles, paths and messages are 8-bit text of any encoding. Wherever they are shown (the
// caption, a box, the summary) one rule reads them: a valid UTF-8 sequence stands for its
// character, and any other byte for the Latin-1 character of its value. So "caf\xE9" reads
// "café" everywhere, and valid UTF-8 reads as it is.

// Length of the valid UTF-8 sequence at `p` (1 to 4), or 0 when the bytes there are not one.
// `left` (at least 1) is how many bytes may be read.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left);

// `bytes` as UTF-8 by the rule above.
std::string displayText(const std::string& bytes);
