#pragma once

#include "sync/SyncWindowLayout.h"

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QUrl>

class QCheckBox;
class QDir;
class QLineEdit;
class QMouseEvent;
class QPaintEvent;
class QPushButton;

namespace ZEVAPI {

class HttpsExchangeCancel;

// The sync window: a small frameless window listing the colorways of the garment open
// in the host, with the outputs to produce and the UPLOAD button. One per process;
// closing it only hides it. Every widget carries its member's name as object name
// (the colorway boxes "colorwayBox0" to "colorwayBox7").
class QtRender : public QMainWindow
{
    Q_OBJECT

public:
    explicit QtRender(QWidget* parent = nullptr);
    ~QtRender() override;

    // Refreshes the colorway rows from the host, lays the window out and shows it.
    void viewWindow();

    // Has the host write a GLB file of its active colorway; false without the host's
    // export interface or a path.
    bool createGLB(QString path);
    // Removes the turntable folder beside the open file, if there is one.
    void deleteTurntable();
    // Removes a folder with its files and sub-folders; hidden entries stay, and so does
    // a folder that still holds them. Symbolic links are removed as links, never followed,
    // and a file with other names (hard links) keeps its mode.
    void deleteFolder(QDir& dir);

    // Tells the sync service which file to take.
    void sendFileTo(QString path, bool createNewVersion, QString versionName);
    void getRequest(QUrl url, QByteArray body);

    // Dragging by the title bar, the title-bar icons and the painting. The four handlers
    // are slots too, the first four of the window's slot table.
    Q_SLOT void mouseMoveEvent(QMouseEvent* mevent) override;
    Q_SLOT void mousePressEvent(QMouseEvent* mevent) override;
    Q_SLOT void mouseReleaseEvent(QMouseEvent* mevent) override;
    Q_SLOT void paintEvent(QPaintEvent* pevent) override;

public slots:
    void ButtonCloseSlot();
    void ButtonMinimizeSlot();
    void ButtonRenderSlot();
    void ButtonUploadSlot();
    void checkBoxNVSlot();
    void closeThisWindow();

public:
    // Set by closeThisWindow(), for good; from then on the window paints nothing.
    bool isClosing = false;
    // The host's colorway count, read again by every viewWindow(); the window shows at
    // most maxColorwayRows of them.
    unsigned int colorwayCount = 1;
    // The screen position of the window's top-left corner: applied at every showing,
    // followed while the window is dragged.
    QPoint windowPos {200, 200};
    // While a drag is under way, the press point in window coordinates; (0, 0) otherwise.
    QPoint pressPos {0, 0};
    // A drag by the title bar is under way.
    bool isDragging = false;
    // The title bar's images, read from the storage folder ("logo.png", "m1.png",
    // "c1.png", or their "@2x" files on a screen of higher pixel density); one that is
    // missing or unreadable stays null and is not drawn.
    QImage logoImage;
    QImage minimizeImage;
    QImage closeImage;
    // The number of colorway boxes, the most colorway rows the window shows.
    unsigned int maxColorwayRows = 8;
    // One check box per colorway row, hidden beyond the host's count; a checked box
    // selects its colorway for the render and the upload.
    QCheckBox* colorwayBoxes[8] = {};
    // The outputs produced per selected colorway.
    QCheckBox* exportGlbBox = nullptr;
    QCheckBox* renderTurntableBox = nullptr;
    // The upload asks for a new version, named in versionNameEdit (shown while checked).
    QCheckBox* newVersionBox = nullptr;
    QLineEdit* versionNameEdit = nullptr;
    // Starts the render and the upload.
    QPushButton* uploadButton = nullptr;
    // The window's size; viewWindow() sets the height from the rows shown
    // (sync/SyncWindowLayout.h holds the grid).
    int windowWidth = SyncWindowLayout::WINDOW_WIDTH;
    int windowHeight = 405;

private:
    // Ends the wait for the sync service's answer as its progress window's Cancel does;
    // false when no wait is under way.
    bool endWaitByEscape();

    // A click on UPLOAD runs, its wait for the sync service's reply included; a click on
    // UPLOAD meanwhile is ignored.
    bool uploadRunning = false;
    // While a request waits for the sync service, from its start: its cancel.
    HttpsExchangeCancel* waitingExchangeCancel = nullptr;
};

} // namespace ZEVAPI
