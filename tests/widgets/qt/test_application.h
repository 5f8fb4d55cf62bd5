#pragma once

namespace components {
class TApplication;
}

namespace widgets::qt::testing {

// The one application object of the test program, made by its main.
components::TApplication& application();
void setApplication(components::TApplication* application);

} // namespace widgets::qt::testing
