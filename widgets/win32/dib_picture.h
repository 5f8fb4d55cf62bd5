#pragma once

#include "components/widget_set.h"
#include "sprites/picture.h"

#include <windows.h>

namespace widgets::win32 {

// A picture made ready for copying: a 32-bit DIB section, the screen's own pixel format, kept
// selected into a memory DC of its own, so that each copy is a plain BitBlt with no format
// conversion and no bitmap header to read again, the path that display drivers make fastest.
class DibPicture final : public components::NativePicture {
public:
    // Throws std::runtime_error when GDI has no room left for it.
    explicit DibPicture(const sprites::Picture& picture);
    ~DibPicture() override;

    // The memory DC to copy from; none for a picture without pixels.
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

} // namespace widgets::win32
