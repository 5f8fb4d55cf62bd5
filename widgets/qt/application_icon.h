#pragma once

#include <QIcon>
#include <QImage>

namespace widgets::qt {

// The program's icon: the tank facing up, 32 × 32 in the 16 colours of the classic palette.
QImage iconImage();
// The same design at a larger size, each icon pixel a square, for docks and menus.
QImage largeIconImage(int scale);
QIcon applicationIcon();

} // namespace widgets::qt
