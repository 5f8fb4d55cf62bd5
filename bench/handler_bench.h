#pragma once

#include "shown_windows.h"

namespace bench {

// FormKeyPress from each steady facing with each key, and each shell's tick handler: the
// handler alone (a null observer), and with its notifications going to the real window.
void registerHandlerBenchmarks(ShownWindows& windows);

// One tick as the player sees it: the handler, the damage it marks and the repaint, against
// the bare window repainting the same strip.
void registerPlayerTickBenchmarks(ShownWindows& windows);

} // namespace bench
