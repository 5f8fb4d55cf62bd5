/*
 * Runs Form1 on the Win32 widget set, declared first so that it outlives the application using it.
 */
#include "components/tapplication.h"
#include "components/tform1.h"
#include "widgets/win32/win32_widget_set.h"

int main(int argc, char* argv[]) {
    widgets::win32::Win32WidgetSet toolkit(argc, argv);
    components::TApplication Application(toolkit, widgets::win32::Win32WidgetSet::programPath());
    Application.Initialize();
    if (!Application.CreateForm(components::Form1)) {
        return 1;
    }
    return Application.Run();
}
