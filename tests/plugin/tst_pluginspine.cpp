// The plug-in object as the host drives it: simple answers, the one-time start on the
// first enable query, the menu action's command routing and the tab icon paths. It reaches
// the entry points and the process-wide variables through the plug-in object's header alone.

#include "host/driver/MessageBoxRecorder.h"
#include "host/fakes/GarmentHost.h"
#include "plugin/LibraryWindowImplPlugin.h"
#include "sample/SampleConstants.h"
#include "sync/Qt3.h"
#include "tests/support/PluginState.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>

using ZEVAPI::LibraryWindowImplPlugin;
using ZEVHost::MessageBoxRecorder;

// Drives a plug-in object in the test's own process against a fake garment host. The first
// IsPluginEnabled call does the start: it clears isFirstStart, sets tempPoint to the object and
// creates the hidden window in myWindowRender. After that, DoFunction or GetParentFolderID with
// the right text brings the window up. These variables are shared by the whole process, so init
// and cleanup both reset them, and the tests depend on that to see a first start again.
class PluginSpineTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answersTheHostsSimpleQueries();
    void firstStartRunsOnce();
    void firstStartReportsAStorageFolderThatCannotBeMade();
    void firstStartWithoutMenuFileConnectsNothing();
    void doFunctionBeforeFirstStartDoesNothing();
    void doFunctionAfterTheObjectIsDestroyedDoesNothing();
    void routingNeedsExactlyButton1_data();
    void routingNeedsExactlyButton1();
    void routingShowsAHiddenWindowWithoutRestoring();
    void routingRestoresAMinimisedWindow();
    void tabIconPathsNeedTheUtilityInterface();

private:
    // cleanPath drops the trailing slash that the constant carries for joining file names.
    static QString storageFolder() { return QDir::cleanPath(SAMPLE_STORAGE_DIRECTORY); }

    ZEVHost::GarmentHost host;
};

void PluginSpineTest::init()
{
    resetPluginState();
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    // Documents can be a folder made by a first start or the plain file left by the blocked-folder
    // test. removeRecursively deals with the folder and QFile::remove with the file, so both calls
    // are needed.
    QDir(documents).removeRecursively();
    QFile::remove(documents);
    host.setColorways({QStringLiteral("Red"), QStringLiteral("Blue")});
    host.install();
}

