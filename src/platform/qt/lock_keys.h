#pragma once

#include <optional>

// The keyboard's lock states, as the window system tells them.
struct LockKeyStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The lock states now, or nothing where the platform cannot tell them: on X11 they come
// from the server's keyboard indicators (XKB); on other platforms (Wayland, offscreen) there
// is no way to ask, and the caller leaves its lock displays out.
std::optional<LockKeyStates> readLockKeyStates();
