#pragma once

class CMainFrame;

// While a read runs longer than half a second, the message pane shows how much of the file
// has been read and the window keeps being painted (from the last picture of the plot: the
// plot itself is half loaded). Input waits until the load is done. The result of the load is
// the same as without it. One frame at a time; nullptr stops it.
void showLoadProgressIn(CMainFrame* frame);
