// The sync window's side of an upload's steps: its two progress windows with their Cancel,
// over the host's writes and over the wait for the sync service, and Escape's way to the wait.

#include "sync/SyncWindowProgress.h"

#include "core/BoundaryConstants.h"
#include "core/HttpsExchange.h"
#include "sync/PlainToolTip.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressDialog>

namespace ZEVAPI {

namespace {

// The sync window's title is the menu action's caption; its progress windows tell themselves apart.
const char PROGRESS_WINDOW_TITLE[] = "Tandro SYNC progress";
// Each progress window appears once its step is seen (or, for the writes, predicted) to
// last this long.
constexpr int PROGRESS_WINDOW_DELAY_MS = 500;
// From this long on, the time the whole plan of writes will take is predicted from the writes so far.
constexpr qint64 PREDICTION_START_MS = 50;
// A name in the writes' label wider than this is cut short, so that the window stays of a modest width.
constexpr int LABEL_NAME_WIDTH = 320;

// A progress window of the sync window as both are made, before its label's text: its
// title and object name, a label that shows its text as the characters it is (a colorway
// name never as markup; a label with no buddy takes no "&" as a shortcut), the range, and
// the progress dialog's own Cancel. It shows at once, and it closes when its owner ends it,
// not when the count reaches its end.
std::unique_ptr<QProgressDialog> makeProgressWindow(QWidget* syncWindow, const char* objectName,
                                                    Qt::WindowModality modality, int maximum, QLabel*& label)
{
    auto window = std::make_unique<QProgressDialog>(syncWindow);
    window->setObjectName(QLatin1String(objectName));
    window->setWindowTitle(QLatin1String(PROGRESS_WINDOW_TITLE));
    window->setWindowModality(modality);
    label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    window->setLabel(label);
    window->setAutoClose(false);
    window->setAutoReset(false);
    window->setMinimumDuration(0);
    window->setRange(0, maximum);
    return window;
}

} // namespace

SyncWindowProgress::SyncWindowProgress(QWidget* syncWindow, HttpsExchangeCancel*& escapeEnds)
    : syncWindow(syncWindow)
    , escapeEnds(escapeEnds)
{
    waitWindowDelay.setSingleShot(true);
    waitWindowDelay.setInterval(PROGRESS_WINDOW_DELAY_MS);
    QObject::connect(&waitWindowDelay, &QTimer::timeout, [this] { showWaitWindow(); });
}

SyncWindowProgress::~SyncWindowProgress()
{
    endWait();
    endWrites();
}

void SyncWindowProgress::beginWrites(int planned, const QString&)
{
    plannedWrites = qMax(1, planned);
    writeClock.start();
}

void SyncWindowProgress::planMoreWrites(int writesToCome)
{
    plannedWrites = qMax(1, writes + writesToCome);
    if (writesWindow)
        writesWindow->setMaximum(plannedWrites);
}

void SyncWindowProgress::label(const QString& pattern, const QString& name)
{
    labelPattern = pattern;
    labelName = name;
    if (!writesWindow)
        return;
    showLabel();
    // Painted now, without taking events: the host's write that follows blocks the event
    // loop, and the window should name that write while it lasts.
    if (writesWindow->isVisible())
        writesWindow->repaint();
}

void SyncWindowProgress::showLabel()
{
    const QString shownName = writesLabel->fontMetrics().elidedText(labelName, Qt::ElideRight, LABEL_NAME_WIDTH);
    writesWindow->setLabelText(labelPattern.arg(shownName));
    writesLabel->setToolTip(plainToolTip(labelPattern.arg(labelName)));
}

// As a progress dialog decides it: the writes have lasted the delay, or after a short while
// the whole plan is predicted to last longer.
bool SyncWindowProgress::writesLastLong() const
{
    const qint64 elapsed = writeClock.elapsed();
    if (elapsed >= PROGRESS_WINDOW_DELAY_MS)
        return true;
    return elapsed >= PREDICTION_START_MS && writes > 0 && elapsed * plannedWrites / writes > PROGRESS_WINDOW_DELAY_MS;
}

// Window-modal, and polled from wrote(): the host's writes block the event loop, so no
// timer could show it while they last, and once it shows it keeps the user from changing
// the choices under the writes; between the writes it takes the events that bring Cancel.
void SyncWindowProgress::showWritesWindow()
{
    writesWindow
        = makeProgressWindow(syncWindow, UPLOAD_PROGRESS_WINDOW_NAME, Qt::WindowModal, plannedWrites, writesLabel);
    showLabel();
    writesWindow->setValue(writes);
    writesWindow->show();
}

void SyncWindowProgress::aboutToSave(const QString& fileName)
{
    label(QStringLiteral("Saving %1"), fileName);
}

void SyncWindowProgress::aboutToWriteGlb(const QString& colorway, int k, int n)
{
    label(QStringLiteral("GLB for %1 (%2 of %3)").arg(QStringLiteral("%1"), QString::number(k), QString::number(n)),
          colorway);
}

void SyncWindowProgress::aboutToWriteTurntableImage(const QString& colorway, int k, int n)
{
    label(QStringLiteral("Turntable image for %1 (%2 of %3)")
              .arg(QStringLiteral("%1"), QString::number(k), QString::number(n)),
          colorway);
}

bool SyncWindowProgress::wrote()
{
    ++writes;
    plannedWrites = qMax(plannedWrites, writes);
    if (!writesWindow && writeClock.isValid() && writesLastLong())
        showWritesWindow();
    if (!writesWindow)
        return !userCancelled;
    writesWindow->setMaximum(plannedWrites);
    writesWindow->setValue(writes);
    // Until the window shows, nothing else runs between the host's calls, as without it.
    // Once it shows it blocks input to the sync window, and the events processed here paint
    // it and bring the user's Cancel.
    QCoreApplication::processEvents();
    userCancelled = userCancelled || writesWindow->wasCanceled();
    return !userCancelled;
}

bool SyncWindowProgress::endWrites()
{
    writeClock.invalidate();
    if (writesWindow) {
        userCancelled = userCancelled || writesWindow->wasCanceled();
        writesWindow.reset();
        writesLabel = nullptr;
    }
    return !userCancelled;
}

void SyncWindowProgress::beginWait(const QString& host, HttpsExchangeCancel& cancel)
{
    waitHost = host;
    waitCancel = &cancel;
    escapeEndedBefore = escapeEnds;
    escapeEnds = &cancel;
    waitWindowDelay.start();
}

void SyncWindowProgress::endWait()
{
    if (!waitCancel)
        return;
    waitWindowDelay.stop();
    waitWindow.reset();
    waitCancel = nullptr;
    escapeEnds = escapeEndedBefore;
}

// Not modal, and shown by a timer: the event loop runs during the wait, and the sync window
// keeps taking input while it lasts, as it does before the window shows.
void SyncWindowProgress::showWaitWindow()
{
    QLabel* label = nullptr;
    // A busy bar: how long the service takes is not known.
    waitWindow = makeProgressWindow(syncWindow, WAIT_PROGRESS_WINDOW_NAME, Qt::NonModal, 0, label);
    waitWindow->setLabelText(QStringLiteral("Waiting for the sync service at %1").arg(waitHost));
    // Cancel, Escape and the window's close all end the exchange.
    HttpsExchangeCancel* cancel = waitCancel;
    QObject::connect(waitWindow.get(), &QProgressDialog::canceled, [cancel] { cancel->cancel(); });
    waitWindow->show();
}

} // namespace ZEVAPI
