// A host written from the boundary types alone: its own declaration of the library-window
// interface in slot order, the plug-in library loaded by path, the six entry points found
// by their plain names and the object made through the exported constructor. If a slot
// moved or a type changed, these calls would land on the wrong operation.

#include "tests/support/TestMain.h"

#include <QDir>
#include <QWidget>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace ZEVAPI {

// Loads the plug-in at run time and checks its answers both through C entry points and through
// virtual calls on one object. The slots run in the order they are declared and share two
// pointers: initTestCase() fills the library handle and builds the object, the tests between use
// them, and cleanupTestCase() deletes the object. The order matters, since the window test expects
// the state of a first start and the later tests reuse the same object.
enum ZEV_FINDER_SORT { FINDER_SORT_NONE = 0, FINDER_SORT_DATE = 1 };

// Each call on the object picks its function by position in this list, so the order, the overloads
// and the parameter types have to stay as the library has them; the names alone bind nothing.
class LibraryWindowInterface
{
public:
    virtual ~LibraryWindowInterface() = default;
    virtual bool EnableCustomUI() = 0;
    virtual bool IsDefaultTab() = 0;
    virtual std::string GetTabName() = 0;
    virtual std::string GetItemList(const std::string&, unsigned int, unsigned int, ZEV_FINDER_SORT, bool,
                                    const std::string&)
        = 0;
    virtual std::string GetSearchItemList(unsigned int, unsigned int, ZEV_FINDER_SORT, bool, const std::string&) = 0;
    // A separate slot from the overload above: this one takes a leading string and hands its
    // result back through the last parameter.
    virtual bool GetSearchItemList(const std::string&, unsigned int, unsigned int, ZEV_FINDER_SORT, bool, std::string&)
        = 0;
    virtual bool GetParentFolderID(const std::string&, std::string&) = 0;
    virtual unsigned char* GetPNGThumbnail(const std::string&, unsigned int&) = 0;
    virtual std::string GetMetaData(const std::string&) = 0;
    virtual std::vector<std::string> GetMetaDataKeyListForUI(const std::string&) = 0;
    virtual unsigned char* GetPreviewImage(const std::string&, unsigned int&) = 0;
    virtual unsigned char* GetFile(const std::string&, unsigned int&) = 0;
    virtual bool IsSigninEnabled() = 0;
    virtual bool Signin() = 0;
    virtual bool Signin(const std::string&, const std::string&, std::string&) = 0;
    virtual std::string GetFavoriteList() = 0;
    virtual bool IsPLMSettingsEnabled() = 0;
    virtual QWidget* GetPLMSettingsWidget() = 0;
    virtual void ReleasePLMSettingsWidget() = 0;
    virtual void SetNullptrPLMSettingsWidget() = 0;
    virtual void ResetPLMSettingsWidget() = 0;
    virtual bool IsPluginEnabled() = 0;
    virtual void DoFunction() = 0;
    virtual void DoFunctionStartUp() = 0;
    virtual void DoFunctionAfterLoadingZEVFile(const char*) = 0;
    virtual const char* GetActionName() = 0;
    virtual const char* GetObjectNameTreeToAddAction() = 0;
    virtual int GetPositionIndexToAddAction() = 0;
    virtual std::string GetIconOnFilePathForTab() = 0;
    virtual std::string GetIconOffFilePathForTab() = 0;
};

} // namespace ZEVAPI

class BoundaryHostTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entryPointsAnswerByName();
    void objectAnswersThroughItsSlots();
    void firstStartAndMenuActionShowTheSyncWindow();
    void settingsPageComesAndGoes();
    void cleanupTestCase();

private:
    // The cast takes the caller's word for the type, as a plain symbol name carries none. An
    // absent name gives null, so test the result before calling it.
    template <typename Function> Function entryPoint(const char* name)
    {
        return reinterpret_cast<Function>(dlsym(library, name));
    }

    // Stays loaded to the end of the tests, because the object's code and its virtual table live
    // in it.
    void* library = nullptr;
    // Owned by the test: made in initTestCase(), deleted in cleanupTestCase().
    ZEVAPI::LibraryWindowInterface* plugin = nullptr;
};

