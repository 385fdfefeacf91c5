#include "app/startup.h"

#include "app/caption.h"
#include "app/load.h"
#include "cmdfile/command_file.h"
#include "cmdfile/plot_command.h"
#include "model/plot_state.h"

std::string commandFileArgument(const CommandLineResult& commandLine) {
    return commandLine.arguments.size() > 1 ? commandLine.arguments[1] : std::string();
}

bool applyOptionsAndLoad(PlotState& state, const CommandLineResult& commandLine) {
    const CommandLineOptions& o = commandLine.options;
    if (o.titleOption) updateCaption(o.titleOption, "", 0);
    // -s and -c become the starting values of the first object: the first load does not
    // re-initialise slot 0 (no objects exist yet). An unknown -s word is ignored.
    if (o.dotTypeOption) applyObjectTypeWord(state.object(0), o.dotTypeOption->c_str());
    const std::string path = commandFileArgument(commandLine);
    if (path.empty()) return true;
    if (o.colSpecOption && o.colSpecOption->find(':') != std::string::npos)
        applyColumnSpec(state.object(0), o.colSpecOption->c_str());
    const std::int32_t xStyle = o.xTypeOption ? xStyleOfWord(o.xTypeOption->c_str()) : 0;
    // The marks read from the saved-views file belong to the user, not to an earlier load:
    // without keeping them the first close would write an empty file over the saved views.
    return loadKeepingMarks(state, LoadRequest{path, 1, xStyle, o.titleOption}) != 0;
}
