#include "sync/UploadRun.h"

#include "core/BoundaryConstants.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

namespace ZEVAPI {

namespace {

// The progress window appears once the writes are seen or predicted to last this long.
constexpr int PROGRESS_MINIMUM_DURATION_MS = 500;

} // namespace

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

void UploadRun::beginWrites(int plannedWrites, const QString& turntableFolder)
{
    folder = turntableFolder;
    progress = std::make_unique<QProgressDialog>(syncWindow);
    progress->setWindowTitle(QLatin1String(ACTION_CAPTION));
    progress->setWindowModality(Qt::WindowModal);
    // A colorway name is shown as it is written, never as markup.
    auto* text = new QLabel;
    text->setTextFormat(Qt::PlainText);
    progress->setLabel(text);
    // The window closes when the writes end, not when the count reaches its end: the plan
    // made before the host told the colorways may be corrected on the way.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(PROGRESS_MINIMUM_DURATION_MS);
    progress->setRange(0, qMax(1, plannedWrites));
    // Starts the clock; the window shows from a later setValue() once the writes take long.
    progress->setValue(0);
}

void UploadRun::planMoreWrites(int writesToCome)
{
    if (progress)
        progress->setMaximum(qMax(1, writes + writesToCome));
}

void UploadRun::label(const QString& text)
{
    if (progress)
        progress->setLabelText(text);
}

void UploadRun::aboutToSave(const QString& fileName)
{
    label(QStringLiteral("Saving %1").arg(fileName));
}

void UploadRun::aboutToWriteGlb(const QString& colorway, int k, int n)
{
    label(QStringLiteral("GLB for %1 (%2 of %3)").arg(colorway, QString::number(k), QString::number(n)));
}

void UploadRun::aboutToWriteTurntableImage(const QString& colorway, int k, int n)
{
    label(QStringLiteral("Turntable image for %1 (%2 of %3)").arg(colorway, QString::number(k), QString::number(n)));
}

bool UploadRun::wrote()
{
    ++writes;
    if (!progress)
        return !userCancelled;
    if (progress->maximum() < writes)
        progress->setMaximum(writes);
    progress->setValue(writes);
    // Until the window shows, nothing else runs between the host's calls, as without it.
    // Once it shows it blocks input to the sync window, and the events processed here paint
    // it and bring the user's Cancel.
    if (progress->isVisible())
        QCoreApplication::processEvents();
    userCancelled = userCancelled || progress->wasCanceled();
    return !userCancelled;
}

void UploadRun::endWrites()
{
    if (!progress)
        return;
    userCancelled = userCancelled || progress->wasCanceled();
    progress.reset();
}

} // namespace ZEVAPI
