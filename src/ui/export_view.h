#pragma once

#include <optional>
#include <string>

#include "platform/host.h"

class CommandTarget;
class Dialogs;

// File > Export View...: the current view to a picture file.

// The file a view is proposed to be written to: the command file's name, in its folder, with
// `extension` (".png", ".pdf") in place of its own ("runs/plot.cmd" gives "runs/plot.png",
// "data" gives "data.png"); "vexil" with the extension before anything was loaded. Export
// View proposes it with ".png", the print dialog's Print to File with ".pdf".
std::string proposedOutputPath(const std::string& commandFile, const std::string& extension);

// The name the Export View dialog proposes: proposedOutputPath with ".png".
std::string proposedExportPath(const std::string& commandFile);

// The format of a file name by its extension, in any letter case; nothing for another one.
std::optional<PictureFormat> pictureFormatOf(const std::string& path);

// Asks for a file and writes the current view to it: PNG or SVG as the view shows it at the
// view's size, PDF as the view is printed. A name without an extension gets ".png". A name
// with another extension, or a file that cannot be written, is said in a box; a written one
// in the status bar. Cancelled, nothing happens.
void exportView(CommandTarget& session, Dialogs& dialogs);
