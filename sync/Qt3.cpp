// The sync window's shell: its widgets and layout, painting, and the title bar's drag and icons.

#include "sync/Qt3.h"

#include "core/BoundaryConstants.h"
#include "host/APICommand.h"
#include "sample/SampleConstants.h"
#include "sync/ColorwayBox.h"
#include "sync/SyncWindowKeyboard.h"
#include "sync/SyncWindowLayout.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <string>
#include <vector>

namespace ZEVAPI {

using namespace SyncWindowLayout;

namespace {

const QColor TITLE_AND_ROW_FILL(34, 34, 36);
const QColor FRAME_COLOR(63, 63, 63);
const QColor HEADING_COLOR(128, 128, 255);

const char ROW_STYLE[] = "background-color: rgb(34,34,36)";
const char UPLOAD_STYLE[] = "QPushButton{background-color: rgb(0,112,192); border: 1px solid black; }";
const char WINDOW_STYLE[] = "background-color: rgb(45,45,46)";

// The window images are icons: the widest and tallest one decoded. A larger one is no
// icon and could cost its pixels' memory at start-up (a small file can claim 20,000 x
// 20,000 pixels); it is treated as unreadable.
const int WINDOW_IMAGE_SIDE_LIMIT = 512;

// The image at path when it is a readable PNG file whose header gives a size within the
// limit, else a null image; nothing is decoded before the format and the size are known,
// and a file in any other format (which Qt would otherwise recognise by its content, such
// as a progressive JPEG that is slow to decode) is never decoded. The file is opened here
// under its own name: given a name it cannot open, Qt's image reading tries it with each
// image suffix it knows appended in turn, and could load a file of another name.
QImage readableImage(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        return QImage();
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > WINDOW_IMAGE_SIDE_LIMIT || size.height() > WINDOW_IMAGE_SIDE_LIMIT)
        return QImage();
    return reader.read();
}

// One of the window's images from the storage folder. Above a device pixel ratio of 1,
// its "@2x" variant is taken when the folder has a readable one, at ratio 2, so that it
// covers the same logical pixels as the plain image. A missing or unreadable image
// stays null and is not drawn.
QImage windowImage(const QString& fileName, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        const QFileInfo plain(fileName);
        const QString doubled = plain.completeBaseName() + QStringLiteral("@2x.") + plain.suffix();
        QImage image = readableImage(SAMPLE_STORAGE_DIRECTORY + doubled);
        if (!image.isNull()) {
            image.setDevicePixelRatio(2);
            return image;
        }
    }
    return readableImage(SAMPLE_STORAGE_DIRECTORY + fileName);
}

} // namespace

