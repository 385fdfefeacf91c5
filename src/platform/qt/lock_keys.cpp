#include "platform/qt/lock_keys.h"

#include <QGuiApplication>

#ifdef VEXIL_HAVE_X11
// Xlib's macros (None, Bool, Status ...) clash with Qt's names: it comes after every Qt header.
#include <X11/XKBlib.h>
#endif

namespace {

#ifdef VEXIL_HAVE_X11
// Whether the named indicator ("Caps Lock" ...) is lit; false when the keyboard has none.
bool indicatorOn(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) return false;  // no keyboard map names it
    int on = 0;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
    return on != 0;
}
#endif

}  // namespace

std::optional<LockKeyStates> readLockKeyStates() {
#ifdef VEXIL_HAVE_X11
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr) return std::nullopt;  // not on X11
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbLibraryVersion(&major, &minor)) return std::nullopt;
    LockKeyStates states;
    states.caps = indicatorOn(display, "Caps Lock");
    states.num = indicatorOn(display, "Num Lock");
    states.scroll = indicatorOn(display, "Scroll Lock");
    return states;
#else
    return std::nullopt;
#endif
}
