#pragma once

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

class UploadRun;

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
    bool isClosing = false;
    unsigned int colorwayCount = 1;
    QPoint windowPos {200, 200};
    QPoint pressPos {0, 0};
    bool isDragging = false;
    QImage logoImage;
    QImage minimizeImage;
    QImage closeImage;
    unsigned int maxColorwayRows = 8;
    QCheckBox* colorwayBoxes[8] = {};
    QCheckBox* exportGlbBox = nullptr;
    QCheckBox* renderTurntableBox = nullptr;
    QCheckBox* newVersionBox = nullptr;
    QLineEdit* versionNameEdit = nullptr;
    QPushButton* uploadButton = nullptr;
    int windowWidth = 240;
    int windowHeight = 405;

private:
    // The click on UPLOAD that runs, its wait for the sync service's reply included; a
    // click on UPLOAD meanwhile is ignored. The render reports its writes to it.
    UploadRun* activeUpload = nullptr;
};

} // namespace ZEVAPI
