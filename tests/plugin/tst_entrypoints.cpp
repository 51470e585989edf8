// The library as the host finds it: plain entry points by name, the exported class.

#include "tests/support/TestMain.h"

#include <QProcess>

#include <dlfcn.h>

// Loads the built plug-in through dlopen, as a host would, and checks it by symbol name alone.
// initTestCase opens it once and leaves the handle in library, which the later tests pass to
// dlsym. The last test reads the file with nm instead, so the first tests catch a missing export
// and that one catches an extra export.
class EntryPointsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void entryPointsHavePlainNames_data();
    void entryPointsHavePlainNames();
    void exportedTextsDifferFromTheMember();
    void dynamicSymbolTableHoldsOnlyWhatTheHostLooksUp();

private:
    void* library = nullptr;
};

void EntryPointsTest::initTestCase()
{
    const QByteArray path = qgetenv("ZEV_TEST_PLUGIN");
    QVERIFY(!path.isEmpty());
    // RTLD_NOW binds undefined functions at once, so an unresolved one fails here and not in a
    // later call. RTLD_LOCAL keeps the names out of the global scope, so lookups need this handle.
    library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
}

void EntryPointsTest::cleanupTestCase()
{
    // The library stays loaded, as in the host: its objects live until the process ends.
}

void EntryPointsTest::entryPointsHavePlainNames_data()
{
    QTest::addColumn<QByteArray>("symbol");
    for (const char* name : {"DoFunction", "DoFunctionStartUp", "DoFunctionAfterLoadingZEVFile", "GetActionName",
                             "GetObjectNameTreeToAddAction", "GetPositionIndexToAddAction", "isFirstStart", "materials",
                             "_ZN6ZEVAPI23LibraryWindowImplPluginC1Ev", "_ZN6ZEVAPI23LibraryWindowImplPluginD1Ev",
                             "_ZN6ZEVAPI23LibraryWindowImplPlugin4testEv"})
        QTest::addRow("%s", name) << QByteArray(name);
}

void EntryPointsTest::entryPointsHavePlainNames()
{
    QFETCH(QByteArray, symbol);
    QVERIFY2(dlsym(library, symbol.constData()), symbol.constData());
}

void EntryPointsTest::exportedTextsDifferFromTheMember()
{
    using Text = const char* (*)();
    using Int = int (*)();
    auto actionName = reinterpret_cast<Text>(dlsym(library, "GetActionName"));
    auto menuPath = reinterpret_cast<Text>(dlsym(library, "GetObjectNameTreeToAddAction"));
    auto position = reinterpret_cast<Int>(dlsym(library, "GetPositionIndexToAddAction"));
    QVERIFY(actionName && menuPath && position);
    QCOMPARE(QByteArray(actionName()), QByteArray("Tandro SYNC"));
    QCOMPARE(QByteArray(menuPath()), QByteArray("menu_Setting / menuPlug_In"));
    QCOMPARE(position(), 1);
    // dlsym gives the address of the variable itself, hence the cast to bool*. It is still true
    // because nothing here sends the enable query.
    auto isFirstStart = static_cast<bool*>(dlsym(library, "isFirstStart"));
    QVERIFY(isFirstStart && *isFirstStart);
}

void EntryPointsTest::dynamicSymbolTableHoldsOnlyWhatTheHostLooksUp()
{
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral("-C"),
              QString::fromLocal8Bit(qgetenv("ZEV_TEST_PLUGIN"))});
    QVERIFY(nm.waitForFinished());
    const QStringList lines
        = QString::fromLocal8Bit(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QStringList unexpected;
    for (const QString& line : lines) {
        // Takes everything from the third field on, so spaces in a demangled name survive: "0000 V
        // vtable for X" gives "vtable for X".
        const QString symbol = line.section(QLatin1Char(' '), 2);
        // The "for" form admits the class's vtable and type information. The underscore names at
        // the end of the list come from the linker and start-up code, not from the plug-in's
        // sources.
        if (symbol.startsWith(QLatin1String("ZEVAPI::LibraryWindowImplPlugin"))
            || symbol.contains(QLatin1String("for ZEVAPI::LibraryWindowImplPlugin"))
            || QStringList {"DoFunction", "DoFunctionStartUp", "DoFunctionAfterLoadingZEVFile", "GetActionName",
                            "GetObjectNameTreeToAddAction", "GetPositionIndexToAddAction", "isFirstStart", "materials",
                            "__bss_start", "_edata", "_end", "_init", "_fini"}
                   .contains(symbol))
            continue;
        unexpected << symbol;
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1String(", "))));
}

ZEV_TEST_MAIN(EntryPointsTest)
#include "tst_entrypoints.moc"
