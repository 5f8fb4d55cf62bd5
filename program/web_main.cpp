#include "components/tapplication.h"
#include "components/tform1.h"
#include "widgets/web/web_widget_set.h"

// The browser runs the loop after main has returned, so what it serves lives on with the page.
int main() {
    widgets::web::WebWidgetSet::takeTestHooks();
    static widgets::web::WebWidgetSet toolkit;
    static components::TApplication Application(toolkit, "tank.wasm");
    Application.Initialize();
    if (!Application.CreateForm(components::Form1)) {
        return 1;
    }
    return Application.Run();
}
