#include "update_region.h"

#include <cstring>

namespace widgets::win32 {

UpdateRegion::UpdateRegion() : region_(CreateRectRgn(0, 0, 0, 0)) {}

UpdateRegion::~UpdateRegion() {
    DeleteObject(region_);
}

std::span<const game::Box> UpdateRegion::read(HWND window, HDC paintDc) {
    boxes_.clear();
    // Within BeginPaint and EndPaint the DC's system region is the update region where it can be
    // seen, in screen coordinates. Read there, it costs no request to Wine's server, which
    // GetUpdateRgn before BeginPaint does, on every tick.
    if (region_ == nullptr || GetRandomRgn(paintDc, region_, SYSRGN) != 1) {
        return {};
    }
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRgn(region_, -origin.x, -origin.y);
    return rectanglesOf(region_);
}

std::span<const game::Box> UpdateRegion::rectanglesOf(HRGN region) {
    boxes_.clear();
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) {
        return {};
    }
    if (data_.size() < size) {
        data_.resize(size);
    }
    if (GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data_.data())) != size) {
        return {};
    }
    // Copied out rather than read in place: the bytes are not RGNDATA objects to C++.
    RGNDATAHEADER header;
    std::memcpy(&header, data_.data(), sizeof header);
    const std::size_t count = header.nCount;
    if (header.dwSize + count * sizeof(RECT) > size) {
        return {};
    }
    for (std::size_t i = 0; i < count; ++i) {
        RECT rect;
        std::memcpy(&rect, data_.data() + header.dwSize + i * sizeof(RECT), sizeof rect);
        boxes_.push_back({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
    }
    return boxes_;
}

} // namespace widgets::win32
