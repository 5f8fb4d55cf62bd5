// Reads what a window shows on the X server, as a player would see it, and reports whether
// scroll bars are drawn along its bottom and right edges and how many pixels inside differ
// from the background. The background is taken from the top-left pixel, where no test puts a
// sprite.
//
//   tank_window_probe WINDOW-ID   prints: width=W height=H bottom_bar=0|1 right_bar=0|1 drawn=N

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Wider than any style's scroll bar, narrower than a sprite can hide.
constexpr int kStrip = 20;
// The bar's own arrows and ends differ from the groove: look at its middle part only.
constexpr int kEnds = 40;

struct ImageCloser {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        std::fprintf(stderr, "no window %s\n", argv[1]);
        return 1;
    }
    const int width = attributes.width;
    const int height = attributes.height;
    const std::unique_ptr<XImage, ImageCloser> image(
        XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap));
    if (!image || width <= 2 * kEnds || height <= 2 * kEnds) {
        std::fprintf(stderr, "cannot read the window's pixels\n");
        return 1;
    }
    const unsigned long background = XGetPixel(image.get(), 0, 0);
    auto differs = [&](int x, int y) { return XGetPixel(image.get(), x, y) != background; };

    int bottom = 0;
    for (int x = kEnds; x < width - kEnds; ++x) {
        bottom += differs(x, height - 1) || differs(x, height - kStrip / 2) ? 1 : 0;
    }
    int right = 0;
    for (int y = kEnds; y < height - kEnds; ++y) {
        right += differs(width - 1, y) || differs(width - kStrip / 2, y) ? 1 : 0;
    }
    long drawn = 0;
    for (int y = 0; y < height - kStrip; ++y) {
        for (int x = 0; x < width - kStrip; ++x) {
            drawn += differs(x, y) ? 1 : 0;
        }
    }
    // A bar is drawn over the whole strip; a stray sprite would cover only part of it.
    std::printf("width=%d height=%d bottom_bar=%d right_bar=%d drawn=%ld\n", width, height,
                bottom > (width - 2 * kEnds) / 2 ? 1 : 0, right > (height - 2 * kEnds) / 2 ? 1 : 0,
                drawn);
    XCloseDisplay(display);
    return 0;
}
