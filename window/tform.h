#pragma once

#include "auto_scroll.h"
#include "game/box.h"
#include "game/sprite.h"
#include "game/window_top.h"
#include "stored_layout.h"
#include "timage.h"
#include "window_frame.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace window {

class TApplication;

// A main window whose client area shows picture boxes over a plain background and scrolls
// automatically while visible boxes reach past its right or bottom edge. It keeps its own
// outer rectangle in screen coordinates (Left, Top, Width, Height), hands typed characters to
// OnKeyPress, and paints only what changed.
class TForm : public QAbstractScrollArea, public game::WindowTop {
public:
    explicit TForm(TApplication& application);
    ~TForm() override;

    // The outer frame in screen coordinates; while minimized, the rectangle from before. Where
    // the desktop keeps the window's place to itself, the window stands at 0, 0.
    std::int32_t Left() const { return frame_.current().Left; }
    std::int32_t Top() const override { return frame_.current().Top; }
    std::int32_t Width() const { return frame_.current().Width; }
    std::int32_t Height() const { return frame_.current().Height; }

    std::function<void(QObject* Sender)> OnCreate;
    std::function<void(QObject* Sender, char& Key)> OnKeyPress;

    enum class WindowState { normal, minimized, maximized };
    WindowState storedWindowState() const { return windowState_; }

    // Builds the window: defaults, stored layout, density scaling, then OnCreate.
    void Build();
    void Build(std::string_view layout, std::int32_t screenPixelsPerInch);

    // Shows the window as its stored state (or the launcher) asks.
    void showAsStored(bool minimized);

    // Reports one sprite's change: damage and scroll extents.
    void imageChanged(const game::Sprite& sprite, const game::Box& before, bool wasVisible);

    const std::vector<TImage>& images() const { return images_; }
    QColor backgroundColour();

    // What the last repaint covered and the pixels painted since the counter was reset, so that
    // tests and benchmarks can see how much a change costs.
    const QRegion& lastPaintedRegion() const { return lastPainted_; }
    std::int64_t paintedPixels() const { return paintedPixels_; }
    void resetPaintedPixels() { paintedPixels_ = 0; }

protected:
    // Called for each child of the stored layout; a form that has children reads them here.
    virtual void readChild(const LayoutObject& child) = 0;
    // Called once all of the layout has been read.
    virtual void layoutRead() {}
    // Binds the form's events to the handlers the layout names.
    virtual std::function<void(QObject*)> notifyHandler(const std::string& name) = 0;
    virtual std::function<void(QObject*, char&)> keyHandler(const std::string& name) = 0;

    TApplication& application() { return *application_; }
    void addImage(game::Sprite& sprite, QImage picture);
    void readLayout(std::string_view text);
    void scaleForDensity(std::int32_t screenPixelsPerInch);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void readWindowSetting(const LayoutSetting& setting);
    void KeyPress(char Key);
    void damage(const game::Box& box);

    TApplication* application_;
    std::vector<TImage> images_;
    AutoScroll scroll_;
    WindowFrame frame_;
    WindowState windowState_ = WindowState::normal;
    std::int32_t fontHeight_ = 0;
    std::int32_t pixelsPerInch_ = 96;
    std::int32_t textHeight_ = 0;
    std::optional<QColor> background_;
    QRegion lastPainted_;
    std::int64_t paintedPixels_ = 0;
};

} // namespace window
