#include "ui/view_input.h"

#include "model/plot_state.h"
#include "render/overlay.h"
#include "ui/command_target.h"
#include "ui/interaction.h"
#include "ui/mark_keys.h"
#include "ui/navigation.h"
#include "ui/object_list.h"
#include "ui/pointer_tools.h"
#include "ui/view_history.h"
#include "ui/wheel_zoom.h"

namespace {

// Draws nothing: the pointer tools' arithmetic still runs where no view shows the plot.
class NoScreen : public ShownPlot {
  public:
    void invertRect(const Rect&) override {}
    bool repaintPending() const override { return false; }
};

ShownPlot& screenOf(InteractionState& interaction) {
    static NoScreen none;
    return interaction.shown ? *interaction.shown : none;
}

}  // namespace

bool ViewInput::keyPressed(const KeyEvent& event) {
    InteractionState& in = session_.interaction();
    if (event.key == kKeyEscape && cancelBand(in.pointer, screenOf(in))) {
        in.pointerButton = MouseButton::None;
        return true;
    }
    const int key = event.key == kKeyQuote ? kQuoteKey : event.key;
    const ViewStep step(session_.state().view, in.viewHistory);  // a mark recalled
    if (markKey(session_.state(), in.markKeys, key)) return true;
    // The bare modifiers are the view's too: they must not reach the window's defaults.
    return event.key == kKeyShift || event.key == kKeyControl || event.key == kKeyAlt;
}

void ViewInput::wheel(const WheelEvent& event) {
    const ViewStep step(session_.state().view, session_.interaction().viewHistory);
    wheelZoom(session_.state(), session_.interaction().wheel, event.delta, event.modifiers.shift,
              event.modifiers.control);
}

void ViewInput::mousePressed(const MouseEvent& event) {
    InteractionState& in = session_.interaction();
    ShownPlot& screen = screenOf(in);
    in.rightPressCancelledBand = false;
    if (event.button == MouseButton::Right && cancelBand(in.pointer, screen)) {
        in.pointerButton = MouseButton::None;
        in.rightPressCancelledBand = true;
        return;
    }
    if (in.pointer.pointerMode != kPointerIdle) return;  // one tool at a time
    int mode;
    if (event.button == MouseButton::Left && event.modifiers.control) {
        mode = kPointerBand;
    } else if (event.button == MouseButton::Left || event.button == MouseButton::Middle) {
        // The lines are drawn over what is shown: not over a plot about to change.
        if (screen.repaintPending()) return;
        // Window managers often take Alt + drag, so the middle button drags too.
        mode = event.button == MouseButton::Middle || event.modifiers.alt ? kPointerPan
                                                                          : kPointerCrossHair;
    } else {
        return;
    }
    in.pointerButton = event.button;
    in.viewAtPress = session_.state().view;
    startPointer(session_.state(), in.shownLayout, in.pointer, screen, mode, event.position.x,
                 event.position.y);
}

void ViewInput::mouseMoved(const MouseEvent& event) {
    InteractionState& in = session_.interaction();
    movePointer(session_.state(), in.shownLayout, in.pointer, screenOf(in), event.position.x,
                event.position.y);
}

void ViewInput::mouseLeft() {
    leavePointer(session_.interaction().pointer);
}

void ViewInput::mouseReleased(const MouseEvent& event) {
    InteractionState& in = session_.interaction();
    if (in.pointer.pointerMode == kPointerIdle || event.button != in.pointerButton) return;
    in.pointerButton = MouseButton::None;
    releasePointer(session_.state(), in.shownLayout, in.pointer, screenOf(in), event.position.x,
                   event.position.y);
    // One step for the whole press: a band's zoom, or a drag pan however many moves it took.
    in.viewHistory.record(in.viewAtPress, session_.state().view);
}

void ViewInput::doubleClicked(const MouseEvent& event) {
    const ViewStep step(session_.state().view, session_.interaction().viewHistory);
    if (event.button == MouseButton::Left)
        centreAt(session_.state(), session_.interaction().shownLayout.plotRect, event.position.x,
                 event.position.y);
}

bool ViewInput::contextMenu(const ContextMenuEvent& event) {
    InteractionState& in = session_.interaction();
    if (!event.fromKeyboard && in.rightPressCancelledBand) {
        in.rightPressCancelledBand = false;
        return true;  // the click was the band's cancel
    }
    runContextMenu(session_, dialogs_, event);
    return true;
}
