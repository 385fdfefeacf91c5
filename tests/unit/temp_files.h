#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

// A fresh directory under the system's temporary folder, removed with its contents at the end
// of the scope; while it lives it is also the current directory, so relative names work.
class TempDir {
  public:
    TempDir() {
        static int serial = 0;
        previous_ = std::filesystem::current_path();
        path_ = std::filesystem::temp_directory_path() /
                ("vexil-test-" + std::to_string(std::random_device{}()) + "-" +
                 std::to_string(serial++));
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `content` as bytes to `name` (relative to the directory) and returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        const std::filesystem::path p = path_ / name;
        std::ofstream out(p, std::ios::binary);
        out << content;
        return p.string();
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Writes all of `content` to the file descriptor `fd` and closes it: the writer's end of a pipe
// or FIFO in the tests that read streams. Stops early when the reader has gone.
inline void writeAllAndClose(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t w = ::write(fd, content.data() + done, content.size() - done);
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
    }
    ::close(fd);
}
