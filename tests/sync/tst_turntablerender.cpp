// The turntable render and export: the host calls in order, the files written into the
// turntable folder beside the open file, colorway names and planted entries that would
// lead the host's writes outside that folder, and the removal of the folder.

#include "host/fakes/GarmentHost.h"
#include "sync/Qt3.h"
#include "tests/support/HangGuard.h"
#include "tests/support/TestMain.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using ZEVAPI::QtRender;

namespace {

// Runs the window's render and removal methods against a fake host and compares two records: the
// host's call log and the tree of files on disk. init gives each test row its own temporary
// workspace, with the open file's path inside it. A test then configures the host, calls choose to
// show the window and click the boxes, and calls ButtonRenderSlot or deleteTurntable. Since choose
// empties the log at its end, the expected lists hold only what came after it. Host settings that
// shape the window must therefore be made before choose.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders first, so tests can plant deep paths in one call. A short write
// counts as failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Every entry below root (links not followed), relative to root, sorted; folders end in "/".
QStringList treeOf(const QString& root)
{
    QStringList entries;
    // System is needed to list FIFOs and broken links, and Hidden to list names such as ".H".
    // Without them a planted entry could vanish or survive unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // isDir() follows links, so the isSymLink() test is what keeps a link to a folder from
        // looking like a real folder. Such a link is listed without the slash.
        entries.append(QDir(root).relativeFilePath(info.filePath())
                       + (info.isDir() && !info.isSymLink() ? QStringLiteral("/") : QString()));
    }
    // QDirIterator promises no order, while the tests compare whole lists.
    entries.sort();
    return entries;
}

// The permission bits of a file, as the system keeps them.
mode_t modeOf(const QString& path)
{
    struct stat status
    {
    };
    // stat follows links, so this gives the mode of a link's target. The failure value has all
    // bits set and cannot equal a real result, which is limited to 07777.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

// What is planted below the turntable folder before an upload; the colorway is named ".H",
// hidden, so that removing the folder leaves the planted entry in place.
enum class Plant {
    LinkAtTheGlb,
    // A hard link is an ordinary file by type; only its link count shows that the content has
    // another name elsewhere.
    HardLinkAtTheImage,
    FifoAtTheGlb,
    LinkForTheColorwayFolder,
    FileForTheColorwayFolder,
    // Used with the name ".H/x": the link replaces ".H", the first folder on the way to the
    // colorway's own folder.
    LinkForAFolderOfTheColorwayName,
    // Also used with ".H/x", but here the colorway folder is real and the link sits deeper, where
    // the file name repeats ".H".
    LinkForAFolderOfTheFileName,
};

} // namespace

// Needed for the Plant column of the data table, whose values travel as QVariant.
Q_DECLARE_METATYPE(Plant)

class TurntableRenderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rendersCheckedColorwaysInOrder();
    void selectionAndOutputs_data();
    void selectionAndOutputs();
    void turntableFolderBesideTheOpenFile_data();
    void turntableFolderBesideTheOpenFile();
    void colorwayNamesThatLeaveTheFolderAreSkipped_data();
    void colorwayNamesThatLeaveTheFolderAreSkipped();
    void plantedEntriesAreNotWrittenThrough_data();
    void plantedEntriesAreNotWrittenThrough();
    void withoutHostInterfaces();
    void deleteFolderRemovesEverythingButFollowsNoLink();
    void linkInTheFoldersPlaceIsRemovedAsALink();
    void removalLeavesAHardLinkedFilesModeAlone();

private:
    // Shows the window for the host's colorways and checks the given boxes and options.
    void choose(QtRender& window, const QList<int>& colorways, bool glb, bool turntable);

    // One host serves all tests in this class, so init has to set again whatever an earlier row
    // may have changed.
    ZEVHost::GarmentHost host;
    // Held by pointer because each test needs a new folder. Deleting the object removes the folder
    // with all its content.
    QTemporaryDir* workspace = nullptr;
    // Has no trailing slash, unlike turntable, so paths built from it add their own.
    QString ws;
    QString turntable;
    QString startDirectory;
};

