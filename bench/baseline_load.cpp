// The yardstick for loading a data file of two number columns, as a whole program: the plainest
// fast way to do the same work. One read of the whole file into a buffer that is never
// zero-filled, arrays reserved up front (address space only: untouched pages cost nothing),
// std::from_chars of both columns of every line, and a result printed so that nothing can be
// optimised away.
//
//   baseline-load FILE      (a file or a pipe, such as /dev/stdin) prints "points N sum-x X sum-y
//   Y"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: baseline-load FILE\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    // A regular file is read in one go into a buffer of its size; a pipe (size unknown) into a
    // buffer that realloc doubles whenever it is full, as plainly as such input can be taken.
    std::size_t size = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    if (size == 0) size = std::size_t{1} << 20;
    char* text = static_cast<char*>(std::malloc(size + 1));  // not zeroed
    std::size_t got = 0;
    for (;;) {
        if (got == size) {
            if (S_ISREG(st.st_mode)) break;
            size *= 2;
            text = static_cast<char*>(std::realloc(text, size + 1));
            if (!text) return 1;
        }
        const ssize_t n = read(fd, text + got, size - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);

    // A line holds at least "d d\n": at most a quarter of the bytes are lines.
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(got / 4 + 1);
    ys.reserve(got / 4 + 1);
    const char* p = text;
    const char* end = p + got;
    while (p < end) {
        double x = 0;
        double y = 0;
        auto r = std::from_chars(p, end, x);
        p = r.ptr;
        while (p < end && (*p == ' ' || *p == '\t' || *p == ','))
            ++p;
        r = std::from_chars(p, end, y);
        p = r.ptr;
        while (p < end && *p != '\n')
            ++p;
        ++p;
        xs.push_back(x);
        ys.push_back(y);
    }
    double sx = 0;
    double sy = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
    }
    std::printf("points %zu sum-x %.17g sum-y %.17g\n", xs.size(), sx, sy);
    std::free(text);
    return 0;
}
