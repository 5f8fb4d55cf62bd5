#pragma once

#include "timer_pool.h"
#include "trace.h"
#include "widget_set.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace components {

class TForm;

// The application object: its title, the main window, the run of the message loop, and the
// error box that catches what a handler raises. The widget set must outlive it.
class TApplication {
public:
    TApplication(WidgetSet& widgets, std::string_view programPath);
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Title() const { return title_; }

    void Initialize() {}

    // Makes the form, stores it in the reference before building it, builds it from its stored
    // layout and calls its OnCreate. The first form made becomes the main window. A layout that
    // cannot be read is shown in the error box; the result is then false.
    template <class Form> bool CreateForm(Form*& reference);

    // Shows the main window and runs the message loop until the window is closed. The window is
    // destroyed, its timers with it, before this returns; unless the platform runs the loop on
    // after the call (a browser), where this returns at once and the window lives on.
    int Run();
    // Ends the message loop, an open error box's included.
    void Terminate();

    // Runs one handler; an error it raises is shown in the error box and the loop goes on.
    // No exception may cross the toolkit's event loop.
    template <class Handler> void HandleEvent(Handler&& handler);
    void ShowException(const std::string& message);

    WidgetSet& widgets() { return *widgets_; }
    TimerPool& timerPool() { return timers_; }
    Trace& trace() { return trace_; }
    TForm* MainForm() const { return mainForm_.get(); }

private:
    // Makes and builds a form; what that raises, the window's own making included, is shown in
    // the error box.
    bool adopt(const std::function<std::unique_ptr<TForm>()>& create);

    WidgetSet* widgets_;
    std::string title_;
    TimerPool timers_;
    Trace trace_;
    std::unique_ptr<TForm> mainForm_;
    std::vector<std::unique_ptr<TForm>> otherForms_;
};

template <class Handler> void TApplication::HandleEvent(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error.what());
    }
}

template <class Form> bool TApplication::CreateForm(Form*& reference) {
    const bool ok = adopt([this, &reference]() -> std::unique_ptr<TForm> {
        auto form = std::make_unique<Form>(*this);
        reference = form.get();
        form->Build();
        return form;
    });
    if (!ok) {
        reference = nullptr;
    }
    return ok;
}

} // namespace components
