// One UPLOAD click's run: its wait cursor, its progress window over the host's writes and their Cancel.

#include "sync/UploadRun.h"

#include "sync/PlainToolTip.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

namespace ZEVAPI {

namespace {

// The progress window appears once the writes are seen or predicted to last this long.
constexpr qint64 PROGRESS_MINIMUM_DURATION_MS = 500;
// From this long on, the time the whole plan will take is predicted from the writes so far.
constexpr qint64 PREDICTION_START_MS = 50;
// A name in the label wider than this is cut short, so that the window stays of a modest width.
constexpr int LABEL_NAME_WIDTH = 320;
} // namespace

// The sync window's title is the menu action's caption; its progress windows tell themselves apart.
const char PROGRESS_WINDOW_TITLE[] = "Tandro SYNC progress";

UploadRun::UploadRun(QWidget* syncWindow, QPushButton* uploadButton)
    : syncWindow(syncWindow)
    , uploadButton(uploadButton)
    , buttonWasEnabled(uploadButton && uploadButton->isEnabled())
{
    if (uploadButton)
        uploadButton->setEnabled(false);
}

UploadRun::~UploadRun()
{
    endWrites();
    if (uploadButton)
        uploadButton->setEnabled(buttonWasEnabled);
}

void UploadRun::beginWrites(int planned, const QString& turntableFolder)
{
    folder = turntableFolder;
    plannedWrites = qMax(1, planned);
    writeClock.start();
}

void UploadRun::planMoreWrites(int writesToCome)
{
    plannedWrites = qMax(1, writes + writesToCome);
    if (progress)
        progress->setMaximum(plannedWrites);
}

void UploadRun::label(const QString& pattern, const QString& name)
{
    labelPattern = pattern;
    labelName = name;
    if (!progress)
        return;
    showLabel();
    // Painted now, without taking events: the host's write that follows blocks the event
    // loop, and the window should name that write while it lasts.
    if (progress->isVisible())
        progress->repaint();
}

void UploadRun::showLabel()
{
    const QString shownName = progressLabel->fontMetrics().elidedText(labelName, Qt::ElideRight, LABEL_NAME_WIDTH);
    progress->setLabelText(labelPattern.arg(shownName));
    progressLabel->setToolTip(plainToolTip(labelPattern.arg(labelName)));
}

// As a progress dialog decides it: the writes have lasted the minimum duration, or after a
// short while the whole plan is predicted to last longer.
bool UploadRun::writesLastLong() const
{
    const qint64 elapsed = writeClock.elapsed();
    if (elapsed >= PROGRESS_MINIMUM_DURATION_MS)
        return true;
    return elapsed >= PREDICTION_START_MS && writes > 0
        && elapsed * plannedWrites / writes > PROGRESS_MINIMUM_DURATION_MS;
}

void UploadRun::showProgress()
{
    progress = std::make_unique<QProgressDialog>(syncWindow);
    progress->setWindowTitle(QLatin1String(PROGRESS_WINDOW_TITLE));
    progress->setWindowModality(Qt::WindowModal);
    // A colorway name is shown as it is written, never as markup; a label with no buddy
    // takes no "&" as a shortcut.
    progressLabel = new QLabel;
    progressLabel->setTextFormat(Qt::PlainText);
    progress->setLabel(progressLabel);
    showLabel();
    // The window closes when the writes end, not when the count reaches its end: the plan
    // made before the host told the colorways may be corrected on the way.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setRange(0, plannedWrites);
    progress->setValue(writes);
    progress->show();
}

void UploadRun::aboutToSave(const QString& fileName)
{
    label(QStringLiteral("Saving %1"), fileName);
}

void UploadRun::aboutToWriteGlb(const QString& colorway, int k, int n)
{
    label(QStringLiteral("GLB for %1 (%2 of %3)").arg(QStringLiteral("%1"), QString::number(k), QString::number(n)),
          colorway);
}

void UploadRun::aboutToWriteTurntableImage(const QString& colorway, int k, int n)
{
    label(QStringLiteral("Turntable image for %1 (%2 of %3)")
              .arg(QStringLiteral("%1"), QString::number(k), QString::number(n)),
          colorway);
}

bool UploadRun::wrote()
{
    ++writes;
    plannedWrites = qMax(plannedWrites, writes);
    if (!progress && writeClock.isValid() && writesLastLong())
        showProgress();
    if (!progress)
        return !userCancelled;
    progress->setMaximum(plannedWrites);
    progress->setValue(writes);
    // Until the window shows, nothing else runs between the host's calls, as without it.
    // Once it shows it blocks input to the sync window, and the events processed here paint
    // it and bring the user's Cancel.
    QCoreApplication::processEvents();
    userCancelled = userCancelled || progress->wasCanceled();
    return !userCancelled;
}

void UploadRun::endWrites()
{
    writeClock.invalidate();
    if (!progress)
        return;
    userCancelled = userCancelled || progress->wasCanceled();
    progress.reset();
    progressLabel = nullptr;
}

} // namespace ZEVAPI
