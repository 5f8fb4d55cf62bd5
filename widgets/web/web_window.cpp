#include "web_window.h"

#include "canvas_surface.h"
#include "damage_region.h"
#include "key_characters.h"
#include "page.h"

#include <algorithm>

namespace widgets::web {

namespace {

using components::Orientation;

// The bars' colours, as a plain desktop scroll bar has them.
constexpr std::uint32_t kTrough = 0xF0F0F0;
constexpr std::uint32_t kThumb = 0xCDCDCD;
constexpr std::uint32_t kThumbPressed = 0x606060;
constexpr std::uint32_t kGlyph = 0x606060;
constexpr std::uint32_t kArrowPressed = 0x606060;
constexpr std::uint32_t kGlyphPressed = 0xFFFFFF;

// How a held arrow or trough repeats, as desktop bars do.
constexpr std::int32_t kRepeatDelayMs = 350;
// Twenty steps a second, once the first delay is over.
constexpr std::int32_t kRepeatIntervalMs = 50;

// The numbers are those the page sends; pointer() takes whatever is neither down nor move as a
// release.
enum PointerKind { kDown = 0, kMove = 1, kUp = 2 };

std::size_t indexOf(Orientation orientation) {
    return orientation == Orientation::horizontal ? 0 : 1;
}

// The part of a rectangle inside the area, or an empty box. A left of -10 with width 30 becomes 0
// with width 20. The edges are summed in 64 bits, since a caller's rectangle may reach past the
// 32-bit range.
game::Box clipped(const game::Box& rect, components::Size area) {
    const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{rect.Left} + rect.Width, area.Width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{rect.Top} + rect.Height, area.Height);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

// A box along a bar, from `start` for `length` pixels, across its whole thickness.
game::Box alongBar(const game::Box& bar, bool horizontal, std::int32_t start, std::int32_t length) {
    return horizontal ? game::Box{bar.Left + start, bar.Top, length, bar.Height}
                      : game::Box{bar.Left, bar.Top + start, bar.Width, length};
}

// Whether two layouts of a bar differ in nothing but a thumb, which both have.
bool onlyTheThumbMoved(const BarLayout& before, const BarLayout& now) {
    return before.arrow == now.arrow && before.length == now.length && before.thumbLength > 0 &&
           now.thumbLength > 0;
}

} // namespace

WebWindow::WebWindow(components::WindowEvents& events, std::int32_t barThickness)
    : events_(&events), thickness_(barThickness) {
    tank_window_open(this);
    // The room is the whole canvas, bars included; clientSize takes the bars off.
    tank_window_size(&room_.Width, &room_.Height);
    placeBars();
}

WebWindow::~WebWindow() {
    // The pending repeat and the page's pointer to this window both have to go, or a later event
    // would reach a destroyed object.
    tank_window_cancel_call();
    tank_window_open(nullptr);
}

void WebWindow::show(const game::Box& /*restored*/, components::ShowState /*state*/) {
    // The page is the window, and a page cannot be minimized or restored: it is always shown
    // as it stands, the counterpart of a maximized window.
    shown_ = true;
    tank_window_show();
    // From now on the form's frame is the browser window's, as a desktop window's is its own
    // once it is shown.
    tank_window_frame(&frame_.Left);
    events_->frameChanged(frame_);
    invalidateAll();
    // Painted at once, as a desktop window is when it is first exposed: no event would come to
    // paint it before the page's first resize report, a frame later.
    repaint();
}

// A vertical bar takes from the width and a horizontal one from the height: a room of 800 by 600
// with bars 17 thick leaves 783 by 583 when both show. A room smaller than a bar gives 0, not a
// negative size.
components::Size WebWindow::clientSize() const {
    const bool vertical = bars_[indexOf(Orientation::vertical)].shown();
    const bool horizontal = bars_[indexOf(Orientation::horizontal)].shown();
    return {std::max(0, room_.Width - (vertical ? thickness_ : 0)),
            std::max(0, room_.Height - (horizontal ? thickness_ : 0))};
}

ScrollBarControl& WebWindow::bar(Orientation orientation) {
    return bars_[indexOf(orientation)];
}

// Hidden bars are placed too, which does no harm: hit testing and painting both ask whether a bar
// is shown. With both shown in a room of 800 by 600, the bars end at 783 and 583 and leave a
// corner square that belongs to neither.
void WebWindow::placeBars() {
    const std::array<game::Box, 2> before{bars_[0].box(), bars_[1].box()};
    const components::Size area = clientSize();
    bar(Orientation::horizontal)
        .place({0, area.Height, area.Width, thickness_}, Orientation::horizontal);
    bar(Orientation::vertical)
        .place({area.Width, 0, thickness_, area.Height}, Orientation::vertical);
    // A bar that stays where it was is drawn again only where it changes.
    if (bars_[0].box() != before[0] || bars_[1].box() != before[1]) {
        barsStale_ = true;
    }
}

// Both ranges are set and the bars placed before the listener hears anything, so that clientSize()
// already gives the new size inside its handlers. A changed range needs no stale mark, because
// paintBars notices a different layout by itself.
void WebWindow::setScrollBars(const components::ScrollBars& bars) {
    const components::Size before = clientSize();
    bar(Orientation::horizontal).setRange(bars.horizontal);
    bar(Orientation::vertical).setRange(bars.vertical);
    placeBars();
    const components::Size after = clientSize();
    // A bar that went away uncovers a strip the client has not painted: from 783 to 800 wide, the
    // strip starts at 783 and is 17 wide.
    if (after.Width > before.Width) {
        invalidate({before.Width, 0, after.Width - before.Width, after.Height});
    }
    if (after.Height > before.Height) {
        invalidate({0, before.Height, after.Width, after.Height - before.Height});
    }
    for (const Orientation orientation : {Orientation::horizontal, Orientation::vertical}) {
        if (bar(orientation).clampPosition()) {
            events_->scrolledTo(orientation, bar(orientation).position());
        }
    }
    if (after != before) {
        events_->clientResized();
    }
}

void WebWindow::scrollContent(std::int32_t /*dx*/, std::int32_t /*dy*/) {
    // The view moves only when the player works a bar or a range shrinks under it: drawing it
    // all again is as quick as copying it within the canvas, and simpler.
    invalidateAll();
}

void WebWindow::invalidate(const game::Box& rect) {
    // Clipping keeps the damage off the bars, which are drawn apart from the client's painting.
    addDamage(damage_, clipped(rect, clientSize()));
}

void WebWindow::invalidateAll() {
    const components::Size area = clientSize();
    // The whole area covers whatever was noted before.
    damage_.clear();
    addDamage(damage_, {0, 0, area.Width, area.Height});
    barsStale_ = true;
}

void WebWindow::typed(std::string_view key, unsigned modifiers, bool& keptFromBrowser) {
    const KeyResult result = charactersFor(key, modifiers);
    // Set before the characters are sent: if a handler throws, the entry point still returns the
    // right answer to the page.
    keptFromBrowser = result.keptFromBrowser;
    for (const char character : result.characters) {
        events_->characterTyped(character);
    }
}

void WebWindow::resized() {
    components::Size now{};
    tank_window_size(&now.Width, &now.Height);
    if (now == room_) {
        return;
    }
    room_ = now;
    placeBars();
    // A canvas whose size is set loses its pixels.
    invalidateAll();
    events_->clientResized();
}

void WebWindow::coloursChanged() {
    events_->systemColoursChanged();
}

// A browser sends no event when its window is moved, so the frame is compared ahead of each event
// and a move is noticed at the next one.
void WebWindow::refreshFrame() {
    if (!shown_) {
        return;
    }
    game::Box now{};
    // The page writes four numbers from this address on, so the box's four fields must lie one
    // after another, starting with Left.
    tank_window_frame(&now.Left);
    if (now != frame_) {
        frame_ = now;
        events_->frameChanged(frame_);
    }
}

// The control already holds the new position; what remains is to have the bar redrawn and the
// listener told.
void WebWindow::barMoved(Orientation orientation, std::int32_t position) {
    barsStale_ = true;
    events_->scrolledTo(orientation, position);
}

// At most one bar takes the event. A press goes to the bar under the pointer, while moves and the
// release go to the bar that is held, wherever the pointer is by then, so that a drag goes on
// outside the bar.
void WebWindow::pointer(int kind, std::int32_t x, std::int32_t y) {
    for (const Orientation orientation : {Orientation::horizontal, Orientation::vertical}) {
        ScrollBarControl& control = bar(orientation);
        if (kind == kDown) {
            if (control.partAt(x, y) == BarPart::none) {
                continue;
            }
            barsStale_ = true;
            if (const auto moved = control.press(x, y)) {
                barMoved(orientation, *moved);
            }
            // Asked again after the move, because the listener may have hidden the bar meanwhile,
            // which drops the press. A thumb needs no repeat: it follows the pointer.
            if (control.held() && control.pressedPart() != BarPart::thumb) {
                tank_window_call_after(kRepeatDelayMs);
            }
            return;
        }
        if (!control.held()) {
            continue;
        }
        barsStale_ = true;
        if (kind == kMove) {
            control.drag(x, y);
        } else {
            // The call is taken back before the press ends, so that no repeat is left waiting.
            tank_window_cancel_call();
            if (const auto moved = control.release()) {
                barMoved(orientation, *moved);
            }
        }
        return;
    }
}

void WebWindow::heldBarRepeats() {
    for (const Orientation orientation : {Orientation::horizontal, Orientation::vertical}) {
        ScrollBarControl& control = bar(orientation);
        if (!control.held()) {
            continue;
        }
        if (const auto moved = control.repeat()) {
            barMoved(orientation, *moved);
        }
        // Asked for even when nothing moved, so that a pointer that left the arrow and comes back
        // goes on scrolling. The chain ends when the release cancels the call, or when a bar that
        // was hidden is found no longer held.
        tank_window_call_after(kRepeatIntervalMs);
    }
}

void WebWindow::wheel(std::int32_t x, std::int32_t y, double lines) {
    // Over the playfield the wheel does nothing: only the bars scroll the view.
    for (const Orientation orientation : {Orientation::horizontal, Orientation::vertical}) {
        ScrollBarControl& control = bar(orientation);
        if (control.partAt(x, y) != BarPart::none) {
            if (const auto moved = control.wheel(lines)) {
                barMoved(orientation, *moved);
            }
            return;
        }
    }
}

void WebWindow::repaint() {
    // Damage noted before the window is shown is kept until then.
    if (!shown_) {
        return;
    }
    if (!damage_.empty()) {
        CanvasSurface surface(damage_);
        events_->paint(damage_, surface);
        // Cleared only after painting, so that damage outlives an exception and is painted after a
        // later event.
        damage_.clear();
    }
    paintBars();
}

// Draws the bars if they differ from the last drawing: first it gathers the rectangles to redraw,
// then it draws both bars over them from the trough up.
void WebWindow::paintBars() {
    std::array<BarLayout, 2> now{};
    std::array<BarPart, 2> pressed{};
    for (const Orientation orientation : {Orientation::horizontal, Orientation::vertical}) {
        const std::size_t i = indexOf(orientation);
        // A hidden bar counts as an empty layout, so showing or hiding one is a difference like
        // any other, and one that rules out the thumbs-only way.
        now[i] = bars_[i].shown() ? bars_[i].layout() : BarLayout{};
        pressed[i] = bars_[i].pressedPart();
    }
    if (!barsStale_ && now == barsDrawn_ && pressed == pressedDrawn_) {
        return;
    }
    // Where only thumbs moved (a range growing a step a tick as a shell flies off), only the ends
    // that moved are drawn again, not whole bars as wide as the window.
    bool thumbsOnly = !barsStale_ && pressed == pressedDrawn_;
    for (std::size_t i = 0; i < now.size(); ++i) {
        thumbsOnly =
            thumbsOnly && (now[i] == barsDrawn_[i] || onlyTheThumbMoved(barsDrawn_[i], now[i]));
    }
    std::vector<game::Box> area;
    for (const Orientation orientation : {Orientation::horizontal, Orientation::vertical}) {
        const std::size_t i = indexOf(orientation);
        const ScrollBarControl& control = bars_[i];
        if (!control.shown()) {
            continue;
        }
        if (!thumbsOnly) {
            area.push_back(control.box());
            continue;
        }
        const BarLayout& before = barsDrawn_[i];
        // A thumb going from 79..120 to 84..125 changes only at 79..84 and 120..125. Each pair
        // holds an end's old and new place, and sorting it serves moves both ways as well as a
        // thumb that grows or shrinks.
        const std::int32_t ends[2][2] = {
            {before.thumbStart, now[i].thumbStart},
            {before.thumbStart + before.thumbLength, now[i].thumbStart + now[i].thumbLength}};
        for (const auto& end : ends) {
            const auto [from, to] = std::minmax(end[0], end[1]);
            if (to > from) {
                area.push_back(alongBar(control.box(), orientation == Orientation::horizontal, from,
                                        to - from));
            }
        }
    }
    // Noted before the early return below, so that bars which have just been hidden are not
    // compared again at each event.
    barsStale_ = false;
    barsDrawn_ = now;
    pressedDrawn_ = pressed;
    const components::Size client = clientSize();
    const bool corner = bars_[0].shown() && bars_[1].shown();
    // The square where the bars meet lies in neither box nor in the client area, so it has to be
    // added here; a moving thumb never touches it.
    if (corner && !thumbsOnly) {
        area.push_back({client.Width, client.Height, thickness_, thickness_});
    }
    if (area.empty()) {
        return;
    }
    // Drawing is cut at these rectangles, so the code below can draw each bar in full even when
    // only the ends of a thumb are to change. The surface has to live until the last arrow is
    // drawn.
    CanvasSurface surface(area);
    for (const game::Box& part : area) {
        surface.fillColour(part, kTrough);
    }
    for (const Orientation orientation : {Orientation::horizontal, Orientation::vertical}) {
        const ScrollBarControl& control = bar(orientation);
        if (!control.shown()) {
            continue;
        }
        const BarLayout layout = control.layout();
        const game::Box& box = control.box();
        const bool horizontal = orientation == Orientation::horizontal;
        auto along = [&](std::int32_t start, std::int32_t length) {
            return alongBar(box, horizontal, start, length);
        };
        if (layout.thumbLength > 0) {
            const bool pressedThumb = control.pressedPart() == BarPart::thumb;
            // A bar 17 thick leaves 2 pixels free on each side, for a thumb 13 across; a thin one
            // still leaves 1.
            const std::int32_t inset = std::max(1, thickness_ / 8);
            game::Box thumb = along(layout.thumbStart, layout.thumbLength);
            if (horizontal) {
                thumb.Top += inset;
                thumb.Height -= 2 * inset;
            } else {
                thumb.Left += inset;
                thumb.Width -= 2 * inset;
            }
            surface.fillColour(thumb, pressedThumb ? kThumbPressed : kThumb);
        }
        const std::array<std::pair<BarPart, std::int32_t>, 2> arrows{{
            {BarPart::lineBack, 0},
            {BarPart::lineForward, layout.length - layout.arrow},
        }};
        // The forward arrow starts its own length before the bar's end, at 183 for a bar of 200
        // with arrows of 17.
        for (const auto& [part, start] : arrows) {
            const game::Box square = along(start, layout.arrow);
            const bool pressedArrow = control.pressedPart() == part;
            if (pressedArrow) {
                surface.fillColour(square, kArrowPressed);
            }
            // Left is 0 and up is 1, and the forward arrow adds 2 to either: a vertical bar's
            // lower arrow is 1 + 2 = 3, down.
            const std::int32_t direction =
                (horizontal ? 0 : 1) + (part == BarPart::lineForward ? 2 : 0);
            // On a bar too short for two squares the arrow's box is narrower one way, and the
            // glyph takes the smaller side to stay inside it.
            tank_canvas_arrow(square.Left, square.Top, std::min(square.Width, square.Height),
                              direction, pressedArrow ? kGlyphPressed : kGlyph);
        }
    }
}

} // namespace widgets::web