void PluginSpineTest::cleanup()
{
    resetPluginState();
    host.uninstall();
    // A window or menu that a test leaves behind fails that test here, before it can upset the
    // widget count in firstStartRunsOnce.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void PluginSpineTest::answersTheHostsSimpleQueries()
{
    LibraryWindowImplPlugin plugin;
    // Calls go through the interface, so the overrides are reached by virtual dispatch. The name
    // hides the fixture's host member within this test.
    ZEVAPI::LibraryWindowInterface& host = plugin;
    QVERIFY(host.EnableCustomUI());
    QVERIFY(!host.IsDefaultTab());
    QCOMPARE(host.GetTabName(), std::string("Tandro"));
    QVERIFY(!host.IsSigninEnabled());
    QVERIFY(!host.IsPLMSettingsEnabled());
    // The member's text ends in 1, while the exported function of the same name returns "Tandro
    // SYNC".
    QCOMPARE(QByteArray(host.GetActionName()), QByteArray("Tandro SYNC1"));
    QCOMPARE(QByteArray(host.GetObjectNameTreeToAddAction()), QByteArray("menu_Setting / menuPlug_In"));
    QCOMPARE(host.GetPositionIndexToAddAction(), 1);
    QCOMPARE(host.GetMetaData("TRIM_1"), std::string());
    QVERIFY(host.GetMetaDataKeyListForUI("TRIM_1").empty());

    std::string message = "untouched";
    QVERIFY(!host.Signin("designer@example.com", "secret", message));
    QCOMPARE(message, std::string("untouched"));

    // The member actions do nothing, not even start the plug-in.
    host.DoFunction();
    host.DoFunctionStartUp();
    host.DoFunctionAfterLoadingZEVFile("/tmp/garment.zprj");
    QVERIFY(isFirstStart);
    QVERIFY(!ZEVAPI::myWindowRender);
}

void PluginSpineTest::firstStartRunsOnce()
{
    // With no parent the menu is a top-level widget, and it counts as one of the two checked
    // below.
    auto* menuFile = new QMenu;
    menuFile->setObjectName(QStringLiteral("menu_File"));
    LibraryWindowImplPlugin plugin;
    MessageBoxRecorder boxes;

    // The answer is false even on the call that performs the start, so the result cannot tell
    // whether the start ran.
    QVERIFY(!plugin.IsPluginEnabled());
    QVERIFY(!isFirstStart);
    QCOMPARE(ZEVAPI::tempPoint, &plugin);
    QPointer<ZEVAPI::QtRender> window = ZEVAPI::myWindowRender;
    QVERIFY(window);
    QVERIFY(window->isHidden());
    QVERIFY(QFileInfo(storageFolder()).isDir());

    QVERIFY(!plugin.IsPluginEnabled());
    QCOMPARE(ZEVAPI::myWindowRender, window.data());
    // The menu and the sync window make two; a second start would have added a third.
    QCOMPARE(QApplication::topLevelWidgets().size(), 2);

    // The host's "menu_File" going away closes the sync window for good.
    QVERIFY(!window->isClosing);
    // Closing has to happen within the deletion, because isClosing is checked before any events
    // are processed.
    delete menuFile;
    QVERIFY(window->isClosing);
    QVERIFY(window->isHidden());
    QCoreApplication::processEvents();
    QVERIFY(boxes.boxes().isEmpty());
}

void PluginSpineTest::firstStartReportsAStorageFolderThatCannotBeMade()
{
    // A file where the storage folder's parent should be.
    QFile blocker(QDir::homePath() + QStringLiteral("/Documents"));
    // A plain file at this path makes it impossible to create any folder below it.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LibraryWindowImplPlugin plugin;
    MessageBoxRecorder boxes;
    QVERIFY(!plugin.IsPluginEnabled());
    QCOMPARE(boxes.boxes().size(), 1);
    const MessageBoxRecorder::Box box = boxes.boxes().first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Tandro dir not exist"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!box.hadParent);
    // The failed folder does not stop the start: the window is still created, and the next query
    // shows no second box.
    QVERIFY(ZEVAPI::myWindowRender);

    QVERIFY(!plugin.IsPluginEnabled());
    QCOMPARE(boxes.boxes().size(), 1);
}

void PluginSpineTest::firstStartWithoutMenuFileConnectsNothing()
{
    auto* otherMenu = new QMenu;
    // Differs from "menu_File" only in the case of one letter, so the name must be matched with
    // case.
    otherMenu->setObjectName(QStringLiteral("menu_file"));
    LibraryWindowImplPlugin plugin;
    plugin.IsPluginEnabled();
    QVERIFY(ZEVAPI::myWindowRender);
    delete otherMenu;
    QVERIFY(!ZEVAPI::myWindowRender->isClosing);
}

void PluginSpineTest::doFunctionBeforeFirstStartDoesNothing()
{
    LibraryWindowImplPlugin plugin;
    // Calls the global entry point, not the member of the same name, which does nothing at any
    // time.
    DoFunction();
    QVERIFY(!ZEVAPI::myWindowRender);
    QVERIFY(isFirstStart);
}

void PluginSpineTest::doFunctionAfterTheObjectIsDestroyedDoesNothing()
{
    // On the heap, so that the test chooses when the object dies while the window lives on.
    auto* plugin = new LibraryWindowImplPlugin;
    plugin->IsPluginEnabled();
    QVERIFY(ZEVAPI::myWindowRender);

    // Only the object that the action reaches lets go of it.
    delete new LibraryWindowImplPlugin;
    QCOMPARE(ZEVAPI::tempPoint, plugin);

    delete plugin;
    QCOMPARE(ZEVAPI::tempPoint, nullptr);
    DoFunction();
    // The window still exists, so only the cleared tempPoint keeps the command from showing it.
    QVERIFY(ZEVAPI::myWindowRender->isHidden());
}

void PluginSpineTest::routingNeedsExactlyButton1_data()
{
    QTest::addColumn<QByteArray>("itemID");
    QTest::addColumn<bool>("opensWindow");
    QTest::addRow("exact") << QByteArray("BUTTON1") << true;
    // The length 12 counts 7 letters, the NUL and 4 more letters; without it the array would end
    // at the NUL and the row would repeat the first.
    QTest::addRow("text after a NUL is not read") << QByteArray("BUTTON1\0tail", 12) << true;
    QTest::addRow("lower case") << QByteArray("button1") << false;
    QTest::addRow("mixed case") << QByteArray("Button1") << false;
    QTest::addRow("as a prefix") << QByteArray("BUTTON10") << false;
    QTest::addRow("shorter") << QByteArray("BUTTON") << false;
    QTest::addRow("empty") << QByteArray() << false;
}

void PluginSpineTest::routingNeedsExactlyButton1()
{
    QFETCH(QByteArray, itemID);
    QFETCH(bool, opensWindow);
    LibraryWindowImplPlugin plugin;
    plugin.IsPluginEnabled();
    std::string parent = "untouched";
    // GetParentFolderID carries the command: the text decides whether the window opens, yet the
    // call returns false and leaves parent alone even on a match. Building the string with its
    // size keeps the bytes after the NUL.
    QVERIFY(!plugin.GetParentFolderID(std::string(itemID.constData(), size_t(itemID.size())), parent));
    QCOMPARE(parent, std::string("untouched"));
    QCOMPARE(ZEVAPI::myWindowRender->isVisible(), opensWindow);
}

void PluginSpineTest::routingShowsAHiddenWindowWithoutRestoring()
{
    LibraryWindowImplPlugin plugin;
    plugin.IsPluginEnabled();
    ZEVAPI::QtRender* window = ZEVAPI::myWindowRender;
    // Hidden but marked minimised: a hidden window is only refreshed and shown.
    window->setWindowState(Qt::WindowMinimized);
    QVERIFY(window->isHidden());
    DoFunction();
    QVERIFY(window->isVisible());
    // The minimised flag survives, which shows that restoring is kept for windows that are already
    // visible.
    QVERIFY(window->windowState() & Qt::WindowMinimized);
}

void PluginSpineTest::routingRestoresAMinimisedWindow()
{
    LibraryWindowImplPlugin plugin;
    plugin.IsPluginEnabled();
    ZEVAPI::QtRender* window = ZEVAPI::myWindowRender;
    DoFunction();
    QVERIFY(window->isVisible());
    // A minimised window still counts as visible in Qt, so the next DoFunction takes the restoring
    // path and not the showing one.
    window->showMinimized();
    QVERIFY(window->isMinimized());

    DoFunction();
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    QCOMPARE(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
    // The window system grants activation later, so this check polls instead of reading the state
    // once.
    QTRY_VERIFY(window->isActiveWindow());
}

void PluginSpineTest::tabIconPathsNeedTheUtilityInterface()
{
    LibraryWindowImplPlugin plugin;
    const std::string expected = (SAMPLE_STORAGE_DIRECTORY + QStringLiteral("tandro-sync-black.svg")).toStdString();
    QVERIFY(QString::fromStdString(expected).startsWith(QDir::homePath()
                                                        + QStringLiteral("/Documents/zev/Assets/Tandro/")));
    QCOMPARE(plugin.GetIconOnFilePathForTab(), expected);
    QCOMPARE(plugin.GetIconOffFilePathForTab(), expected);

    // Both paths are built through the utility interface; without it they come back empty and not
    // as a bare file name.
    ZEVAPI::APICommand::getInstance()->SetUtilityAPI(nullptr);
    QCOMPARE(plugin.GetIconOnFilePathForTab(), std::string());
    QCOMPARE(plugin.GetIconOffFilePathForTab(), std::string());
}

ZEV_TEST_MAIN(PluginSpineTest)
#include "tst_pluginspine.moc"
