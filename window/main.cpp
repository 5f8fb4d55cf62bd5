#include "window/tapplication.h"
#include "window/tform1.h"

int main(int argc, char* argv[]) {
    window::TApplication::prepareToolkit();
    window::TApplication Application(argc, argv);
    Application.Initialize();
    if (!Application.CreateForm(window::Form1)) {
        return 1;
    }
    return Application.Run();
}
