#include "platform/qt/QtBackend.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/backend/DeferredTasks.h"
#include "platform/qt/QtEdit.h"
#include "platform/qt/QtForm.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtNativeControl.h"
#include "platform/posix/ExecutableName.h"
#include "platform/posix/SystemResources.h"
#include "platform/qt/QtTrackBar.h"
#include "platform/qt/QtWidgets.h"

namespace platform::qt {

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

QFont ToQFont(const backend::FontDescription& description) {
    QFont font;
    // The installed families' list costs little; it is what tells the stand-in rule whether the
    // named face is there.
    const QString named = QString::fromStdString(description.name);
    QStringList families;
    for (const std::string& face :
         description.Faces(QFontDatabase::families().contains(named, Qt::CaseInsensitive)))
        families << QString::fromStdString(face);
    font.setFamilies(families);
    font.setPixelSize(description.pixelHeight);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

namespace {
constexpr char kNativeProperty[] = "cipherdisk-native";
}  // namespace

backend::NativeControl* NativeOf(const QWidget* widget) {
    return widget ? static_cast<backend::NativeControl*>(
                        widget->property(kNativeProperty).value<void*>())
                  : nullptr;
}

void SetNativeOf(QWidget& widget, backend::NativeControl* control) {
    widget.setProperty(kNativeProperty, QVariant::fromValue(static_cast<void*>(control)));
}

QWidget* WidgetOf(const backend::NativeControl& native) {
    auto* holder = dynamic_cast<const WidgetHolder*>(&native);
    return holder ? holder->Widget() : nullptr;
}

QtBackend::QtBackend() {
    previous_ = backend::InstallBackend(this);
    posix::InstallSystemResources();
}

QtBackend::~QtBackend() {
    boxFont_.reset();
    backend::InstallBackend(previous_);
}

std::unique_ptr<backend::NativeForm> QtBackend::CreateForm(backend::FormEvents& events) {
    return MakeNativeForm(events);
}
std::unique_ptr<backend::NativeTrackBar> QtBackend::CreateTrackBar(
    backend::TrackBarEvents& events) {
    return MakeNativeTrackBar(events);
}
std::unique_ptr<backend::NativeEdit> QtBackend::CreateEdit(backend::EditEvents& events) {
    return MakeNativeEdit(events);
}

int QtBackend::ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

int QtBackend::TextHeight(const backend::FontDescription& font) {
    return QFontMetrics(ToQFont(font)).height();
}

// What QSlider does itself: Up and Page Up raise the value, and so does a wheel notch away from
// the user; a notch moves the application's wheel scroll lines, at most a page.
backend::SliderHints QtBackend::PlatformSliderHints() {
    return {.upRaises = true,
            .wheelAwayRaises = true,
            .wheelLinesPerNotch = QApplication::wheelScrollLines(),
            .wheelAtMostAPage = true};
}

Rgb QtBackend::SystemColorValue(backend::SystemColor color) {
    const QPalette palette = QGuiApplication::palette();
    QColor colour;
    switch (color) {
        case backend::SystemColor::Window:
            colour = palette.color(QPalette::Base);
            break;
        case backend::SystemColor::WindowText:
            colour = palette.color(QPalette::Text);
            break;
        case backend::SystemColor::ButtonFace:
            colour = palette.color(QPalette::Window);
            break;
        default:
            colour = palette.color(QPalette::WindowText);
            break;
    }
    return colour.rgb() & 0x00FFFFFFu;
}

std::string QtBackend::ExecutableFileName() {
    // The toolkit's own answer is empty for a name that is not valid UTF-8 (it looks the decoded
    // name up again), so the name is the kernel's; the toolkit's only where the kernel has none.
    if (auto name = posix::ExecutableFileName())
        return *name;
    const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
    return posix::ValidUtf8(path.mid(path.lastIndexOf('/') + 1).toStdString());
}

std::string QtBackend::LowerCase(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

void QtBackend::SetApplicationIcon(Bytes icon) {
    // The icon resource is a PNG. Naming the format and turning off detection keeps the reader
    // from loading every image format plug-in to ask whether it reads PNG too.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(icon.data()),
                                              static_cast<qsizetype>(icon.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull())
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void QtBackend::RunMessageLoop() {
    QCoreApplication::exec();
}

void QtBackend::QuitMessageLoop() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void QtBackend::Defer(std::function<void()> task) {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [task = std::move(task)] { backend::DeferredTasks::Run(task); });
}

void QtBackend::CancelMouseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

BoxAnswer QtBackend::ShowMessageBox(const MessageBoxRequest& request) {
    return ShowQtMessageBox(request, boxFont_.get());
}

void QtBackend::SetDefaultFont(const backend::FontDescription& font) {
    if (!boxFont_)
        boxFont_ = std::make_unique<QFont>(QApplication::font("QMessageBox"));
    QApplication::setFont(ToQFont(font));
}

}  // namespace platform::qt
