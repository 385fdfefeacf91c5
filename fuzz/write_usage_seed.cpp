// write_usage_seed FILE: writes the program's manual (itself a command file) to FILE.
#include <cstdio>

#include "cmdfile/usage_text.h"

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    const bool written = writeUsageText(out);
    return std::fclose(out) == 0 && written ? 0 : 1;
}
