#pragma once

// The state the view's input keeps from one event to the next (armed mark keys, a running
// pointer tool, the last mouse position). One per session; the navigation and pointer tools
// add their parts here.
struct InteractionState {
    int lastMouseX = 0;  // client position of the last mouse move over the view
    int lastMouseY = 0;
};