QtRender::QtRender(QWidget* parent)
    : QMainWindow(parent, Qt::FramelessWindowHint)
{
    // Named after the menu action that opens it, for screen readers, the task bar and the
    // window switcher; the window has no frame that would show the title.
    setAccessibleName(QLatin1String(ACTION_CAPTION));
    setWindowTitle(QLatin1String(ACTION_CAPTION));
    for (unsigned int i = 0; i < maxColorwayRows; ++i) {
        QCheckBox* box = new ColorwayBox(this);
        box->setObjectName(QStringLiteral("colorwayBox%1").arg(i));
        box->setStyleSheet(QLatin1String(ROW_STYLE));
        box->hide();
        colorwayBoxes[i] = box;
    }

    auto makeOptionBox = [this](const char* name, const char* text) {
        QCheckBox* box = new QCheckBox(QString::fromLatin1(text), this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(box->text());
        box->setStyleSheet(QLatin1String(ROW_STYLE));
        return box;
    };
    exportGlbBox = makeOptionBox("exportGlbBox", "EXPORT GLB");
    renderTurntableBox = makeOptionBox("renderTurntableBox", "RENDER TURNTABLE");
    newVersionBox = makeOptionBox("newVersionBox", "NEW VERSION");

    versionNameEdit = new QLineEdit(this);
    versionNameEdit->setObjectName(QStringLiteral("versionNameEdit"));
    versionNameEdit->setAccessibleName(QStringLiteral("NEW VERSION name"));
    versionNameEdit->hide();

    uploadButton = new QPushButton(QStringLiteral("UPLOAD"), this);
    uploadButton->setObjectName(QStringLiteral("uploadButton"));
    uploadButton->setAccessibleName(uploadButton->text());
    uploadButton->setStyleSheet(QLatin1String(UPLOAD_STYLE));

    connect(newVersionBox, &QCheckBox::clicked, this, &QtRender::checkBoxNVSlot);
    connect(uploadButton, &QPushButton::clicked, this, &QtRender::ButtonUploadSlot);
    installSyncWindowKeyboard(*this, [this] { return endWaitByEscape(); });

    const qreal pixelRatio = devicePixelRatioF();
    logoImage = windowImage(QStringLiteral("logo.png"), pixelRatio);
    minimizeImage = windowImage(QStringLiteral("m1.png"), pixelRatio);
    closeImage = windowImage(QStringLiteral("c1.png"), pixelRatio);
}

QtRender::~QtRender() = default;

void QtRender::viewWindow()
{
    ExportAPIInterface* exporter = APICommand::getInstance()->GetExportAPI();
    // A negative count from the host offers no rows rather than wrapping round to many.
    colorwayCount = exporter ? unsigned(qMax(0, exporter->GetColorwayTotal())) : 0u;
    const int rows = int(qMin(colorwayCount, maxColorwayRows));

    const bool opening = isHidden();
    if (opening) {
        for (int i = 0; i < rows; ++i)
            colorwayBoxes[i]->setChecked(false);
        exportGlbBox->setChecked(false);
        renderTurntableBox->setChecked(false);
        newVersionBox->setChecked(false);
        versionNameEdit->setText(QString());
        if (!versionNameEdit->isHidden())
            versionNameEdit->hide();
    }

    setStyleSheet(QLatin1String(WINDOW_STYLE));

    std::vector<std::wstring> names;
    if (exporter)
        names = exporter->GetColorwayNamesW();

    for (QCheckBox* box : colorwayBoxes)
        box->hide();
    for (int i = 0; i < rows; ++i) {
        QCheckBox* box = colorwayBoxes[i];
        const QString name = size_t(i) < names.size() ? QString::fromStdWString(names[size_t(i)]) : QString();
        showColorwayName(*box, name);
        box->setGeometry(boxInFrame(colorwayFrame(i)));
        box->show();
    }

    exportGlbBox->setGeometry(boxInFrame(exportGlbFrame(rows)));
    renderTurntableBox->setGeometry(boxInFrame(renderTurntableFrame(rows)));
    newVersionBox->setGeometry(boxInFrame(newVersionFrame(rows)));
    versionNameEdit->setGeometry(versionFieldGeometry(rows));
    uploadButton->setGeometry(uploadButtonGeometry(rows, windowWidth));

    windowHeight = windowHeightFor(rows);
    setMinimumWidth(windowWidth);
    setMinimumHeight(windowHeight);
    resize(windowWidth, windowHeight);
    move(windowPos);
    show();
    // A window that opens takes the keyboard at its first choice.
    if (opening)
        (rows > 0 ? static_cast<QWidget*>(colorwayBoxes[0]) : uploadButton)->setFocus(Qt::OtherFocusReason);
}

void QtRender::mouseMoveEvent(QMouseEvent* mevent)
{
    if (!isDragging)
        return;
    windowPos = mevent->globalPos() - pressPos;
    move(windowPos);
}

void QtRender::mousePressEvent(QMouseEvent* mevent)
{
    const QPoint position = mevent->pos();
    if (position.y() <= TITLE_BAR_BOTTOM) {
        isDragging = true;
        pressPos = position;
    }
}

void QtRender::mouseReleaseEvent(QMouseEvent* mevent)
{
    if (isDragging) {
        isDragging = false;
        windowPos = mevent->globalPos() - pressPos;
        move(windowPos);
        pressPos = QPoint(0, 0);
    }
    const QPoint position = mevent->pos();
    if (MINIMIZE_AREA.contains(position))
        showMinimized();
    else if (CLOSE_AREA.contains(position))
        close();
}

void QtRender::paintEvent(QPaintEvent*)
{
    if (isClosing)
        return;
    const int rows = int(qMin(colorwayCount, maxColorwayRows));

    QPainter painter(this);
    painter.fillRect(TITLE_BAR, TITLE_AND_ROW_FILL);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, TITLE_BAR_BOTTOM, WINDOW_WIDTH, TITLE_BAR_BOTTOM);

    painter.setPen(QPen(FRAME_COLOR, 1));
    painter.drawRect(HEADING_FRAME);
    auto drawRow = [&painter](const QRect& frame) {
        painter.drawRect(frame);
        painter.fillRect(filledInside(frame), TITLE_AND_ROW_FILL);
    };
    for (int i = 0; i < rows; ++i)
        drawRow(colorwayFrame(i));
    for (const QRect& frame : {exportGlbFrame(rows), renderTurntableFrame(rows), newVersionFrame(rows)})
        drawRow(frame);
    painter.drawRect(QRect(0, 0, windowWidth - 1, windowHeight - 1));

    painter.setPen(QPen(Qt::white, 1));
    painter.drawText(TITLE_BASELINE, QStringLiteral("PROPERTIES"));
    painter.setPen(QPen(HEADING_COLOR, 1));
    painter.drawText(HEADING_BASELINE, QStringLiteral("COLORWAYS"));

    painter.drawImage(LOGO_POS, logoImage);
    painter.drawImage(MINIMIZE_ICON_POS, minimizeImage);
    painter.drawImage(CLOSE_ICON_POS, closeImage);
}

void QtRender::ButtonCloseSlot()
{
    close();
}

void QtRender::ButtonMinimizeSlot()
{
    showMinimized();
}

void QtRender::closeThisWindow()
{
    isClosing = true;
    close();
}

} // namespace ZEVAPI
