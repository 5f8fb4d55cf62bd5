#pragma once

#include "main_window_close.h"
#include "timer_pool.h"
#include "trace.h"

#include <QApplication>
#include <QIcon>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace window {

class TForm;

// The application object: its title and icon, the main window, the run of the message loop,
// and the error box that catches what a handler raises.
class TApplication {
public:
    // Must run before the application object exists: one picture pixel is one screen pixel.
    static void prepareToolkit();

    TApplication(int& argc, char** argv);
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const QString& Title() const { return title_; }
    const QIcon& Icon() const { return icon_; }

    void Initialize() {}

    // Makes the form, stores it in the reference before building it, builds it from its stored
    // layout and calls its OnCreate. The first form made becomes the main window. A layout that
    // cannot be read is shown in the error box; the result is then false.
    template <class Form> bool CreateForm(Form*& reference);

    // Shows the main window and runs the message loop until the window is closed. The window is
    // destroyed, its timers with it, before this returns.
    int Run();

    // Runs one handler; an error it raises is shown in the error box and the loop goes on.
    // No exception may cross Qt's event loop.
    template <class Handler> void HandleEvent(Handler&& handler);
    void ShowException(const QString& message);

    TimerPool& timerPool() { return timers_; }
    Trace& trace() { return trace_; }
    TForm* MainForm() const { return mainForm_.get(); }
    // Whether the launcher asked for a minimized start ("-iconic").
    bool startsMinimized() const { return startMinimized_; }

private:
    bool adopt(std::unique_ptr<TForm> form, const std::function<void()>& build);

    QApplication qt_;
    QString title_;
    QIcon icon_;
    bool startMinimized_ = false;
    TimerPool timers_;
    Trace trace_;
    std::unique_ptr<TForm> mainForm_;
    std::vector<std::unique_ptr<TForm>> otherForms_;
    MainWindowClose mainWindowClose_{*this};
};

template <class Handler> void TApplication::HandleEvent(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    }
}

template <class Form> bool TApplication::CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>(*this);
    reference = form.get();
    Form* built = form.get();
    const bool ok = adopt(std::move(form), [built] { built->Build(); });
    if (!ok) {
        reference = nullptr;
    }
    return ok;
}

} // namespace window
