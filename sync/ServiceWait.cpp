// The progress window with Cancel over UPLOAD's wait for the sync service's answer.

#include "sync/ServiceWait.h"

#include "core/HttpsExchange.h"
#include "sync/UploadRun.h"

#include <QLabel>
#include <QProgressDialog>

namespace ZEVAPI {

namespace {

// The wait's window appears once the wait has lasted this long, as the writes' window does.
constexpr int WAIT_WINDOW_DELAY_MS = 500;

} // namespace

ServiceWait::ServiceWait(QWidget* syncWindow, const QString& host, HttpsExchangeCancel& cancel)
    : syncWindow(syncWindow)
    , host(host)
    , cancel(cancel)
{
    showDelay.setSingleShot(true);
    showDelay.setInterval(WAIT_WINDOW_DELAY_MS);
    QObject::connect(&showDelay, &QTimer::timeout, [this] { showProgress(); });
    showDelay.start();
}

ServiceWait::~ServiceWait() = default;

void ServiceWait::showProgress()
{
    progress = std::make_unique<QProgressDialog>(syncWindow);
    progress->setWindowTitle(QLatin1String(PROGRESS_WINDOW_TITLE));
    // Not modal: the sync window keeps taking input during the wait, as it does before the
    // window shows.
    progress->setWindowModality(Qt::NonModal);
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    progress->setLabel(label);
    progress->setLabelText(QStringLiteral("Waiting for the sync service at %1").arg(host));
    // A busy bar: how long the service takes is not known.
    progress->setRange(0, 0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    // Cancel, Escape and the window's close all end the exchange.
    QObject::connect(progress.get(), &QProgressDialog::canceled, [this] { cancel.cancel(); });
    progress->show();
}

} // namespace ZEVAPI
