/*
 * Each setter builds the sprite's complete new bounds and visibility and hands them to change(),
 * which drops equal values, stores the others and then tells the observer; scrollBy alone bypasses
 * it.
 */
#include "sprite.h"

#include "wrapping.h"

namespace game {

void Sprite::setLeft(std::int32_t value) {
    Box bounds = bounds_;
    bounds.Left = value;
    change(bounds, visible_);
}

void Sprite::setTop(std::int32_t value) {
    Box bounds = bounds_;
    bounds.Top = value;
    change(bounds, visible_);
}

void Sprite::setVisible(bool value) {
    change(bounds_, value);
}

void Sprite::setBounds(const Box& value) {
    change(value, visible_);
}

void Sprite::scrollBy(std::int32_t dx, std::int32_t dy) {
    bounds_.Left = wrappingAdd(bounds_.Left, dx);
    bounds_.Top = wrappingAdd(bounds_.Top, dy);
}

void Sprite::change(const Box& bounds, bool visible) {
    if (bounds == bounds_ && visible == visible_) {
        return;
    }
    // Copied before the store, and kept apart from bounds_, which the observer may shift through
    // scrollBy.
    const Box before = bounds_;
    const bool wasVisible = visible_;
    bounds_ = bounds;
    visible_ = visible;
    observer_->spriteChanged(*this, before, wasVisible);
}

} // namespace game
