#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cmdfile/load_outcome.h"
#include "render/plot_style.h"

struct PlotState;
struct InteractionState;

// What the window's commands and the view's input act on: the plot state, the state of the
// keys and pointer tools between two events, and the run's file operations. The session
// (app/session.h) is the program's one implementation; the commands and the input see only
// this, so the layer that drives the session does not depend on the layer that keeps it.
class CommandTarget {
  public:
    virtual ~CommandTarget() = default;

    virtual PlotState& state() = 0;
    virtual const PlotState& state() const = 0;
    virtual InteractionState& interaction() = 0;
    virtual const InteractionState& interaction() const = 0;

    // CannotOpen when the file cannot be opened, EndRequested when it asked to end the program
    // (`exit` or `usage`), Loaded otherwise. initialXStyle 0: none.
    virtual LoadOutcome load(const std::string& path, ViewAfterLoad view,
                             std::int32_t initialXStyle) = 0;
    // NothingLoaded when no file was loaded yet.
    virtual LoadOutcome reload() = 0;
    // NothingLoaded when the entry is past the list or its file is gone.
    virtual LoadOutcome openRecentFile(std::size_t index) = 0;
    // File > Recent Files > Clear List: the list becomes empty, and so does its file.
    virtual void clearRecentFiles() = 0;
    virtual bool followChanges() const = 0;
    virtual void setFollowChanges(bool on) = 0;
    // Whether the statistics panel is shown (View > Statistics); remembered for the next run,
    // as is View > Position on Hover (the pointer's positionOnHover in interaction()).
    virtual bool showStatistics() const = 0;
    virtual void setShowStatistics(bool on) = 0;
    virtual void setPositionOnHover(bool on) = 0;
    virtual void print(bool direct) = 0;
    // How the plot is drawn on the screen, printed and exported: the default look, or the
    // readable style with the desktop's font and colours.
    virtual const PlotStyle& plotStyle() const = 0;
    // View > Readable Axes and View > Legend: each changes the style, repaints the view and is
    // remembered for the next run.
    virtual void setReadableAxes(bool on) = 0;
    virtual void setLegend(bool on) = 0;

  protected:
    CommandTarget() = default;
    CommandTarget(const CommandTarget&) = default;
    CommandTarget& operator=(const CommandTarget&) = default;
};
