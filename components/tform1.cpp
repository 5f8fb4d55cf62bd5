#include "tform1.h"

#include "stored_damage.h"
#include "tapplication.h"

#include "sprites/stored_picture_reader.h"
#include "sprites/stored_pictures.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace components {

TForm1* Form1 = nullptr;

namespace {

using NotifyMethod = void (TForm1::*)(TObject*);
using KeyMethod = void (TForm1::*)(TObject*, char&);

struct NotifyBinding {
    std::string_view name;
    NotifyMethod method;
};

constexpr std::array<NotifyBinding, 5> kNotifyHandlers{{
    {"FormCreate", &TForm1::FormCreate},
    {"TdesnoTimer", &TForm1::TdesnoTimer},
    {"TlevoTimer", &TForm1::TlevoTimer},
    {"TgoreTimer", &TForm1::TgoreTimer},
    {"TdoleTimer", &TForm1::TdoleTimer},
}};

constexpr std::string_view kKeyHandlerName = "FormKeyPress";

std::optional<game::SpriteName> spriteNamed(std::string_view name) {
    for (const auto& stored : game::kStoredSprites) {
        if (stored.text == name) {
            return stored.name;
        }
    }
    return std::nullopt;
}

// Test hook: TANK_TEST_START=<Left>,<Top> starts the tank there, for positions that no test
// could drive it to in its time, such as the 32-bit limits.
std::optional<std::pair<std::int32_t, std::int32_t>> testStart() {
    const char* text = std::getenv("TANK_TEST_START");
    if (text == nullptr) {
        return std::nullopt;
    }
    const char* end = text + std::strlen(text);
    std::int32_t left = 0;
    std::int32_t top = 0;
    const auto [comma, leftError] = std::from_chars(text, end, left);
    if (leftError != std::errc{} || comma == end || *comma != ',') {
        return std::nullopt;
    }
    const auto [rest, topError] = std::from_chars(comma + 1, end, top);
    if (topError != std::errc{} || rest != end) {
        return std::nullopt;
    }
    return std::pair{left, top};
}

// The pictures built into the program, one of them damaged when the test hook asks for it.
std::function<std::optional<std::span<const std::uint8_t>>(std::string_view)> builtInPictures() {
    const auto damage = storedDamageFromEnvironment();
    if (!damage || damage->picture.empty()) {
        return sprites::storedPicture;
    }
    auto kept = std::make_shared<std::vector<std::uint8_t>>();
    return [name = damage->picture,
            kept](std::string_view asked) -> std::optional<std::span<const std::uint8_t>> {
        const auto block = sprites::storedPicture(asked);
        if (!block || asked != name) {
            return block;
        }
        *kept = damagedPicture(*block);
        return std::span<const std::uint8_t>(*kept);
    };
}

std::optional<game::Direction> timerNamed(std::string_view name) {
    for (const auto& parts : game::kDirectionParts) {
        if (parts.timer == name) {
            return parts.direction;
        }
    }
    return std::nullopt;
}

} // namespace

TForm1::TForm1(TApplication& application)
    : TForm(application), playfield(*this, *this, *this), pictureSource(builtInPictures()) {}

TForm1::~TForm1() {
    // The timers go first, so no tick can reach a playfield that is being torn down.
    for (auto& timer : timers_) {
        timer.reset();
    }
}

void TForm1::FormKeyPress(TObject* /*Sender*/, char& Key) {
    application().trace().line("key", static_cast<unsigned char>(Key));
    playfield.FormKeyPress(Key);
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    application().trace().line("create");
    playfield.FormCreate();
    if (const auto start = testStart()) {
        playfield.tan1.setLeft(start->first);
        playfield.tan1.setTop(start->second);
    }
}

void TForm1::TdesnoTimer(TObject* /*Sender*/) {
    application().trace().line("tick Tdesno");
    playfield.TdesnoTimer();
}

void TForm1::TlevoTimer(TObject* /*Sender*/) {
    application().trace().line("tick Tlevo");
    playfield.TlevoTimer();
}

void TForm1::TgoreTimer(TObject* /*Sender*/) {
    application().trace().line("tick Tgore");
    playfield.TgoreTimer();
}

void TForm1::TdoleTimer(TObject* /*Sender*/) {
    application().trace().line("tick Tdole");
    playfield.TdoleTimer();
}

std::function<void(TObject*)> TForm1::notifyHandler(const std::string& name) {
    for (const auto& binding : kNotifyHandlers) {
        if (binding.name == name) {
            return [this, method = binding.method](TObject* Sender) { (this->*method)(Sender); };
        }
    }
    return {};
}

