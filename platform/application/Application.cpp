/*
 * Runs the main form's message loop and turns failures into message boxes. The first form given to
 * AddForm becomes the main one, and Run shows it and keeps the loop going until it returns without
 * an exception. Failures caught in Run, passed to Report or deferred by ReportLater meet in
 * HandleException, which picks the text by exception type. The boxes go through ShowBox, which
 * gives the keyboard focus back afterwards.
 */
#include "platform/application/Application.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/application/MessageBox.h"
#include "platform/application/Title.h"
#include "platform/backend/Backend.h"
#include "platform/core/Resources.h"

TApplication* Application = nullptr;

namespace {
platform::backend::Backend& Native() {
    return platform::backend::CurrentBackend();
}
}  // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
    title_ = platform::TitleFromFileName(
        Native().ExecutableFileName(), [](const std::string& s) { return Native().LowerCase(s); });
    // The reporter replaced here is put back by the destructor, so nested applications must end in
    // reverse order.
    previousReporter_ = platform::SetFailureReporter(this);
}

TApplication::~TApplication() {
    // Done here rather than left to the base destructor, which runs after this class's own members
    // are gone; a failure during it can still be reported.
    DestroyComponents();
    platform::SetFailureReporter(previousReporter_);
    if (Application == this)
        Application = nullptr;
}

void TApplication::LoadIconResource(const char* resourceName) {
    if (const auto bytes = platform::FindProgramResource(resourceName))
        Native().SetApplicationIcon(*bytes);
}

void TApplication::Initialize() {}

void TApplication::AddForm(TComponent* form) {
    if (mainForm_)
        return;
    if (auto* f = dynamic_cast<TForm*>(form)) {
        mainForm_ = f;
        f->Window().CreateWindowNow();
    }
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    if (startState_ != TWindowState::wsNormal)
        mainForm_->SetWindowState(startState_);
    mainForm_->Show();
    // An exception leaves the loop, is reported, and the loop is entered again; only a normal
    // return ends the program.
    while (!terminated_) {
        try {
            Native().RunMessageLoop();
            terminated_ = true;
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::Terminate() {
    Native().QuitMessageLoop();
}

void TApplication::HandleException(TObject*) {
    HandleException(platform::CaptureCurrentFailure());
}

void TApplication::HandleException(const platform::CaughtFailure& caught) {
    if (!caught.failure)
        return;
    Native().CancelMouseCapture();
    try {
        // Rethrowing lets the catch clauses sort the stored failure by type; EAbort ends without a
        // box.
        std::rethrow_exception(caught.failure);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        ShowException(e);
    } catch (...) {
        char address[32];
        // Pads to 16 hex digits: an offset of 0x1A2B reads 0000000000001A2B.
        std::snprintf(address, sizeof address, "%016" PRIXPTR, caught.site.offset);
        const std::string text = "Exception " + caught.className + " in module " +
                                 caught.site.module + " at " + address + ".\r\n\r\n";
        ShowBox({text, "Application Error", BoxFlags::Ok | BoxFlags::IconError | BoxFlags::TaskModal});
    }
}

void TApplication::Report(const platform::CaughtFailure& failure) {
    HandleException(failure);
}

void TApplication::ReportLater(platform::CaughtFailure failure) {
    // The deferred call may run after this object has gone; the weak pointer has then expired and
    // the failure is dropped without touching `this`.
    Native().Defer([this, alive = std::weak_ptr<const bool>(alive_), failure = std::move(failure)] {
        if (!alive.expired())
            HandleException(failure);
    });
}

void TApplication::ShowException(const Exception& E) {
    std::string text = E.Message();
    const Exception* e = &E;
    // Follows the chain until an exception is its own base, keeping the deepest message that isn't
    // empty: "A", then "B", then "" shows "B".
    for (;;) {
        const Exception* base = e->GetBaseException();
        if (base == e)
            break;
        e = base;
        if (!e->Message().empty())
            text = e->Message();
    }
    MessageBox(platform::WithFullStop(text), title_, BoxFlags::Ok | BoxFlags::IconError);
}

BoxAnswer TApplication::MessageBox(const std::string& text, const std::string& caption,
                                   BoxFlags flags) {
    return ShowBox({text, caption, flags});
}

namespace {

// The windowed control under `parent` that has the keyboard focus, if one has.
TWinControl* FocusedControl(const TWinControl& parent) {
    for (TControl* control : parent.Controls()) {
        auto* windowed = dynamic_cast<TWinControl*>(control);
        if (!windowed)
            continue;
        if (windowed->Focused())
            return windowed;
        if (TWinControl* inner = FocusedControl(*windowed))
            return inner;
    }
    return nullptr;
}

// Compares `wanted` by address and never dereferences it, so it may point to a control already
// destroyed.
bool Holds(const TWinControl& parent, const TWinControl* wanted) {
    for (TControl* control : parent.Controls()) {
        auto* windowed = dynamic_cast<TWinControl*>(control);
        if (windowed && (windowed == wanted || Holds(*windowed, wanted)))
            return true;
    }
    return false;
}

}  // namespace

// A box takes the keyboard focus while it is up; the control that had it has it again
// afterwards, as when any modal window closes over its owner. A control or form that went while
// the box was up is left alone, and a control that has the focus back already is not focused
// again, which a screen reader would announce a second time.
BoxAnswer TApplication::ShowBox(const platform::MessageBoxRequest& request) {
    TForm* form = nullptr;
    TWinControl* had = nullptr;
    for (TForm* existing : TForm::Existing()) {
        if ((had = FocusedControl(*existing))) {
            form = existing;
            break;
        }
    }
    const BoxAnswer answer = platform::ShowMessageBox(request);
    const std::vector<TForm*>& forms = TForm::Existing();
    // The order matters: the form must still be listed before Holds walks it, and the control must
    // be found there before Focused is called on it.
    if (had && std::find(forms.begin(), forms.end(), form) != forms.end() && Holds(*form, had) &&
        !had->Focused())
        had->SetFocus();
    return answer;
}
