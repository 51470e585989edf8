#pragma once

#include <QString>
#include <QTimer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace ZEVAPI {

class HttpsExchangeCancel;

// The wait for the sync service's answer, made visible while it lives: once it has lasted
// about half a second, a progress window of its own, a child of the sync window that
// leaves the window taking input, says whom it waits for with a busy bar and offers
// Cancel, which cancels the exchange. Nothing is built for a wait that ends sooner; the
// window closes when the object goes.
//
//     HttpsExchangeCancel cancel;
//     const ServiceWait wait(syncWindow, url.host(), cancel);
//     const HttpsExchangeResult result = exchangeOverHttps(request, tls, QEventLoop::AllEvents, &cancel);
class ServiceWait
{
public:
    ServiceWait(QWidget* syncWindow, const QString& host, HttpsExchangeCancel& cancel);
    ~ServiceWait();
    ServiceWait(const ServiceWait&) = delete;
    ServiceWait& operator=(const ServiceWait&) = delete;

private:
    void showProgress();

    QWidget* syncWindow;
    QString host;
    HttpsExchangeCancel& cancel;
    QTimer showDelay;
    std::unique_ptr<QProgressDialog> progress;
};

} // namespace ZEVAPI
