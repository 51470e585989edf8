#pragma once

#include "host/fakes/GarmentHost.h"
#include "sync/Qt3.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QString>
#include <QtTest>

#include <memory>

// A garment open in the stand-in host and the sync window showing its colorways, as
// the upload tests start from. The open file lives under the test's working directory.
class SyncWindowScene
{
public:
    SyncWindowScene()
    {
        host.setColorways({QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")});
        host.setActiveColorway(1);
        setOpenFile(QStringLiteral("garments"), QStringLiteral("coat.zprj"));
        host.install();
        window = std::make_unique<ZEVAPI::QtRender>();
    }

    ~SyncWindowScene() { host.uninstall(); }

    // Places the open file at working directory / folder / name.
    void setOpenFile(const QString& folder, const QString& name)
    {
        openFolder = QDir::current().absoluteFilePath(folder);
        host.setOpenFilePath(openFolder + QLatin1Char('/') + name);
    }

    bool show()
    {
        window->viewWindow();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // A real click on a check box's indicator (the centre of a wide box may miss its label).
    static void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, 10)); }

    void upload() { QTest::mouseClick(window->uploadButton, Qt::LeftButton); }

    // Colorways 0 and 2 with both outputs: the usual choice of these tests.
    void chooseRedAndGreenWithBothOutputs()
    {
        click(window->colorwayBoxes[0]);
        click(window->colorwayBoxes[2]);
        click(window->exportGlbBox);
        click(window->renderTurntableBox);
    }

    QString turntable(const QString& relative = QString()) const
    {
        return openFolder + QStringLiteral("/Turntable/") + relative;
    }

    ZEVHost::GarmentHost host;
    std::unique_ptr<ZEVAPI::QtRender> window;
    QString openFolder;
};
