#include "platform/application/Application.h"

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
    previousReporter_ = platform::SetFailureReporter(this);
}

TApplication::~TApplication() {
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
        std::rethrow_exception(caught.failure);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        ShowException(e);
    } catch (...) {
        char address[32];
        std::snprintf(address, sizeof address, "%016" PRIXPTR, caught.site.offset);
        const std::string text = "Exception " + caught.className + " in module " +
                                 caught.site.module + " at " + address + ".\r\n\r\n";
        platform::ShowMessageBox(
            {text, "Application Error", BoxFlags::Ok | BoxFlags::IconError | BoxFlags::TaskModal});
    }
}

void TApplication::Report(const platform::CaughtFailure& failure) {
    HandleException(failure);
}

void TApplication::ReportLater(platform::CaughtFailure failure) {
    Native().Defer([this, alive = std::weak_ptr<const bool>(alive_), failure = std::move(failure)] {
        if (!alive.expired())
            HandleException(failure);
    });
}

void TApplication::ShowException(const Exception& E) {
    std::string text = E.Message();
    const Exception* e = &E;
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
    return platform::ShowMessageBox({text, caption, flags});
}
