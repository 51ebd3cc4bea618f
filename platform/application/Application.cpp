#include "platform/application/Application.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cinttypes>
#include <cstdio>

#include "platform/application/Guard.h"
#include "platform/application/MessageBox.h"
#include "platform/application/Title.h"
#include "platform/core/Resources.h"
#include "platform/core/ThrowSite.h"

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
    title_ =
        platform::TitleFromExecutablePath(QCoreApplication::applicationFilePath().toStdString());
}

TApplication::~TApplication() {
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::LoadIcon(const char* resourceName) {
    const auto bytes = platform::FindResource(resourceName);
    if (!bytes)
        return;
    QImage image;
    if (!image.loadFromData(bytes->data(), static_cast<int>(bytes->size())))
        return;
    icon_ = QIcon(QPixmap::fromImage(image));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setWindowIcon(icon_);
    }
}

void TApplication::Initialize() {}

void TApplication::AddForm(TComponent* form) {
    if (mainForm_)
        return;
    if (auto* f = dynamic_cast<TForm*>(form)) {
        mainForm_ = f;
        // The main window's platform window exists from now on.
        f->Handle()->winId();
    }
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    if (showCommand_ == SW_SHOWMAXIMIZED) {
        mainForm_->SetWindowState(TWindowState::wsMaximized);
    } else if (showCommand_ == SW_SHOWMINNOACTIVE) {
        mainForm_->SetWindowState(TWindowState::wsMinimized);
    }
    if (showMainForm_)
        mainForm_->Show();
    while (!terminated_) {
        try {
            QCoreApplication::exec();
            terminated_ = true;
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::Terminate() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::HandleException(TObject* Sender) {
    // What the fallback box needs must be read while the failure is still the one in hand.
    const std::string className = platform::CurrentExceptionClassName();
    const platform::ThrowSite site = platform::LastThrowSite();
    const std::exception_ptr failure = std::current_exception();
    if (!failure)
        return;

    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        if (onException_) {
            onException_(Sender, e);
        } else {
            ShowException(e);
        }
    } catch (...) {
        char address[32];
        std::snprintf(address, sizeof address, "%016" PRIXPTR, site.offset);
        const std::string text =
            "Exception " + className + " in module " + site.module + " at " + address + ".\r\n\r\n";
        platform::ShowMessageBox({text, "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL});
    }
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
    MessageBox(platform::WithFullStop(text), title_, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
    return platform::ShowMessageBox({text, caption, flags});
}

namespace platform {

void ReportCurrentException() noexcept {
    try {
        if (Application)
            Application->HandleException(nullptr);
    } catch (...) {
    }
}

void DeferCurrentException() noexcept {
    try {
        const std::exception_ptr failure = std::current_exception();
        QTimer::singleShot(0, QCoreApplication::instance(), [failure] {
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                ReportCurrentException();
            }
        });
    } catch (...) {
    }
}

}  // namespace platform
