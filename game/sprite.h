#pragma once

#include "box.h"

#include <cstdint>
#include <string_view>

namespace game {

class Sprite;

// Told of every real change of a sprite, right after the new value is stored. The window uses
// it for damage and scroll extents and may shift every sprite (Sprite::scrollBy) from inside.
class SpriteObserver {
public:
    virtual void spriteChanged(const Sprite& sprite, const Box& before, bool wasVisible) = 0;

protected:
    ~SpriteObserver() = default;
};

class Sprite {
public:
    Sprite(std::string_view name, const Box& bounds, SpriteObserver& observer)
        : name_(name), bounds_(bounds), observer_(&observer) {}

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    std::string_view name() const { return name_; }

    std::int32_t Left() const { return bounds_.Left; }
    std::int32_t Top() const { return bounds_.Top; }
    std::int32_t Width() const { return bounds_.Width; }
    std::int32_t Height() const { return bounds_.Height; }
    bool Visible() const { return visible_; }
    const Box& bounds() const { return bounds_; }

    void setLeft(std::int32_t value);
    void setTop(std::int32_t value);
    void setVisible(bool value);
    void setBounds(const Box& value);

    // Scrolling moves the content under the sprites: positions change, nothing is reported.
    void scrollBy(std::int32_t dx, std::int32_t dy);

private:
    void change(const Box& bounds, bool visible);

    std::string_view name_;
    Box bounds_;
    bool visible_ = true;
    SpriteObserver* observer_;
};

} // namespace game