std::function<void(TObject*, char&)> TForm1::keyHandler(const std::string& name) {
    if (name != kKeyHandlerName) {
        return {};
    }
    const KeyMethod method = &TForm1::FormKeyPress;
    return [this, method](TObject* Sender, char& Key) { (this->*method)(Sender, Key); };
}

void TForm1::readChild(const LayoutObject& child) {
    if (child.kind == "image") {
        readImage(child);
    } else if (child.kind == "timer") {
        readTimer(child);
    } else {
        throw LayoutError(child.line,
                          "\"" + child.kind + "\" is not a kind of child this window has");
    }
}

void TForm1::readImage(const LayoutObject& child) {
    const auto name = spriteNamed(child.name);
    if (!name) {
        throw LayoutError(child.line, "TForm1 has no picture box named \"" + child.name + "\"");
    }
    if (imageRead_[game::indexOf(*name)]) {
        throw LayoutError(child.line, "picture box \"" + child.name + "\" appears twice");
    }
    game::Sprite& sprite = playfield.sprite(*name);
    game::Box bounds{};
    std::unique_ptr<NativePicture> picture;
    for (const LayoutSetting& setting : child.settings) {
        if (setting.name == "Left") {
            bounds.Left = setting.integer();
        } else if (setting.name == "Top") {
            bounds.Top = setting.integer();
        } else if (setting.name == "Width") {
            bounds.Width = setting.integer();
        } else if (setting.name == "Height") {
            bounds.Height = setting.integer();
        } else if (setting.name == "Picture") {
            const auto block = pictureSource(setting.value);
            if (!block) {
                throw LayoutError(setting.line,
                                  "no stored picture named \"" + setting.value + "\"");
            }
            try {
                picture = application().widgets().makePicture(
                    sprites::readStoredPicture(setting.value, *block));
            } catch (const sprites::PictureError& error) {
                throw LayoutError(setting.line, error.what());
            }
        } else {
            throw LayoutError(setting.line,
                              "a picture box has no setting \"" + setting.name + "\"");
        }
    }
    if (bounds.Width < 0 || bounds.Height < 0) {
        throw LayoutError(child.line, "picture box \"" + child.name + "\" has a negative size");
    }
    if (!picture) {
        throw LayoutError(child.line, "picture box \"" + child.name + "\" has no Picture");
    }
    imageRead_[game::indexOf(*name)] = true;
    sprite.setBounds(bounds);
    addImage(sprite, std::move(picture));
}

void TForm1::readTimer(const LayoutObject& child) {
    const auto shell = timerNamed(child.name);
    if (!shell) {
        throw LayoutError(child.line, "TForm1 has no timer named \"" + child.name + "\"");
    }
    if (timers_[game::indexOf(*shell)]) {
        throw LayoutError(child.line, "timer \"" + child.name + "\" appears twice");
    }
    auto& slot = timers_[game::indexOf(*shell)];
    slot = std::make_unique<TTimer>(application(), application().timerPool());
    game::ShellTimer& model = playfield.timer(*shell);
    for (const LayoutSetting& setting : child.settings) {
        if (setting.name == "Enabled") {
            model.setEnabled(setting.boolean());
        } else if (setting.name == "Interval") {
            const std::int32_t interval = setting.integer();
            if (interval < 1) {
                throw LayoutError(setting.line, "Interval must be at least 1 ms");
            }
            model.setInterval(interval);
            slot->setInterval(interval);
        } else if (setting.name == "OnTimer") {
            slot->OnTimer = notifyHandler(setting.value);
            if (!slot->OnTimer) {
                throw LayoutError(setting.line,
                                  "the form has no handler \"" + setting.value + "\"");
            }
        } else if (setting.name == "Left" || setting.name == "Top") {
            setting.integer(); // only places the timer's symbol in the design tool
        } else {
            throw LayoutError(setting.line, "a timer has no setting \"" + setting.name + "\"");
        }
    }
}

void TForm1::layoutRead() {
    for (const auto& stored : game::kStoredSprites) {
        if (!imageRead_[game::indexOf(stored.name)]) {
            throw LayoutError("the layout has no picture box \"" + std::string(stored.text) + "\"");
        }
    }
    for (const auto& parts : game::kDirectionParts) {
        if (!timers_[game::indexOf(parts.direction)]) {
            throw LayoutError("the layout has no timer \"" + std::string(parts.timer) + "\"");
        }
    }
}

void TForm1::spriteChanged(const game::Sprite& sprite, const game::Box& before, bool wasVisible) {
    imageChanged(sprite, before, wasVisible);
}

void TForm1::startTimer(game::Direction shell, std::int32_t intervalMs) {
    TTimer& platform = timer(shell);
    platform.setInterval(intervalMs);
    platform.setEnabled(true);
}

void TForm1::stopTimer(game::Direction shell) {
    timer(shell).setEnabled(false);
}

} // namespace components
