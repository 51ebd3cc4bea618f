#include "platform/qt/QtMessageBox.h"

#include "platform/qt/X11EmptyTitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform::qt {

BoxAnswer ShowQtMessageBox(const MessageBoxRequest& request, const QFont* font) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(request.caption),
                    QString::fromStdString(request.Lines()), QMessageBox::Ok);
    if (font)
        box.setFont(*font);
    if (!HasFlag(request.flags, BoxFlags::IconError))
        box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    // The text can be selected with the mouse, to pass an error on.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setWindowModality(Qt::ApplicationModal);
    if (request.caption.empty()) {
        box.winId();
        KeepTitleEmpty(box);
    }

    const QPointer<QWidget> focus = QApplication::focusWidget();
    box.exec();
    if (focus) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
    return BoxAnswer::Ok;
}

}  // namespace platform::qt
