#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "platform/backend/MessageBoxRequest.h"
#include "platform/controls/Component.h"
#include "platform/controls/Form.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Guard.h"

// The words of a message box, as the application object's MessageBox takes them.
using platform::BoxAnswer;
using platform::BoxFlags;

// The application object: owns the windows, runs the message loop, and reports every failure
// that reaches it in an error box captioned with the application's title. It is the reporter of
// failures that escape a call from the native side (platform/core/Guard.h) while it lives.
class TApplication : public TComponent,
                     public platform::FormHost,
                     public platform::FailureReporter {
public:
    explicit TApplication(TComponent* owner = nullptr);
    ~TApplication() override;

    // Derived from the executable's file name at start-up.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    // The icon every window of the program shows, from the named icon resource.
    void LoadIconResource(const char* resourceName);

    TForm* MainForm() const { return mainForm_; }
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool on) { mainFormOnTaskBar_ = on; }
    // The main window's state when Run shows it, from the launcher's show command at start-up;
    // normal leaves the window's own.
    void SetStartState(TWindowState state) { startState_ = state; }

    // Runs the start-up hooks. There are none that the program depends on.
    void Initialize();

    // Allocates the window, stores it in `reference`, and only then constructs it with this
    // object as owner, so that the window's own construction can reach it through the
    // reference. If construction fails the reference is emptied and the failure passes on. The
    // first form created becomes the main window.
    template <class T>
    void CreateForm(T*& reference);

    // Shows the main window (maximised or minimised as the start state says) and runs the
    // message loop until Terminate. Returns at once without a main window.
    void Run();
    // Ends the message loop: posts the quit request, which the loop takes in turn.
    void Terminate() override;
    bool Terminated() const { return terminated_; }

    // Reports the exception now being handled (call from inside a catch block): nothing for an
    // EAbort, the error box for an Exception, the fallback box for anything else.
    void HandleException(TObject* Sender);
    // The same for a failure caught earlier.
    void HandleException(const platform::CaughtFailure& failure);
    // The error box for E: the innermost non-empty message, a full stop by the rule, captioned
    // with the title.
    void ShowException(const Exception& E);
    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxFlags flags);

    bool IsMainForm(const TForm& form) const override { return mainForm_ == &form; }
    void Report(const platform::CaughtFailure& failure) override;
    void ReportLater(platform::CaughtFailure failure) override;

private:
    void AddForm(TComponent* form);
    BoxAnswer ShowBox(const platform::MessageBoxRequest& request);

    std::string title_;
    TForm* mainForm_ = nullptr;
    bool mainFormOnTaskBar_ = false;
    TWindowState startState_ = TWindowState::wsNormal;
    bool terminated_ = false;
    platform::FailureReporter* previousReporter_ = nullptr;
    // Reports deferred to the loop hold a weak reference: one still queued when this object goes
    // is dropped, never run on a destroyed application.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

// The one application object; the platform's start-up creates it before the program's entry.
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference) {
    void* memory = ::operator new(sizeof(T));
    reference = static_cast<T*>(memory);
    T* form = nullptr;
    try {
        form = ::new (memory) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(memory);
        throw;
    }
    reference = form;
    AddForm(form);
}
