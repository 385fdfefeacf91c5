#include "ui/file_drop.h"

#include "platform/host.h"
#include "ui/command_target.h"
#include "util/display_text.h"
#include "util/format.h"

std::string droppedFilesMessage(std::size_t count, const std::string& first) {
    if (count < 2) return "";
    return formatString("%zu files dropped: opened the first, %s", count,
                        displayText(first).c_str());
}

LoadOutcome openDroppedFiles(CommandTarget& session, const std::vector<std::string>& paths) {
    if (paths.empty() || paths.front().empty()) return LoadOutcome::NothingLoaded;
    // `exit` in the file ends nothing here
    const LoadOutcome result = session.load(paths.front(), ViewAfterLoad::Full, 0);
    // After the load, whose progress may have written the message pane.
    if (paths.size() > 1)
        host().setPaneText(kPaneMessage, droppedFilesMessage(paths.size(), paths.front()));
    return result;
}
