#pragma once

#include "game/box.h"

#include <windows.h>

#include <cstddef>
#include <span>
#include <vector>

namespace widgets::win32 {

// The damaged region of a window as rectangles of client pixels that do not overlap. Its
// buffers live from one repaint to the next, so that a repaint allocates nothing.
class UpdateRegion {
public:
    UpdateRegion();
    ~UpdateRegion();

    UpdateRegion(const UpdateRegion&) = delete;
    UpdateRegion& operator=(const UpdateRegion&) = delete;

    // What a repaint of the window is to draw, from the DC that BeginPaint gave: the update
    // region, less what no one can see, in client pixels.
    std::span<const game::Box> read(HWND window, HDC paintDc);
    // The rectangles of any region, valid until the next call.
    std::span<const game::Box> rectanglesOf(HRGN region);

private:
    HRGN region_;
    std::vector<std::byte> data_;
    std::vector<game::Box> boxes_;
};

} // namespace widgets::win32
