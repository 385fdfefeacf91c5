#pragma once

class CMainFrame;

// While a read runs longer than half a second, the message pane shows how much of the file
// has been read (its percent, or megabytes when it has no size: a pipe, a device) and the
// window keeps being painted, from the last picture of the plot (the plot itself is half
// loaded), at most every tenth of a second. Meanwhile input reaches only the menus and the
// Escape key: Escape stops the load (CMainFrame::stopLoading), other keys and clicks on the
// plot or the bars are dropped. The result of a load that is not stopped is the same as
// without it. Listens to the loads of the frame's session (PlotSession::setProgressListener);
// the listener does nothing once the frame is gone.
void showLoadProgressIn(CMainFrame& frame);