// Runs before each test function and before each data row. The open file is only a path and is
// never created, so the workspace starts empty.
void TurntableRenderTest::init()
{
    workspace = new QTemporaryDir;
    QVERIFY(workspace->isValid());
    ws = workspace->path();
    startDirectory = QDir::currentPath();
    // Makes relative paths land in the workspace. The rows whose open file has no usable separator
    // depend on this.
    QVERIFY(QDir::setCurrent(ws));
    host.setOpenFilePath(ws + QStringLiteral("/garments/coat.zprj"));
    host.setColorways({QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green")});
    // Clears a count left by a row of selectionAndOutputs. With -1 the names alone decide how many
    // colorways are rendered.
    host.setColorwayTotalOverride(-1);
    // Neither the first nor the last of the three, so the call that restores it stands out from
    // those for Red (0) and Green (2) in the first render test.
    host.setActiveColorway(1);
    host.install();
    host.log().clear();
    turntable = ws + QStringLiteral("/garments/Turntable/");
}

void TurntableRenderTest::cleanup()
{
    host.uninstall();
    // Leaves the workspace before it is deleted, so the process does not keep a removed folder as
    // its working directory.
    QDir::setCurrent(startDirectory);
    delete workspace;
    workspace = nullptr;
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Expects a host that is already configured, and indexes that have a box. A click toggles, so the
// method relies on boxes that start unchecked. The turntable parameter hides the member of the
// same name, which is the folder path.
void TurntableRenderTest::choose(QtRender& window, const QList<int>& colorways, bool glb, bool turntable)
{
    // A check box reacts to clicks on its indicator and its text only.
    const QPoint indicator(8, 10);
    window.viewWindow();
    for (int index : colorways)
        QTest::mouseClick(window.colorwayBoxes[index], Qt::LeftButton, Qt::NoModifier, indicator);
    if (glb)
        QTest::mouseClick(window.exportGlbBox, Qt::LeftButton, Qt::NoModifier, indicator);
    if (turntable)
        QTest::mouseClick(window.renderTurntableBox, Qt::LeftButton, Qt::NoModifier, indicator);
    // Confirms that the click position really hits the box; a missed click would otherwise look
    // like a render that skipped its output.
    QCOMPARE(window.exportGlbBox->isChecked(), glb);
    // Drops the calls made while the window was being shown.
    host.log().clear();
}

// Leaves out colorway 1, the active one, so the test shows that the boxes and not the host's
// current selection decide what is rendered.
void TurntableRenderTest::rendersCheckedColorwaysInOrder()
{
    QtRender window;
    choose(window, {0, 2}, true, true);
    window.ButtonRenderSlot();

    const QString t = turntable;
    // The whole log is compared, so an extra, missing or reordered call fails. The GLB call has no
    // index and depends on the Set call before it, while the image call carries its index. The
    // last call puts back the colorway that was active at the start.
    QCOMPARE(host.log().calls(),
             QStringList({
                 QStringLiteral("GetOpenFilePath()"),
                 QStringLiteral("GetActiveColorwayIndex()"),
                 QStringLiteral("GetColorwayNames()"),
                 QStringLiteral("GetColorwayTotal()"),
                 QStringLiteral("SetActiveColorwayIndex(0)"),
                 QStringLiteral("WriteGLB(%1Red/Red.glb)").arg(t),
                 QStringLiteral("WriteTurntableImage(%1Red/Red.png, 0)").arg(t),
                 QStringLiteral("SetActiveColorwayIndex(2)"),
                 QStringLiteral("WriteGLB(%1Green/Green.glb)").arg(t),
                 QStringLiteral("WriteTurntableImage(%1Green/Green.png, 2)").arg(t),
                 QStringLiteral("SetActiveColorwayIndex(1)"),
             }));
    QCOMPARE(host.activeColorwayIndex(), 1);

    QCOMPARE(
        treeOf(turntable),
        QStringList({QStringLiteral("Green/"), QStringLiteral("Green/Green.glb"), QStringLiteral("Green/Green.png"),
                     QStringLiteral("Red/"), QStringLiteral("Red/Red.glb"), QStringLiteral("Red/Red.png")}));
    for (const QString& name : {QStringLiteral("Red"), QStringLiteral("Green")}) {
        // Each GLB was written while its own colorway was active.
        const QByteArray glb = readAll(turntable + name + QLatin1Char('/') + name + QStringLiteral(".glb"));
        // Binary glTF files begin with these four bytes.
        QCOMPARE(glb.left(4), QByteArray("glTF"));
        // The fake's GLB content depends on the colour, so a file written under the wrong active
        // colorway would differ even though its name was right.
        QCOMPARE(glb, ZEVHost::GarmentHost::glbOf(ZEVHost::GarmentHost::colorOf(name)));
        const QString png = turntable + name + QLatin1Char('/') + name + QStringLiteral(".png");
        QVERIFY(!QImage(png, "PNG").isNull());
        QCOMPARE(readAll(png), ZEVHost::GarmentHost::pngOf(ZEVHost::GarmentHost::colorOf(name), 128));
    }
}

void TurntableRenderTest::selectionAndOutputs_data()
{
    QTest::addColumn<int>("names");
    // The count the host reports during the render, which may differ from the one in force when
    // the window was shown.
    QTest::addColumn<int>("totalAtRender");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<bool>("glb");
    QTest::addColumn<bool>("turntable");
    // Calls after the four reads; "T" stands for the turntable folder.
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("only the turntable: Set only to restore")
        << 3 << -1 << QList<int> {0, 2} << false << true
        << QStringList {"WriteTurntableImage(T0/0.png, 0)", "WriteTurntableImage(T2/2.png, 2)",
                        "SetActiveColorwayIndex(1)"};
    // The two Set calls look alike but differ in purpose: the first selects colorway 1 for the
    // GLB, the second restores it. Both are expected although 1 is active all along.
    QTest::newRow("only the GLB") << 3 << -1 << QList<int> {1} << true << false
                                  << QStringList {"SetActiveColorwayIndex(1)", "WriteGLB(T1/1.glb)",
                                                  "SetActiveColorwayIndex(1)"};
    QTest::newRow("no colorway checked") << 3 << -1 << QList<int> {} << true << true
                                         << QStringList {"SetActiveColorwayIndex(1)"};
    QStringList firstEight;
    // arg replaces both places of %1 at once, so j = 3 gives "WriteGLB(T3/3.glb)" after its Set
    // call.
    for (int j = 0; j < 8; ++j)
        firstEight << QStringLiteral("SetActiveColorwayIndex(%1)").arg(j)
                   << QStringLiteral("WriteGLB(T%1/%1.glb)").arg(j);
    QTest::newRow("10 colorways: 8 and 9 never") << 10 << -1 << QList<int> {0, 1, 2, 3, 4, 5, 6, 7} << true << false
                                                 << firstEight + QStringList {"SetActiveColorwayIndex(1)"};
    QTest::newRow("fewer names than the count")
        << 2 << 3 << QList<int> {0, 1} << false << true
        << QStringList {"WriteTurntableImage(T0/0.png, 0)", "WriteTurntableImage(T1/1.png, 1)",
                        "SetActiveColorwayIndex(1)"};
    // Box 2 is checked while the host reports three colorways. By the render the count is 1, so
    // index 2 is out of range and only colorway 0 is written.
    QTest::newRow("count fell below a checked box")
        << 3 << 1 << QList<int> {0, 2} << false << true
        << QStringList {"WriteTurntableImage(T0/0.png, 0)", "SetActiveColorwayIndex(1)"};
}

// Names the colorways by their index, so "T2/2.png" in a row is the image of colorway 2. Local
// variables hide the folder member, hence this->turntable.
void TurntableRenderTest::selectionAndOutputs()
{
    QFETCH(int, names);
    QFETCH(int, totalAtRender);
    QFETCH(QList<int>, checked);
    QFETCH(bool, glb);
    QFETCH(bool, turntable);
    QFETCH(QStringList, calls);

    QStringList colorways;
    for (int j = 0; j < names; ++j)
        colorways << QString::number(j);
    host.setColorways(colorways);
    // The window has to be shown with enough colorways for every box to be clicked. The rows give
    // max(3, -1) = 3, max(2, 3) = 3 and max(3, 1) = 3; the count meant for the render is set only
    // after choose.
    host.setColorwayTotalOverride(qMax(names, totalAtRender));
    QtRender window;
    choose(window, checked, glb, turntable);
    host.setColorwayTotalOverride(totalAtRender);
    window.ButtonRenderSlot();

    QStringList expected
        = {"GetOpenFilePath()", "GetActiveColorwayIndex()", "GetColorwayNames()", "GetColorwayTotal()"};
    // Turns "WriteGLB(T1/1.glb)" into the call with the real folder path. The opening bracket in
    // the pattern keeps the T of "WriteTurntableImage" from matching.
    for (const QString& call : calls)
        expected << QString(call).replace(QStringLiteral("(T"), QLatin1Char('(') + this->turntable);
    QCOMPARE(host.log().calls(), expected);
    // Holds for the row with nothing checked as well: the folder is made before any colorway is
    // handled.
    QVERIFY(QFileInfo(this->turntable).isDir());
}

void TurntableRenderTest::turntableFolderBesideTheOpenFile_data()
{
    QTest::addColumn<QString>("openFile");
    QTest::addColumn<QString>("folder");
    // "WS" stands for the workspace, which is also the working directory.
    const auto row = [](const char* name, const QString& openFile, const QString& folder) {
        // addRow takes a printf format, so the name is passed as an argument and not as the format
        // itself.
        QTest::addRow("%s", name) << openFile << folder;
    };
    row("folder of the open file", "WS/a/b/c.x", "WS/a/b/Turntable/");
    // On a system that separates with "/" only, this is one relative folder name containing
    // backslashes, created in the workspace.
    row("backslash separators", "C:\\a\\c.x", "C:\\a\\Turntable/");
    row("last separator a backslash", "WS/a/b\\c.x", "WS/a/b\\Turntable/");
    row("no separator: working directory", "c.x", "Turntable/");
    // A separator at position 0 counts as none, so the folder goes to the working directory and
    // not to the root of the file system.
    row("separator only first: working directory", "/c.x", "Turntable/");
}

void TurntableRenderTest::turntableFolderBesideTheOpenFile()
{
    QFETCH(QString, openFile);
    QFETCH(QString, folder);
    openFile.replace(QStringLiteral("WS"), ws);
    folder.replace(QStringLiteral("WS"), ws);

    host.setOpenFilePath(openFile);
    host.setColorways({QStringLiteral("Red")});
    QtRender window;
    choose(window, {0}, true, false);

    // No folder yet: removing it does nothing.
    window.deleteTurntable();
    // Also shows that showing the window and clicking its boxes create no files.
    QCOMPARE(treeOf(ws), QStringList());

    window.ButtonRenderSlot();
    const QString glb = folder + QStringLiteral("Red/Red.glb");
    // The host receives the path exactly as built, so it stays relative in the rows without a
    // usable folder.
    QCOMPARE(host.log().callsNamed(QStringLiteral("WriteGLB")), QStringList {QStringLiteral("WriteGLB(%1)").arg(glb)});
    QVERIFY(QFileInfo(glb).isFile());
    // Catches a folder made elsewhere, which the relative paths alone would not reveal.
    QVERIFY(QFileInfo(glb).absoluteFilePath().startsWith(ws + QLatin1Char('/')));

    window.deleteTurntable();
    QVERIFY(!QFileInfo::exists(folder));
}

void TurntableRenderTest::colorwayNamesThatLeaveTheFolderAreSkipped_data()
{
    QTest::addColumn<QString>("name");
    // Relative to the turntable folder. The harmless colorway "ok" is in each row, to show that
    // skipping one name does not stop the others.
    QTest::addColumn<QStringList>("written");

    const QStringList okOnly = {"ok/", "ok/ok.glb", "ok/ok.png"};
    QTest::newRow("..") << ".." << okOnly;
    QTest::newRow("../escape") << "../escape" << okOnly;
    QTest::newRow("inner ..") << "a/../../b" << okOnly;
    QTest::newRow("trailing ..") << "a/.." << okOnly;
    QTest::newRow("leading /") << "/abs" << okOnly;
    QTest::newRow("a backslash is an ordinary character")
        << "..\\up"
        << QStringList {"..\\up/", "..\\up/..\\up.glb", "..\\up/..\\up.png", "ok/", "ok/ok.glb", "ok/ok.png"};
    QTest::newRow("empty") << "" << okOnly;
    QTest::newRow(".") << "." << okOnly;
    QTest::newRow("inner .") << "a/./b" << okOnly;
    QTest::newRow("trailing .") << "a/." << okOnly;
    // The name serves as folder and again as file name, so its "/" counts twice: "nested/inner/" +
    // "nested/inner.glb".
    QTest::newRow("/ inside: nested folders") << "nested/inner"
                                              << QStringList {"nested/",
                                                              "nested/inner/",
                                                              "nested/inner/nested/",
                                                              "nested/inner/nested/inner.glb",
                                                              "nested/inner/nested/inner.png",
                                                              "ok/",
                                                              "ok/ok.glb",
                                                              "ok/ok.png"};
    // Two dots matter only when they are a whole path component.
    QTest::newRow("dots in a name") << "a..b" << QStringList {"a..b/", "a..b/a..b.glb", "a..b/a..b.png",
                                                              "ok/",   "ok/ok.glb",     "ok/ok.png"};
}

void TurntableRenderTest::colorwayNamesThatLeaveTheFolderAreSkipped()
{
    QFETCH(QString, name);
    QFETCH(QStringList, written);

    host.setColorways({QStringLiteral("ok"), name});
    QtRender window;
    choose(window, {0, 1}, true, true);
    window.ButtonRenderSlot();

    // The whole workspace is compared and not just the turntable folder, so a name such as
    // "../escape" would show up as an extra entry under garments/.
    QStringList tree = {QStringLiteral("garments/"), QStringLiteral("garments/Turntable/")};
    for (const QString& entry : written)
        tree << QStringLiteral("garments/Turntable/") + entry;
    tree.sort();
    QCOMPARE(treeOf(ws), tree);
    // Three entries mean that only "ok" was written. One Set call for it plus the restoring one
    // makes 2; with both names written it is 3. A skipped colorway is thus never made active.
    const int processed = written.size() == 3 ? 1 : 2;
    QCOMPARE(host.log().callsNamed(QStringLiteral("SetActiveColorwayIndex")).size(), processed + 1);
}

void TurntableRenderTest::plantedEntriesAreNotWrittenThrough_data()
{
    QTest::addColumn<QString>("colorway");
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<bool>("glbWritten");
    QTest::addColumn<bool>("imageWritten");

    // A plant at one file blocks that output alone. One in a folder's place blocks both, since
    // both files would go through it.
    QTest::newRow("link at the GLB") << ".H" << Plant::LinkAtTheGlb << false << true;
    QTest::newRow("hard link at the image") << ".H" << Plant::HardLinkAtTheImage << true << false;
    QTest::newRow("FIFO at the GLB") << ".H" << Plant::FifoAtTheGlb << false << true;
    QTest::newRow("link in the colorway folder's place") << ".H" << Plant::LinkForTheColorwayFolder << false << false;
    QTest::newRow("file in the colorway folder's place") << ".H" << Plant::FileForTheColorwayFolder << false << false;
    QTest::newRow("link for a folder of the colorway name")
        << ".H/x" << Plant::LinkForAFolderOfTheColorwayName << false << false;
    QTest::newRow("link for a folder of the file name")
        << ".H/x" << Plant::LinkForAFolderOfTheFileName << false << false;
}

void TurntableRenderTest::plantedEntriesAreNotWrittenThrough()
{
    QFETCH(QString, colorway);
    QFETCH(Plant, plant);
    QFETCH(bool, glbWritten);
    QFETCH(bool, imageWritten);

    const QString outside = ws + QStringLiteral("/outside/");
    const QString victim = outside + QStringLiteral("victim.bin");
    QVERIFY(writeFile(victim, "outside"));
    // Execute bits are not what a newly created file gets, so a replaced file or a changed mode
    // would show in the check at the end.
    QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0755), 0);
    // Encoded for the POSIX calls below, which take bytes and not a QString.
    const QByteArray hidden = QFile::encodeName(turntable + QStringLiteral(".H"));
    QVERIFY(QDir().mkpath(turntable));
    switch (plant) {
    case Plant::LinkAtTheGlb:
        QVERIFY(QDir().mkpath(turntable + QStringLiteral(".H")));
        QVERIFY(QFile::link(victim, turntable + QStringLiteral(".H/.H.glb")));
        break;
    case Plant::HardLinkAtTheImage:
        QVERIFY(QDir().mkpath(turntable + QStringLiteral(".H")));
        QCOMPARE(::link(QFile::encodeName(victim).constData(), hidden + "/.H.png"), 0);
        break;
    case Plant::FifoAtTheGlb:
        QVERIFY(QDir().mkpath(turntable + QStringLiteral(".H")));
        // Opening a FIFO for writing waits for a reader, and there is none here.
        QCOMPARE(::mkfifo(hidden + "/.H.glb", 0600), 0);
        break;
    case Plant::LinkForTheColorwayFolder:
    // With ".H/x" the path continues through the link, so a render that followed it would create
    // its files below outside/x.
    case Plant::LinkForAFolderOfTheColorwayName:
        QVERIFY(QFile::link(outside, turntable + QStringLiteral(".H")));
        break;
    case Plant::FileForTheColorwayFolder:
        QVERIFY(writeFile(turntable + QStringLiteral(".H"), "in the way"));
        break;
    case Plant::LinkForAFolderOfTheFileName:
        // The name ".H/x" gives the files ".H/x/.H/x.glb" and ".H/x/.H/x.png".
        QVERIFY(QDir().mkpath(turntable + QStringLiteral(".H/x")));
        QVERIFY(QFile::link(outside, turntable + QStringLiteral(".H/x/.H")));
        break;
    }
    // Taken before the removal and the render, so it can prove that both left the planted entries
    // alone.
    const QStringList plantedTree = treeOf(turntable);

    // Red comes first and has nothing planted, so it must be rendered in full in each row.
    host.setColorways({QStringLiteral("Red"), colorway});
    QtRender window;
    choose(window, {0, 1}, true, true);
    {
        // The stand-in host blocks when it opens a FIFO for writing.
        HangGuard guard("an upload's render", std::chrono::seconds(20));
        window.deleteTurntable();
        window.ButtonRenderSlot();
    }

    // treeOf lists new files, readAll shows changed content and modeOf a changed mode, so together
    // they cover the ways a write could reach the victim.
    QCOMPARE(treeOf(outside), QStringList {QStringLiteral("victim.bin")});
    QCOMPARE(readAll(victim), QByteArray("outside"));
    QCOMPARE(modeOf(victim), mode_t(0755));

    const QString glb = turntable + colorway + QLatin1Char('/') + colorway + QStringLiteral(".glb");
    const QString png = turntable + colorway + QLatin1Char('/') + colorway + QStringLiteral(".png");
    // The first GetOpenFilePath comes from deleteTurntable and the second from the render. Both
    // work out the folder from the open file's path.
    QStringList expected = {
        "GetOpenFilePath()",
        "GetOpenFilePath()",
        "GetActiveColorwayIndex()",
        "GetColorwayNames()",
        "GetColorwayTotal()",
        "SetActiveColorwayIndex(0)",
        "WriteGLB(" + turntable + "Red/Red.glb)",
        "WriteTurntableImage(" + turntable + "Red/Red.png, 0)",
    };
    // The Set call belongs to the GLB. When the GLB is refused the colorway is not made active,
    // yet its image may still be written, because that call carries the index.
    if (glbWritten)
        expected << "SetActiveColorwayIndex(1)"
                 << "WriteGLB(" + glb + ")";
    if (imageWritten)
        expected << "WriteTurntableImage(" + png + ", 1)";
    expected << "SetActiveColorwayIndex(1)";
    QCOMPARE(host.log().calls(), expected);

    // What was planted is still there, and the colorway's other output was written.
    QStringList tree = treeOf(turntable);
    // Takes each planted entry out of the list once, which leaves only what the render added.
    for (const QString& entry : plantedTree)
        QVERIFY2(tree.removeOne(entry), qPrintable(entry));
    // Lists no folder for the second colorway: in the rows where it gets a file, ".H/" was planted
    // and has already been taken out.
    QStringList written = {QStringLiteral("Red/"), QStringLiteral("Red/Red.glb"), QStringLiteral("Red/Red.png")};
    if (glbWritten)
        written << colorway + QLatin1Char('/') + colorway + QStringLiteral(".glb");
    if (imageWritten)
        written << colorway + QLatin1Char('/') + colorway + QStringLiteral(".png");
    written.sort();
    QCOMPARE(tree, written);
    if (imageWritten)
        QVERIFY(!QImage(png, "PNG").isNull());
}

// Takes the interfaces away after the window has been shown, first the export one and then the
// utility one, and checks what each method still does.
void TurntableRenderTest::withoutHostInterfaces()
{
    QtRender window;
    choose(window, {0}, true, true);

    ZEVAPI::APICommand::getInstance()->SetExportAPI(nullptr);
    QVERIFY(!window.createGLB(turntable + QStringLiteral("x.glb")));
    window.ButtonRenderSlot();
    // createGLB logged nothing, and the render read no names or count. It still restores the
    // active colorway and, as the tree shows, creates the folder.
    QCOMPARE(host.log().calls(),
             QStringList({"GetOpenFilePath()", "GetActiveColorwayIndex()", "SetActiveColorwayIndex(1)"}));
    QCOMPARE(treeOf(ws), QStringList({"garments/", "garments/Turntable/"}));

    host.log().clear();
    ZEVAPI::APICommand::getInstance()->SetUtilityAPI(nullptr);
    window.ButtonRenderSlot();
    // deleteTurntable gets the folder from the host's open file path. Without that interface it
    // has nothing to remove, so the folder stays.
    window.deleteTurntable();
    QCOMPARE(host.log().calls(), QStringList());
    QVERIFY(QFileInfo(turntable).isDir());

    // Puts both interfaces back, so that the empty path is the only reason left for createGLB to
    // fail.
    host.install();
    QVERIFY(!window.createGLB(QString()));
    QCOMPARE(host.log().calls(), QStringList());
}

void TurntableRenderTest::deleteFolderRemovesEverythingButFollowsNoLink()
{
    const QString victim = ws + QStringLiteral("/victim");
    const QString target = ws + QStringLiteral("/outside/target.txt");
    const QString keptInside = ws + QStringLiteral("/outside/kept/inside.txt");
    QVERIFY(writeFile(target, "target"));
    QVERIFY(writeFile(keptInside, "inside"));
    // Distinctive permissions for the link's target: a removal that made entries writable through
    // the link would change them.
    const QFileDevice::Permissions targetPermissions = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(target, targetPermissions));

    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const char* file : {"/a.txt", "/sub/b.txt", "/sub/deeper/c.bin"}) {
        QVERIFY(writeFile(victim + QLatin1String(file), "content"));
        // Read-only files must not stop the removal. On POSIX systems, deleting a name depends on
        // the folder's permissions and not on the file's.
        QVERIFY(QFile::setPermissions(victim + QLatin1String(file), readOnly));
    }
    QVERIFY(QDir().mkpath(victim + QStringLiteral("/empty")));
    // Three kinds of link at different depths: to a file, to a folder and to nothing. exists()
    // reports false for the broken one, which makes it easy to overlook, and its folder could then
    // not be removed.
    QVERIFY(QFile::link(target, victim + QStringLiteral("/link")));
    QVERIFY(QFile::link(ws + QStringLiteral("/outside/kept"), victim + QStringLiteral("/sub/folderlink")));
    QVERIFY(QFile::link(ws + QStringLiteral("/nowhere"), victim + QStringLiteral("/sub/deeper/broken")));

    QtRender window;
    QDir dir(victim);
    window.deleteFolder(dir);

    QVERIFY(!QFileInfo::exists(victim));
    QCOMPARE(treeOf(ws), QStringList({"outside/", "outside/kept/", "outside/kept/inside.txt", "outside/target.txt"}));
    // Qt also reports what the current user may do, in the bits 0x0700. They are masked out
    // because they depend on who runs the test, leaving owner, group and others.
    QCOMPARE(QFile::permissions(target) & ~QFileDevice::Permissions(0x0700), targetPermissions);
    QCOMPARE(readAll(target), QByteArray("target"));
    QCOMPARE(readAll(keptInside), QByteArray("inside"));
}

