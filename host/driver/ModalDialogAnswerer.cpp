#include "host/driver/ModalDialogAnswerer.h"

#include <QApplication>

namespace ZEVHost {

ModalDialogAnswerer::ModalDialogAnswerer(std::function<void(QDialog*)> answer)
    : action(std::move(answer))
{
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] { answerIfUp(); });
    poll.start();
}

void ModalDialogAnswerer::answerIfUp()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    poll.stop();
    seenName = dialog->objectName();
    ++answered;
    action(dialog);
}

} // namespace ZEVHost
