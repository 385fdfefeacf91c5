#include "ui/view_input.h"

#include "app/session.h"

bool ViewInput::keyPressed(const KeyEvent&) {
    return false;
}

void ViewInput::wheel(const WheelEvent&) {}

void ViewInput::mousePressed(const MouseEvent&) {}

void ViewInput::mouseMoved(const MouseEvent& event) {
    InteractionState& interaction = session_.interaction();
    interaction.lastMouseX = event.position.x;
    interaction.lastMouseY = event.position.y;
}

void ViewInput::mouseReleased(const MouseEvent&) {}

void ViewInput::doubleClicked(const MouseEvent&) {}

bool ViewInput::contextMenu(Point) {
    return false;
}
