#include "app/followed_files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string nearestExistingFolder(const std::string& folder) {
    fs::path p = fs::path(folder).lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();  // a trailing '/'
    std::error_code ec;
    while (!fs::is_directory(p, ec)) {
        const fs::path up = p.parent_path();
        if (up.empty()) return ".";  // a relative name none of whose folders exist
        if (up == p) break;          // the root
        p = up;
    }
    return p.string();
}

std::vector<std::string> foldersToWatch(const std::string& path, const FileIdentity& identity) {
    const fs::path own = fs::path(path).parent_path();
    std::vector<std::string> folders{nearestExistingFolder(own.string())};
    if (identity.link && !identity.linkText.empty()) {
        fs::path target = identity.linkText;
        if (target.is_relative()) target = own / target;
        // Through every link that exists on the way (a link to a link names the last one's
        // file); a missing part is kept as written.
        std::error_code ec;
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) resolved = target.lexically_normal();
        const std::string folder = nearestExistingFolder(resolved.parent_path().string());
        if (folder != folders.front()) folders.push_back(folder);
    }
    return folders;
}
