#include "platform/application/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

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
    // Also on the standard error, for whoever started the program from a terminal.
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), qPrintable(text.trimmed()));
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(request.caption), text,
                    QMessageBox::Ok);
    if (!(request.flags & MB_ICONERROR))
        box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    // The text can be selected with the mouse, to pass an error on.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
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
