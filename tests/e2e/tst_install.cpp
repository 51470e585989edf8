// An installed copy on its own: cmake --install into a temporary prefix, the installed tree
// moved elsewhere, and its zevhost run from there. It must load the installed plug-in (the
// build folder's is still there), and its demo must find the installed test sync service.

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

class InstallTest : public QObject
{
    Q_OBJECT

private slots:
    void installedCopyRunsTheDemoOnItsOwn();
};

void InstallTest::installedCopyRunsTheDemoOnItsOwn()
{
    QTemporaryDir root;
    const QString prefix = root.filePath(QStringLiteral("prefix"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(
        qEnvironmentVariable("ZEV_TEST_CMAKE"),
        {QStringLiteral("--install"), qEnvironmentVariable("ZEV_TEST_BUILD_DIR"), QStringLiteral("--prefix"), prefix});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll().constData());
    const QString moved = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().rename(prefix, moved));

    QVERIFY(QFileInfo(moved + QStringLiteral("/lib/zev/libZEVAPIInterface.so.1")).isFile());
    // The plug-in folder holds the library once: a host scanning it must not find a second name.
    QCOMPARE(QDir(moved + QStringLiteral("/lib/zev/plugins")).entryList(QDir::Files | QDir::System),
             QStringList{QStringLiteral("libZevLibraryAPI_Plugin.so.1")});
    QFile readme(moved + QStringLiteral("/share/doc/libzevlibraryapi-plugin1/README"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QVERIFY(readme.readAll().contains("bin/zevhost demo"));
    // The sync window's images and the tab icon, for the storage folder.
    const QString images = moved + QStringLiteral("/share/zev/window-images/");
    QCOMPARE(QDir(images).entryList(QDir::Files, QDir::Name),
             QStringList({"c1.png", "c1@2x.png", "logo.png", "logo@2x.png", "m1.png", "m1@2x.png",
                          "tandro-sync-black.svg"}));

    const QString zevhost = moved + QStringLiteral("/bin/zevhost");
    QTemporaryDir work;
    const ZevhostRun info = runZevhost({QStringLiteral("info")}, work.path(), QProcessEnvironment(), zevhost);
    QCOMPARE(info.exitCode, 0);
    QCOMPARE(info.errText(), QString());
    QVERIFY2(info.outText().endsWith(
                 QStringLiteral("plug-in library: %1/lib/zev/plugins/libZevLibraryAPI_Plugin.so.1\n").arg(moved)),
             qPrintable(info.outText()));

    const ZevhostRun demo = runZevhost({QStringLiteral("demo")}, work.path(), QProcessEnvironment(), zevhost);
    QCOMPARE(demo.errText(), QString());
    QCOMPARE(demo.exitCode, 0);
    QVERIFY2(demo.outText().contains(QStringLiteral("\nservice recorded 1 request:\n  POST /api/sync/sync-zev?f=")),
             qPrintable(demo.outText()));
    QVERIFY(demo.outText().endsWith(QStringLiteral("\ndemo: the sync service received the request\n")));
    // The installed zevhost put the installed images and the tab icon into the storage folder.
    for (const char* name : {"logo.png", "m1@2x.png", "tandro-sync-black.svg"}) {
        QFile installed(images + QLatin1String(name));
        QFile copied(QDir::homePath() + QStringLiteral("/Documents/zev/Assets/Tandro/") + QLatin1String(name));
        QVERIFY(installed.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), installed.readAll());
    }
}

ZEV_TEST_MAIN(InstallTest)

#include "tst_install.moc"
