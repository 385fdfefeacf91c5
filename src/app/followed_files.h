#pragma once

#include <string>
#include <vector>

#include "util/file_identity.h"

// Follow File Changes: which folders to watch so that every way a followed file can change is
// noticed. A watch of a file sees it written; it does not see the name given to another file
// (an editor's save by rename, a link re-pointed), nor the file made where there was none.
// Those are changes of a folder, and the folder must exist to be watched.

// The deepest of `folder` and its ancestors that is a folder now (the root at worst).
// Example: /data/run7/logs when only /data exists gives /data.
std::string nearestExistingFolder(const std::string& folder);

// The folders to watch for one followed file (an absolute path) as `identity` saw it: the
// nearest existing folder of its own folder, where it is made, replaced, removed or a link of
// that name re-pointed; for a link, also that of the folder of the file the link names, where
// that file is replaced. A folder removed and made again, or made late, is followed down as it
// comes back, when every change of the watched folder asks again. Without repeats.
std::vector<std::string> foldersToWatch(const std::string& path, const FileIdentity& identity);
