#include "platform/application/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform {
namespace {
MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}
}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook h) {
    std::swap(hook(), h);
    return h;
}

int ShowMessageBox(const MessageBoxRequest& request) {
    if (hook())
        return hook()(request);

    QString text = QString::fromStdString(request.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(request.caption), text,
                    QMessageBox::Ok);
    if (!(request.flags & MB_ICONERROR))
        box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);

    const QPointer<QWidget> focus = QApplication::focusWidget();
    box.exec();
    if (focus) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    return IDOK;
}

}  // namespace platform
