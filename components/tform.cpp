#include "tform.h"

#include "client_area.h"
#include "density.h"
#include "stored_damage.h"
#include "tapplication.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace components {

namespace {

template <class Value> struct Named {
    std::string_view name;
    Value value;
};

constexpr std::array<Named<SystemColour>, 1> kSystemColours{{
    {"clActiveBorder", SystemColour::activeBorder},
}};

constexpr std::array<Named<ShowState>, 3> kWindowStates{{
    {"wsNormal", ShowState::normal},
    {"wsMinimized", ShowState::minimized},
    {"wsMaximized", ShowState::maximized},
}};

// The value a stored setting names, or a LayoutError that says what the setting must name.
template <class Value, std::size_t N>
Value namedIn(const std::array<Named<Value>, N>& table, const LayoutSetting& setting,
              std::string_view mustBe) {
    for (const Named<Value>& entry : table) {
        if (entry.name == setting.value) {
            return entry.value;
        }
    }
    throw LayoutError(setting.line,
                      setting.name + " \"" + setting.value + "\" is not " + std::string(mustBe));
}

} // namespace

TForm::TForm(TApplication& application)
    : application_(&application), window_(application.widgets().createWindow(*this)),
      scroll_(*window_, images_) {
    images_.reserve(8);
}

TForm::~TForm() {
    // The window may still report while it goes; nothing of this form may be reached then.
    window_.reset();
}

void TForm::Build() {
    const auto damage = storedDamageFromEnvironment();
    const std::string_view layout =
        damage && damage->layout ? damagedLayout(storedLayoutText()) : storedLayoutText();
    Build(layout, application_->widgets().screenPixelsPerInch());
}

void TForm::Build(std::string_view layout, std::int32_t screenPixelsPerInch) {
    readLayout(layout);
    layoutRead();
    scaleForDensity(screenPixelsPerInch);
    if (OnCreate) {
        application_->HandleEvent([this] { OnCreate(this); });
    }
}

void TForm::readLayout(std::string_view text) {
    const std::vector<LayoutObject> objects = parseLayout(text);
    if (objects.empty() || objects.front().kind != "window") {
        throw LayoutError(objects.empty() ? 1 : objects.front().line,
                          "the layout must begin with the window's settings");
    }
    for (const LayoutSetting& setting : objects.front().settings) {
        readWindowSetting(setting);
    }
    for (auto child = objects.begin() + 1; child != objects.end(); ++child) {
        readChild(*child);
    }
}

void TForm::readWindowSetting(const LayoutSetting& setting) {
    const std::string& name = setting.name;
    auto bounded = [&setting](std::int32_t low, std::int32_t high) {
        const std::int32_t value = setting.integer();
        if (value < low || value > high) {
            throw LayoutError(setting.line, setting.name + " must lie between " +
                                                std::to_string(low) + " and " +
                                                std::to_string(high));
        }
        return value;
    };
    if (name == "Left") {
        stored_.Left = frame_.Left = setting.integer();
    } else if (name == "Top") {
        stored_.Top = frame_.Top = setting.integer();
    } else if (name == "Width") {
        stored_.Width = frame_.Width = bounded(1, 100000);
    } else if (name == "Height") {
        stored_.Height = frame_.Height = bounded(1, 100000);
    } else if (name == "Color") {
        colour_ = namedIn(kSystemColours, setting, "a colour this window knows");
    } else if (name == "Font.Height") {
        fontHeight_ = bounded(-1000, 1000);
    } else if (name == "Font.Charset" || name == "Font.Color" || name == "Font.Name" ||
               name == "Font.Style") {
        // The font draws nothing: only its height matters, for scaling.
    } else if (name == "OldCreateOrder") {
        if (setting.boolean()) {
            throw LayoutError(setting.line,
                              "OnCreate runs after the whole layout: OldCreateOrder must be false");
        }
    } else if (name == "WindowState") {
        windowState_ = namedIn(kWindowStates, setting, "a window state");
    } else if (name == "OnCreate") {
        OnCreate = notifyHandler(setting.value);
        if (!OnCreate) {
            throw LayoutError(setting.line, "the form has no handler \"" + setting.value + "\"");
        }
    } else if (name == "OnKeyPress") {
        OnKeyPress = keyHandler(setting.value);
        if (!OnKeyPress) {
            throw LayoutError(setting.line,
                              "the form has no key handler \"" + setting.value + "\"");
        }
    } else if (name == "PixelsPerInch") {
        pixelsPerInch_ = bounded(1, 10000);
    } else if (name == "TextHeight") {
        textHeight_ = bounded(1, 10000);
    } else {
        throw LayoutError(setting.line, "the window has no setting \"" + name + "\"");
    }
}

