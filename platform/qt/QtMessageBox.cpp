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

    // The window that was active is active again once the box is gone; which of its controls
    // then has the focus is the application's to say.
    const QPointer<QWidget> active = QApplication::activeWindow();
    box.exec();
    if (active)
        active->activateWindow();
    return BoxAnswer::Ok;
}

}  // namespace platform::qt
