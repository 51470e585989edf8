// Answers the next modal dialog that the code under test runs.

#include "host/driver/ModalDialogAnswerer.h"

#include <QApplication>

namespace ZEVHost {

ModalDialogAnswerer::ModalDialogAnswerer(std::function<void(QDialog*)> answer, std::function<bool(QDialog*)> ready)
    : action(std::move(answer))
    , isReady(std::move(ready))
{
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] { answerIfUp(); });
    poll.start();
}

void ModalDialogAnswerer::answerIfUp()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || (isReady && !isReady(dialog)))
        return;
    // The timer stops before the action runs, because an action that opens its own event loop
    // would otherwise let the next tick answer a second dialog. The name is read first, as the
    // action may close the dialog.
    poll.stop();
    seenName = dialog->objectName();
    ++answered;
    action(dialog);
}

} // namespace ZEVHost
