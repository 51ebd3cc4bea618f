#include "platform/controls/Form.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>

#include "platform/application/Application.h"
#include "platform/application/Guard.h"
#include "platform/controls/Accessible.h"
#include "platform/controls/Edit.h"

namespace {

// The Qt window of a form: hands painting, close requests and the wheel to the form.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
    }

    TForm& Form() const { return form_; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter canvas(this);
        platform::GuardedPaint([&] { form_.PaintWindow(canvas, event->rect()); });
    }
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        platform::Guarded([&] { form_.Close(); });
    }
    void wheelEvent(QWheelEvent* event) override {
        platform::Guarded([&] { form_.HandWheelOn(*event); });
    }

private:
    TForm& form_;
};

// Qt asks the factories for the accessible object of each widget it meets. A form's window gets one
// that also lists the pictures the form paints, which have no widgets of their own.
QAccessibleInterface* FormWindowAccessible(const QString&, QObject* object) {
    auto* window = dynamic_cast<FormWindow*>(object);
    return window ? platform::NewHolderAccessible(window->Form()) : nullptr;
}

// Before the first window: once Qt has made a window's accessible object, it keeps it.
void InstallFormAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&FormWindowAccessible);
        return true;
    }();
    (void)installed;
}

// The default window font of a screen of the given density: 8 points.
int DefaultFontHeight(int density) {
    return -platform::MulDiv(8, density, 72);
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    InstallFormAccessibility();
    SetHandle(new FormWindow(*this));
    // The window itself never takes the focus: Tab cycles through its controls only.
    Handle()->setFocusPolicy(Qt::NoFocus);
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
    // The controls go first: their widgets are children of this window's widget.
    DestroyComponents();
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    Handle()->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetColor(TColor color) {
    color_ = color;
    Invalidate();
}

void TForm::SetFontName(const std::string& name) {
    font_.SetName(name);
    ApplyFont();
}
void TForm::SetFontHeight(int height) {
    font_.SetHeight(height);
    ApplyFont();
}
void TForm::SetFontColor(TColor color) {
    font_.SetColor(color);
    ApplyFont();
}
void TForm::SetFontCharset(TFontCharset charset) {
    font_.SetCharset(charset);
}

void TForm::ApplyFont() {
    Handle()->setFont(font_.ToQFont());
    for (TControl* c : Controls()) {
        if (auto* edit = dynamic_cast<TEdit*>(c))
            edit->SetFontFrom(font_);
    }
}

void TForm::Loaded() {
    TWinControl::Loaded();
    ApplyFont();
    UpdateTabOrder();
}

void TForm::ScaleForScreen() {
    // At another density than the layout's, a font that is not the screen's default takes the
    // size it had at the layout's density.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int density = screen ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
    if (density != pixelsPerInch_ && font_.Height() != DefaultFontHeight(density)) {
        SetFontHeight(platform::MulDiv(font_.Height(), density, pixelsPerInch_));
    }
    // The decision rests on the text height alone.
    const int textHeight = font_.TextHeight();
    if (textHeight == designTextHeight_ || designTextHeight_ <= 0)
        return;
    const int m = textHeight;
    const int d = designTextHeight_;
    for (TControl* c : Controls())
        c->ChangeScale(m, d);
    SetBounds(Left(), Top(), platform::MulDiv(ClientWidth(), m, d),
              platform::MulDiv(ClientHeight(), m, d));
    designTextHeight_ = textHeight;
}

void TForm::PaintWindow(QPainter& canvas, const QRect& area) {
    // The window's colour shows only where no picture covers the area.
    if (!ControlsCover(area))
        canvas.fillRect(area, platform::ToQColor(color_));
    PaintControls(canvas, area);
    // For start-up benchmarks: CIPHERDISK_QUIT_AFTER_FIRST_PAINT=1 ends the program once its
    // main window has been painted whole for the first time.
    static const bool quitAfterFirstPaint =
        qEnvironmentVariableIntValue("CIPHERDISK_QUIT_AFTER_FIRST_PAINT") == 1;
    if (quitAfterFirstPaint && Application && Application->MainForm() == this &&
        area.contains(QRect(0, 0, ClientWidth(), ClientHeight()))) {
        Application->Terminate();
    }
}

void TForm::HandWheelOn(QWheelEvent& event) {
    QWidget* focus = Handle()->focusWidget();
    if (focus && focus != Handle()) {
        QWheelEvent copy(event.position(), event.globalPosition(), event.pixelDelta(),
                         event.angleDelta(), event.buttons(), event.modifiers(), event.phase(),
                         event.inverted(), event.source());
        QCoreApplication::sendEvent(focus, &copy);
        event.setAccepted(copy.isAccepted());
    } else {
        event.ignore();
    }
}

void TForm::SelectFirst() {
    for (TWinControl* c : TabList()) {
        if (c->TabStop() && c->Visible() && c->Handle() && c->Handle()->isEnabled()) {
            c->SetFocus();
            return;
        }
    }
}

void TForm::Show() {
    SetVisible(true);
    // A hidden widget cannot take the focus, so the first control gets it once the window is
    // shown; the window hands it on when it becomes active.
    if (!Handle()->focusWidget())
        SelectFirst();
}

void TForm::BoundsChanged(const QRect&) {
    // Only the size: the system chooses where the window stands.
    Handle()->resize(Width(), Height());
}

void TForm::VisibleChanged() {
    QWidget* window = Handle();
    if (!Visible()) {
        window->hide();
        return;
    }
    switch (windowState_) {
        case TWindowState::wsMaximized:
            window->showMaximized();
            break;
        case TWindowState::wsMinimized:
            window->setAttribute(Qt::WA_ShowWithoutActivating);
            window->showMinimized();
            break;
        case TWindowState::wsNormal:
            window->showNormal();
            break;
    }
}

void TForm::Hide() {
    SetVisible(false);
}

void TForm::Close() {
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
    } else {
        Hide();
    }
}

const platform::ClassInfo& TForm::StaticClass() {
    using namespace platform;
    static const ClassInfo info{
        "TForm",
        &TWinControl::StaticClass(),
        {
            StringProperty("Caption", &TForm::SetCaption),
            IntegerProperty("ClientWidth", &TForm::SetClientWidth),
            IntegerProperty("ClientHeight", &TForm::SetClientHeight),
            IntegerProperty("Color", &TForm::SetColor),
            StringProperty("Font.Name", &TForm::SetFontName),
            IntegerProperty("Font.Height", &TForm::SetFontHeight),
            EnumProperty("Font.Color", &TForm::SetFontColor,
                         {{"clWindowText", clWindowText}, {"clBlack", clBlack}}),
            EnumProperty(
                "Font.Charset", &TForm::SetFontCharset,
                {{"DEFAULT_CHARSET", TFontCharset::Default}, {"ANSI_CHARSET", TFontCharset::Ansi}}),
            EmptySetProperty("Font.Style"),
            BooleanProperty("OldCreateOrder", &TForm::SetOldCreateOrder),
            IntegerProperty("PixelsPerInch", &TForm::SetPixelsPerInch),
            IntegerProperty("TextHeight", &TForm::SetDesignTextHeight),
        }};
    return info;
}
const platform::ClassInfo& TForm::ClassType() const {
    return StaticClass();
}
