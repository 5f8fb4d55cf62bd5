#pragma once

#include "game/playfield.h"
#include "tform.h"
#include "ttimer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace components {

// The game's main window: the playfield with its pictures and its four shell timers, and the
// handlers that the stored layout binds by name.
class TForm1 : public TForm, private game::SpriteObserver, private game::TimerSwitch {
public:
    explicit TForm1(TApplication& application);
    ~TForm1() override;

    game::Playfield playfield;

    void FormKeyPress(TObject* Sender, char& Key);
    void FormCreate(TObject* Sender);
    void TdesnoTimer(TObject* Sender);
    void TlevoTimer(TObject* Sender);
    void TgoreTimer(TObject* Sender);
    void TdoleTimer(TObject* Sender);

    TTimer& timer(game::Direction shell) { return *timers_[game::indexOf(shell)]; }

    // Where the layout's pictures come from: the ones built into the program.
    std::function<std::optional<std::span<const std::uint8_t>>(std::string_view name)>
        pictureSource;

protected:
    void readChild(const LayoutObject& child) override;
    void layoutRead() override;
    std::function<void(TObject*)> notifyHandler(const std::string& name) override;
    std::function<void(TObject*, char&)> keyHandler(const std::string& name) override;

private:
    void readImage(const LayoutObject& child);
    void readTimer(const LayoutObject& child);

    void spriteChanged(const game::Sprite& sprite, const game::Box& before,
                       bool wasVisible) override;
    void startTimer(game::Direction shell, std::int32_t intervalMs) override;
    void stopTimer(game::Direction shell) override;

    std::array<bool, 8> imageRead_{};
    std::array<std::unique_ptr<TTimer>, 4> timers_;
};

// The one main window, valid from before its layout is read until the program ends.
extern TForm1* Form1;

} // namespace components
