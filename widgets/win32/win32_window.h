#pragma once

#include "components/widget_set.h"
#include "update_region.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace widgets::win32 {

// The form's window on Win32: a top-level window with a sizing frame and its own two scroll
// bars, whose client area is the form's. It paints through the form, hands it typed characters,
// the frame's moves and the player's scrolling, and asks nothing of the window's title.
class Win32Window final : public components::NativeWindow {
public:
    // Made hidden, of a window class registered for it.
    Win32Window(ATOM windowClass, HINSTANCE instance, components::WindowEvents& events);
    ~Win32Window() override;

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle() const { return window_; }

    void show(const game::Box& restored, components::ShowState state) override;
    bool visible() const override;
    components::Size clientSize() const override;
    components::Size clientRoom() const override;
    components::Size scrollBarThickness() const override;
    void setScrollBars(const components::ScrollBars& bars) override;
    void scrollContent(std::int32_t dx, std::int32_t dy) override;
    void invalidate(const game::Box& rect) override;
    void invalidateAll() override;

    // An error box owned by this window opens and closes. Meanwhile the window takes no key and
    // no click, but the player can still close it.
    void errorBoxOpening();
    void errorBoxClosed();

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void frameMoved();
    void moveToDensity(const RECT& suggested);
    void clientChanged();
    void typed(WPARAM unit);
    void scrollRequested(components::Orientation bar, int request);
    bool wheelTurned(UINT message, WPARAM wParam, LPARAM lParam);
    void scrollTo(components::Orientation bar, std::int32_t position);
    void applyBar(components::Orientation bar, const components::ScrollBar& wanted,
                  const components::ScrollBar& before);
    void reportPosition(components::Orientation bar);
    const components::ScrollBar& barSettings(components::Orientation bar) const;
    components::Size measuredRoom() const;
    bool barShown(components::Orientation bar) const;

    HWND window_ = nullptr;
    components::WindowEvents* events_;
    UpdateRegion updateRegion_;
    // The frame is reported from the first show on; until then the form keeps its stored one.
    bool shown_ = false;
    game::Box lastFrame_{};
    // The room of the client area as it was when last not minimized: a minimized window keeps
    // the content laid out for when it comes back.
    components::Size room_{};
    components::Size reportedClient_{};
    components::ScrollBars bars_{};
    std::array<std::int32_t, 2> positions_{}; // as last reported, horizontal then vertical
    int errorBoxesOpen_ = 0;
    // Turns of a fine wheel that do not yet make a whole notch, per bar.
    std::array<int, 2> wheelRest_{};
};

} // namespace widgets::win32
