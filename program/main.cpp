/*
 * Runs Form1 on the Qt widget set. The display is checked and the toolkit prepared before the
 * widget set is built; a display problem or a failed form ends the program with 1.
 */
#include "components/tapplication.h"
#include "components/tform1.h"
#include "widgets/qt/qt_widget_set.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (const auto problem = widgets::qt::QtWidgetSet::prepareDisplay()) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    widgets::qt::QtWidgetSet::prepareToolkit();
    widgets::qt::QtWidgetSet toolkit(argc, argv);
    components::TApplication Application(toolkit, argc > 0 && argv[0] != nullptr ? argv[0] : "");
    Application.Initialize();
    if (!Application.CreateForm(components::Form1)) {
        return 1;
    }
    return Application.Run();
}
