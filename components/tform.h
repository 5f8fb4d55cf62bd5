#pragma once

#include "auto_scroll.h"
#include "game/box.h"
#include "game/sprite.h"
#include "game/window_top.h"
#include "stored_layout.h"
#include "timage.h"
#include "tobject.h"
#include "widget_set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace components {

class TApplication;

// A main window whose client area shows picture boxes over a plain background and scrolls
// automatically while visible boxes reach past its right or bottom edge. It keeps its own
// outer rectangle in screen coordinates (Left, Top, Width, Height), hands typed characters to
// OnKeyPress, and paints only what changed. The window itself is the widget set's.
class TForm : public TObject, public game::WindowTop, private WindowEvents {
public:
    explicit TForm(TApplication& application);
    ~TForm() override;

    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // The outer frame in screen coordinates, as the widget set last reported it; the stored
    // frame until the window is shown.
    std::int32_t Left() const { return frame_.Left; }
    std::int32_t Top() const override { return frame_.Top; }
    std::int32_t Width() const { return frame_.Width; }
    std::int32_t Height() const { return frame_.Height; }

    std::function<void(TObject* Sender)> OnCreate;
    std::function<void(TObject* Sender, char& Key)> OnKeyPress;

    ShowState storedWindowState() const { return windowState_; }

    // Builds the window: defaults, stored layout, density scaling, then OnCreate.
    void Build();
    void Build(std::string_view layout, std::int32_t screenPixelsPerInch);

    // Shows the window as its stored state asks, or minimized when the launcher asks so.
    void Show(bool minimized);

    // Reports one sprite's change: damage and scroll extents.
    void imageChanged(const game::Sprite& sprite, const game::Box& before, bool wasVisible);

    const std::vector<TImage>& images() const { return images_; }
    NativeWindow& nativeWindow() { return *window_; }
    const NativeWindow& nativeWindow() const { return *window_; }
    Colour backgroundColour();

    // The pixels painted since the counter was reset, so that tests and benchmarks can see how
    // much a change costs.
    std::int64_t paintedPixels() const { return paintedPixels_; }
    void resetPaintedPixels() { paintedPixels_ = 0; }

protected:
    // Called for each child of the stored layout; a form that has children reads them here.
    virtual void readChild(const LayoutObject& child) = 0;
    // Called once all of the layout has been read.
    virtual void layoutRead() {}
    // Binds the form's events to the handlers the layout names.
    virtual std::function<void(TObject*)> notifyHandler(const std::string& name) = 0;
    virtual std::function<void(TObject*, char&)> keyHandler(const std::string& name) = 0;

    TApplication& application() { return *application_; }
    void addImage(game::Sprite& sprite, std::unique_ptr<NativePicture> picture);
    void readLayout(std::string_view text);
    void scaleForDensity(std::int32_t screenPixelsPerInch);

private:
    void frameChanged(const game::Box& outer) override;
    void clientResized() override;
    void characterTyped(char Key) override;
    void paint(std::span<const game::Box> region, Surface& surface) override;
    void scrolledTo(Orientation bar, std::int32_t position) override;
    void systemColoursChanged() override;
    void closed() override;

    void readWindowSetting(const LayoutSetting& setting);
    void damage(const game::Box& box);

    TApplication* application_;
    std::vector<TImage> images_;
    // Goes before the pictures it draws.
    std::unique_ptr<NativeWindow> window_;
    AutoScroll scroll_;
    game::Box frame_{};
    game::Box stored_{};
    ShowState windowState_ = ShowState::normal;
    SystemColour colour_ = SystemColour::activeBorder;
    std::int32_t fontHeight_ = 0;
    std::int32_t pixelsPerInch_ = 96;
    std::int32_t textHeight_ = 0;
    std::optional<Colour> background_;
    std::int64_t paintedPixels_ = 0;
};

} // namespace components
