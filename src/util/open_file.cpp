#include "util/open_file.h"

#include <filesystem>
#include <system_error>

std::FILE* openForReading(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    return std::fopen(path.c_str(), "rb");
}