// Covers both ways in: deleteFolder called directly on a link, and deleteTurntable finding one
// where its folder should be. In both cases the link goes and the folder behind it keeps its file.
void TurntableRenderTest::linkInTheFoldersPlaceIsRemovedAsALink()
{
    const QString kept = ws + QStringLiteral("/outside/kept.txt");
    QVERIFY(writeFile(kept, "kept"));
    QVERIFY(QDir().mkpath(ws + QStringLiteral("/garments")));
    QVERIFY(QFile::link(ws + QStringLiteral("/outside"), ws + QStringLiteral("/garments/Turntable")));
    QVERIFY(QFile::link(ws + QStringLiteral("/outside"), ws + QStringLiteral("/folderlink")));

    QtRender window;
    // Written without a trailing slash, so the path names the link itself and not the folder it
    // leads to.
    QDir link(ws + QStringLiteral("/folderlink"));
    window.deleteFolder(link);
    window.deleteTurntable();

    QCOMPARE(treeOf(ws), QStringList({"garments/", "outside/", "outside/kept.txt"}));
}

void TurntableRenderTest::removalLeavesAHardLinkedFilesModeAlone()
{
    // Removing a name needs no permission on the file itself, and the file's mode is
    // shared by all its names.
    const QString outsideFile = ws + QStringLiteral("/outside/shared.bin");
    QVERIFY(writeFile(outsideFile, "shared"));
    QCOMPARE(::chmod(QFile::encodeName(outsideFile).constData(), 0755), 0);
    QVERIFY(QDir().mkpath(turntable + QStringLiteral("Red")));
    // Gives the outside file a second name in the folder. Both names share one inode, so a chmod
    // on either would show in the mode read below.
    QCOMPARE(
        ::link(QFile::encodeName(outsideFile).constData(), QFile::encodeName(turntable + "Red/Red.png").constData()),
        0);

    QtRender window;
    window.deleteTurntable();

    // The folder is gone, name and all, while the content stays reachable through the other name.
    QVERIFY(!QFileInfo::exists(turntable));
    QCOMPARE(modeOf(outsideFile), mode_t(0755));
    QCOMPARE(readAll(outsideFile), QByteArray("shared"));
}

ZEV_TEST_MAIN(TurntableRenderTest)

#include "tst_turntablerender.moc"
