/*
 * Builds the caption text and hands it to the host; updateCaption picks the command-line title
 * over the loaded one before formatting.
 */
#include "app/caption.h"

#include "platform/host.h"
#include "util/format.h"

std::string captionText(const std::string& name, int totalPoints) {
    const std::string points =
        totalPoints != 0 ? formatString("( %d total points )", totalPoints) : std::string();
    return std::string(kVersionString) + "  " + name + "  " + points;
}

void updateCaption(const std::optional<std::string>& titleOption, const std::string& title,
                   int totalPoints) {
    host().setCaption(captionText(titleOption ? *titleOption : title, totalPoints));
}

void showVersionCaption() {
    host().setCaption(kVersionString);
}