void BoundaryHostTest::initTestCase()
{
    // RTLD_NOW makes an unresolved function fail here rather than in the middle of a later test;
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so they are looked up
    // through this handle.
    library = dlopen(qgetenv("ZEV_TEST_PLUGIN").constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    // The mangled name of the complete-object constructor without parameters. Called as a plain
    // function, it takes the object's address as its one argument.
    auto constructor = entryPoint<void (*)(void*)>("_ZN6ZEVAPI23LibraryWindowImplPluginC1Ev");
    QVERIFY(constructor);
    // The interface has no data members, so this is room for a virtual table pointer alone; the
    // library's class must need no more. Plain operator new matches the delete in
    // cleanupTestCase().
    void* memory = ::operator new(sizeof(ZEVAPI::LibraryWindowInterface));
    constructor(memory);
    // Holds only while the interface sits at the very start of the library's object, as no offset
    // is applied to a void pointer.
    plugin = static_cast<ZEVAPI::LibraryWindowInterface*>(memory);
}

void BoundaryHostTest::entryPointsAnswerByName()
{
    auto actionName = entryPoint<const char* (*)()>("GetActionName");
    auto menuTree = entryPoint<const char* (*)()>("GetObjectNameTreeToAddAction");
    auto position = entryPoint<int (*)()>("GetPositionIndexToAddAction");
    QVERIFY(actionName && menuTree && position);
    // These three are looked up but not called here; DoFunction runs in the window test.
    QVERIFY(entryPoint<void (*)()>("DoFunction") && entryPoint<void (*)()>("DoFunctionStartUp")
            && entryPoint<void (*)(const char*)>("DoFunctionAfterLoadingZEVFile"));
    QCOMPARE(QByteArray(actionName()), QByteArray("Tandro SYNC"));
    QCOMPARE(QByteArray(menuTree()), QByteArray("menu_Setting / menuPlug_In"));
    QCOMPARE(position(), 1);
}

void BoundaryHostTest::objectAnswersThroughItsSlots()
{
    QVERIFY(plugin->EnableCustomUI());
    QVERIFY(!plugin->IsDefaultTab());
    QCOMPARE(plugin->GetTabName(), std::string("Tandro"));
    // An empty item list is still a pair of brackets around two line feeds, while an empty search
    // below is an empty string.
    QCOMPARE(plugin->GetItemList("All", 1, 20, ZEVAPI::FINDER_SORT_DATE, true, ""), std::string("[\n\n]"));
    QCOMPARE(plugin->GetSearchItemList(1, 20, ZEVAPI::FINDER_SORT_NONE, true, "x"), std::string());
    // A marker value: a call that returns false must leave its output as it was.
    std::string parent = "untouched";
    QVERIFY(!plugin->GetParentFolderID("TRIM_1", parent));
    QCOMPARE(parent, std::string("untouched"));
    // The same check for sizes: 77 has to survive all three null results.
    unsigned int size = 77;
    QVERIFY(!plugin->GetPNGThumbnail("TRIM_1", size));
    QVERIFY(!plugin->GetPreviewImage("TRIM_1", size));
    QVERIFY(!plugin->GetFile("TRIM_1", size));
    QCOMPARE(size, 77u);
    QCOMPARE(plugin->GetMetaData("TRIM_1"), std::string());
    QVERIFY(plugin->GetMetaDataKeyListForUI("TRIM_1").empty());
    QVERIFY(!plugin->IsSigninEnabled());
    std::string message = "untouched";
    QVERIFY(!plugin->Signin("id", "password", message));
    QCOMPARE(message, std::string("untouched"));
    QCOMPARE(plugin->GetFavoriteList(),
             std::string("[\n{\n\"itemID\": \"BUTTON1\",\n\"type\": \"FILE\",\n\"name\": \"Tandro SYNC\",\n"
                         "\"path\": \"\",\n\"dateTime\": \"\",\n\"fileSize\": 0,\n\"thumbnailName\": \"\"\n}\n\n]"));
    QVERIFY(!plugin->IsPLMSettingsEnabled());
    // The slot's caption ends in "1", unlike the entry point's "Tandro SYNC"; the two are separate
    // answers.
    QCOMPARE(QByteArray(plugin->GetActionName()), QByteArray("Tandro SYNC1"));
    QCOMPARE(QByteArray(plugin->GetObjectNameTreeToAddAction()), QByteArray("menu_Setting / menuPlug_In"));
    QCOMPARE(plugin->GetPositionIndexToAddAction(), 1);
    // This host offers no utility interface, so the tab has no icon path.
    QCOMPARE(plugin->GetIconOnFilePathForTab(), std::string());
    QCOMPARE(plugin->GetIconOffFilePathForTab(), std::string());
}

void BoundaryHostTest::firstStartAndMenuActionShowTheSyncWindow()
{
    // Asked twice, since the answer must be the same after the first start as during it.
    QVERIFY(!plugin->IsPluginEnabled());
    QVERIFY(!plugin->IsPluginEnabled());
    QVERIFY(QFileInfo(QDir::homePath() + QStringLiteral("/Documents/zev/Assets/Tandro")).isDir());
    // For a variable, dlsym gives its address, hence the pointer; it is tested for null before it
    // is read.
    auto* isFirstStart = static_cast<bool*>(dlsym(library, "isFirstStart"));
    QVERIFY(isFirstStart && !*isFirstStart);

    entryPoint<void (*)()>("DoFunction")();
    QWidget* window = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The window's class is not declared here, so it is found by the class name in its
    // meta-object.
    for (QWidget* candidate : windows) {
        if (candidate->inherits("ZEVAPI::QtRender"))
            window = candidate;
    }
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // No export interface: no colorway rows.
    QCOMPARE(window->size(), QSize(240, 275));
}

void BoundaryHostTest::settingsPageComesAndGoes()
{
    // The QPointer turns null when the widget is destroyed. No event loop runs before the check
    // below, so the release has to delete the page at once, not later.
    QPointer<QWidget> page = plugin->GetPLMSettingsWidget();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("PLMSettings"));
    plugin->ResetPLMSettingsWidget();
    plugin->ReleasePLMSettingsWidget();
    QVERIFY(!page);
    // Releasing again with no page left must do no harm.
    plugin->ReleasePLMSettingsWidget();
}

void BoundaryHostTest::cleanupTestCase()
{
    // Through the virtual destructor, as a host deletes the object it made.
    delete plugin;
    plugin = nullptr;
}

ZEV_TEST_MAIN(BoundaryHostTest)
#include "tst_boundaryhost.moc"