void TForm::addImage(game::Sprite& sprite, std::unique_ptr<NativePicture> picture) {
    images_.push_back({&sprite, std::move(picture)});
    if (sprite.Visible()) {
        damage(sprite.bounds());
    }
    scroll_.updateExtents();
}

void TForm::scaleForDensity(std::int32_t screenPixelsPerInch) {
    if (textHeight_ == 0) {
        return; // nothing to measure against
    }
    const std::int32_t font = scaledFontHeight(fontHeight_, pixelsPerInch_, screenPixelsPerInch);
    const std::int32_t measured = textHeightOfZero(font);
    if (measured == textHeight_) {
        return;
    }
    for (TImage& image : images_) {
        image.sprite->setBounds(scaleBox(image.sprite->bounds(), measured, textHeight_));
    }
}

void TForm::Show(bool minimized) {
    window_->show(stored_, minimized ? ShowState::minimized : windowState_);
}

void TForm::imageChanged(const game::Sprite& sprite, const game::Box& before, bool wasVisible) {
    const Size area = window_->clientSize();
    const game::Box old = wasVisible ? visiblePart(before, area) : game::Box{};
    const game::Box now = sprite.Visible() ? visiblePart(sprite.bounds(), area) : game::Box{};
    // Each request costs the toolkit more than the pixels: a shell's step, whose two boxes
    // together make one rectangle, is asked for at once.
    if (formsOneRectangle(old, now)) {
        window_->invalidate(united(old, now));
    } else {
        for (const game::Box& part : {old, now}) {
            if (!isEmpty(part)) {
                window_->invalidate(part);
            }
        }
    }
    scroll_.updateExtents();
}

void TForm::damage(const game::Box& box) {
    const game::Box part = visiblePart(box, window_->clientSize());
    if (!isEmpty(part)) {
        window_->invalidate(part);
    }
}

Colour TForm::backgroundColour() {
    if (!background_) {
        background_ = application_->widgets().systemColour(colour_);
    }
    return *background_;
}

void TForm::frameChanged(const game::Box& outer) {
    frame_ = outer;
}

void TForm::clientResized() {
    scroll_.updateExtents();
}

void TForm::characterTyped(char Key) {
    if (OnKeyPress) {
        application_->HandleEvent([this, &Key] { OnKeyPress(this, Key); });
    }
}

void TForm::paint(std::span<const game::Box> region, Surface& surface) {
    const Colour background = backgroundColour();
    for (const game::Box& rect : region) {
        paintedPixels_ += std::int64_t{rect.Width} * rect.Height;
        surface.fill(rect, background);
    }
    const Size area = window_->clientSize();
    for (const TImage& image : images_) {
        if (!image.sprite->Visible()) {
            continue;
        }
        const game::Box& box = image.sprite->bounds();
        const game::Box shown = visiblePart(box, area);
        if (isEmpty(shown) || !meets(region, shown)) {
            continue;
        }
        // The picture is cut at the box's edges and at the client area; whatever part of a
        // box the picture does not reach (a box scaled larger) keeps the background.
        const Size picture = image.Picture->size();
        const std::int64_t sourceX = std::int64_t{shown.Left} - box.Left;
        const std::int64_t sourceY = std::int64_t{shown.Top} - box.Top;
        if (sourceX >= picture.Width || sourceY >= picture.Height) {
            continue;
        }
        const auto x = static_cast<std::int32_t>(sourceX);
        const auto y = static_cast<std::int32_t>(sourceY);
        const game::Box source{x, y, std::min(shown.Width, picture.Width - x),
                               std::min(shown.Height, picture.Height - y)};
        surface.drawPicture(shown.Left, shown.Top, *image.Picture, source);
    }
}

void TForm::scrolledTo(Orientation bar, std::int32_t position) {
    scroll_.scrolledTo(bar, position);
}

void TForm::systemColoursChanged() {
    background_.reset();
    window_->invalidateAll();
}

void TForm::closed() {
    // Closing the main window ends the application, also from inside an open error box.
    if (application_->MainForm() == this) {
        application_->Terminate();
    }
}

} // namespace components
