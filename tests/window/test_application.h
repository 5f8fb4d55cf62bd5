#pragma once

namespace window {
class TApplication;
}

namespace window::testing {

// The one application object of the test program, made by its main.
TApplication& application();
void setApplication(TApplication* application);

} // namespace window::testing
