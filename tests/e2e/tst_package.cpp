// The Debian packages as dpkg-buildpackage makes them from a copy of these sources: their
// control fields and files read with dpkg-deb, lintian's verdict on each (where lintian is
// installed), then both packages extracted with dpkg-deb -x into a folder of their own,
// where the extracted zevhost tells its versions and runs the demo on its own.

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Both names serve twice: as the expected Package field and as the stem of each .deb file name
// through debName, so the packaging and these constants have to change together.
const QString PLUGIN_PACKAGE = QStringLiteral("libzevlibraryapi-plugin1");
const QString ZEVHOST_PACKAGE = QStringLiteral("zevhost");

// What a program other than zevhost (dpkg-buildpackage, dpkg-deb, lintian, gzip) did.
using ProgramRun = ZevhostRun;

// Starts the program directly, with no shell between, and leaves waiting and collecting the output
// to finishedRun. An empty folder keeps the test's own working directory. The default limit of
// 240000 ms is four minutes per program. Callers look at exitCode themselves.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const QString& folder = QString(),
                      int timeoutMs = 240000)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return finishedRun(process, timeoutMs);
}

// name_version_architecture.deb, for this machine's architecture.
QString debName(const QString& package)
{
    // Being static, this asks dpkg once, on the first call, and later calls reuse the answer. The
    // trim takes off the line end that dpkg prints, which would otherwise land inside the file
    // name. With "amd64" the zevhost package becomes zevhost_VERSION_amd64.deb.
    static const QString architecture
        = QString::fromUtf8(runProgram(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out).trimmed();
    return QStringLiteral("%1_%2_%3.deb").arg(package, QStringLiteral(ZEV_VERSION), architecture);
}

} // namespace

class PackageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlFieldsFollowDebiansPolicy_data();
    void controlFieldsFollowDebiansPolicy();
    void packagesHoldTheTreeAndItsDocuments_data();
    void packagesHoldTheTreeAndItsDocuments();
    void copyrightAndManualPage();
    void lintianHasNothingToSay();
    void extractedZevhostRunsTheDemo();

private:
    QString field(const QString& package, const char* name) const;

    // Holds the copied sources, the built .deb files and the extracted tree side by side, and is
    // deleted with the test object.
    QTemporaryDir work;
    // Empty until initTestCase has built the packages and is about to extract them. Paths inside
    // it begin with a slash, as in root + "/usr/bin/zevhost".
    QString root;
};

void PackageTest::initTestCase()
{
    // A copy of the sources without build folders, since dpkg-buildpackage builds in the
    // tree it is given and writes the packages beside it.
    const QString sources = work.filePath(QStringLiteral("sources"));
    // The second tar below changes into this folder with -C, which fails unless the folder exists.
    QVERIFY(QDir().mkpath(sources));
    // The two folders go in as $0 and $1 instead of being pasted into the script, so blanks or
    // quotes in a path need no escaping. The first tar packs ".", so its member names begin with
    // "./", as the exclude patterns do.
    const ProgramRun copied = runProgram(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("tar -C \"$0\" --exclude=./build --exclude='./build-*' --exclude=./.git --exclude='./obj-*' "
                        "-cf - . | tar -C \"$1\" -xf -"),
         qEnvironmentVariable("ZEV_TEST_SOURCE_DIR"), sources});
    QVERIFY2(copied.exitCode == 0, copied.err.constData());

    // Set up by hand because runProgram has no way to pass an environment; finishedRun still gives
    // the same kind of result.
    QProcess build;
    build.setWorkingDirectory(sources);
    // setProcessEnvironment replaces the whole environment, so the build starts from a copy of the
    // current one to keep PATH and the rest. The insert then overrides a DEB_BUILD_OPTIONS of the
    // caller, so options set in the shell cannot change what is built.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DEB_BUILD_OPTIONS"), QStringLiteral("parallel=8"));
    build.setProcessEnvironment(environment);
    // The options -us and -uc leave the results unsigned, so no signing key is needed, and -b
    // builds binary packages only.
    build.start(QStringLiteral("dpkg-buildpackage"),
                {QStringLiteral("-us"), QStringLiteral("-uc"), QStringLiteral("-b")});
    // A full package build gets 15 minutes instead of the four that runProgram allows.
    const ProgramRun built = finishedRun(build, 900000);
    // The reason for a failed build usually stands near the end of a long log, so the message
    // carries the last 4000 bytes of each stream.
    QVERIFY2(built.exitCode == 0, (built.out.right(4000) + built.err.right(4000)).constData());

    QStringList packages = QDir(work.path()).entryList({QStringLiteral("*.deb")}, QDir::Files, QDir::Name);
    // The whole list is compared, so a missing package fails and so does an additional one. The
    // order is that of the file names: '-' sorts before '_', which puts zevhost-dbgsym_... ahead
    // of zevhost_....
    QCOMPARE(packages,
             QStringList({debName(PLUGIN_PACKAGE + QStringLiteral("-dbgsym")), debName(PLUGIN_PACKAGE),
                          debName(ZEVHOST_PACKAGE + QStringLiteral("-dbgsym")), debName(ZEVHOST_PACKAGE)}));

    root = work.filePath(QStringLiteral("extracted"));
    // Both packages go into one root, so zevhost and the plug-in lie in relation to each other as
    // on an installed system. Extracting with -x needs no root rights and runs no maintainer
    // scripts. The debug symbol packages stay unextracted.
    for (const QString& package : {PLUGIN_PACKAGE, ZEVHOST_PACKAGE}) {
        const ProgramRun extracted
            = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), work.filePath(debName(package)), root});
        QVERIFY2(extracted.exitCode == 0, extracted.err.constData());
    }
}

QString PackageTest::field(const QString& package, const char* name) const
{
    // Asked for a single field, dpkg-deb prints the value without the field's name, so the trimmed
    // output can be compared directly. Line breaks inside a long field such as Description stay in
    // place, and the test counts them.
    const ProgramRun run = runProgram(QStringLiteral("dpkg-deb"),
                                      {QStringLiteral("-f"), work.filePath(debName(package)), QLatin1String(name)});
    return QString::fromUtf8(run.out).trimmed();
}

void PackageTest::controlFieldsFollowDebiansPolicy_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("section");
    // Dependencies by package name, without their versions.
    QTest::addColumn<QStringList>("needed");

    // dpkg-shlibdeps found the shared libraries' own; what Qt loads at run time (the SVG
    // image plug-ins, OpenSSL) is named by hand, and so is what the demo runs.
    QTest::addRow("the plug-in") << PLUGIN_PACKAGE << QStringLiteral("libs")
                                 << QStringList {"libc6",          "libstdc++6",     "libqt5core5a", "libqt5gui5",
                                                 "libqt5widgets5", "libqt5network5", "libqt5svg5",   "libssl3"};
    // The plug-in package is itself a dependency here. Its name is looked for along with the
    // others, and the test then checks its version separately.
    QTest::addRow("zevhost") << ZEVHOST_PACKAGE << QStringLiteral("graphics")
                             << QStringList {PLUGIN_PACKAGE, "libc6",   "libqt5core5a", "libqt5widgets5",
                                             "libxcb1",      "python3", "openssl"};
}

void PackageTest::controlFieldsFollowDebiansPolicy()
{
    QFETCH(QString, package);
    QFETCH(QString, section);
    QFETCH(QStringList, needed);

    QCOMPARE(field(package, "Package"), package);
    QCOMPARE(field(package, "Version"), QStringLiteral(ZEV_VERSION));
    QCOMPARE(field(package, "Maintainer"),
             QStringLiteral("ZevLibraryAPI_Plugin developers <developers@zevlibraryapi-plugin.invalid>"));
    QCOMPARE(field(package, "Section"), section);
    // A synopsis and a long description of several lines.
    QVERIFY(field(package, "Description").count(QLatin1Char('\n')) >= 5);

    const QString depends = field(package, "Depends");
    // Each entry is cut at its first blank to leave the bare package name: "libc6 (>= 2.34)" gives
    // "libc6". For alternatives such as "a | b" this keeps the first.
    QStringList names;
    for (const QString& entry : depends.split(QStringLiteral(", ")))
        names.append(entry.section(QLatin1Char(' '), 0, 0));
    // The list is a minimum: further dependencies pass, and a failure names the missing package
    // beside the full field.
    for (const QString& name : needed)
        QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" in ") + depends));
    // QtTest is not among them, nor the private stand-in interface library's own name.
    QVERIFY2(!names.contains(QStringLiteral("libqt5test5")), qPrintable(depends));
    // This looks through the whole field, not the list of names, and ignores case, because Debian
    // package names are lower case and a name derived from the library could carry a suffix.
    QVERIFY2(!depends.contains(QStringLiteral("ZEVAPIInterface"), Qt::CaseInsensitive), qPrintable(depends));
    // The two packages must come from the same build, so zevhost has to require exactly this
    // version of the plug-in package, not just a minimum.
    if (package == ZEVHOST_PACKAGE)
        QVERIFY2(depends.contains(QStringLiteral("%1 (= %2)").arg(PLUGIN_PACKAGE, QStringLiteral(ZEV_VERSION))),
                 qPrintable(depends));
}

void PackageTest::packagesHoldTheTreeAndItsDocuments_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("files");

    const QString images = QStringLiteral("./usr/share/zev/window-images/");
    QTest::addRow("the plug-in") << PLUGIN_PACKAGE
                                 << QStringList {"./usr/lib/zev/libZEVAPIInterface.so.1",
                                                 "./usr/lib/zev/plugins/libZevLibraryAPI_Plugin.so.1",
                                                 "./usr/share/doc/libzevlibraryapi-plugin1/changelog.gz",
                                                 "./usr/share/doc/libzevlibraryapi-plugin1/copyright",
                                                 "./usr/share/lintian/overrides/libzevlibraryapi-plugin1",
                                                 images + "c1.png",
                                                 images + "c1@2x.png",
                                                 images + "logo.png",
                                                 images + "logo@2x.png",
                                                 images + "m1.png",
                                                 images + "m1@2x.png",
                                                 images + "tandro-sync-black.svg"};
    QTest::addRow("zevhost") << ZEVHOST_PACKAGE
                             << QStringList {"./usr/bin/zevhost",
                                             "./usr/share/doc/zevhost/README",
                                             "./usr/share/doc/zevhost/changelog.gz",
                                             "./usr/share/doc/zevhost/copyright",
                                             "./usr/share/man/man1/zevhost.1.gz",
                                             "./usr/share/zev/sync_service/fault_schedule.py",
                                             "./usr/share/zev/sync_service/make_test_certs.sh",
                                             "./usr/share/zev/sync_service/sync_service.py"};
}

void PackageTest::packagesHoldTheTreeAndItsDocuments()
{
    QFETCH(QString, package);
    QFETCH(QStringList, files);

    const ProgramRun listing
        = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), work.filePath(debName(package))});
    QCOMPARE(listing.exitCode, 0);
    QStringList found;
    const QStringList lines = QString::fromUtf8(listing.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The path is what follows the last blank, which holds as long as no packaged file has a blank
    // in its name. Ownership is checked on folders too, before they are left out, so a folder
    // owned by the building user also fails.
    for (const QString& line : lines) {
        // "-rw-r--r-- root/root 1090 2026-01-01 00:00 ./usr/share/..."; folders end in '/'.
        const QString path = line.section(QLatin1Char(' '), -1);
        QVERIFY2(line.contains(QStringLiteral(" root/root ")), qPrintable(line));
        if (!path.endsWith(QLatin1Char('/')))
            found.append(path);
    }
    // The order inside the archive is not part of what is tested. Comparing the full sorted list
    // also catches a file that was packaged by accident.
    found.sort();
    QCOMPARE(found, files);
}

void PackageTest::copyrightAndManualPage()
{
    // The copyright file in Debian's machine-readable form: a header paragraph, then the
    // files' paragraph with its licence, whose text says that no licence is chosen yet.
    QFile copyright(root + QStringLiteral("/usr/share/doc/zevhost/copyright"));
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(copyright.readAll());
    QVERIFY2(
        text.startsWith(QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                                       "Upstream-Name: ZevLibraryAPI_Plugin\n")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\n\nFiles: *\nCopyright: ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nLicense: all-rights-reserved\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("until the project\n chooses a licence")), qPrintable(text));

    // The manual page, with the version filled in.
    const ProgramRun manual = runProgram(
        QStringLiteral("gzip"), {QStringLiteral("-dc"), root + QStringLiteral("/usr/share/man/man1/zevhost.1.gz")});
    QCOMPARE(manual.exitCode, 0);
    // ZEV_VERSION is joined to its neighbours as adjacent string literals, so it must be defined
    // as a quoted string. The empty quotes before it are the page's date field.
    QVERIFY2(manual.out.startsWith(".TH ZEVHOST 1 \"\" \"ZevLibraryAPI_Plugin " ZEV_VERSION "\""), manual.out.left(80));
    // Every @VARIABLE@ filled in.
    QVERIFY2(!QString::fromUtf8(manual.out).contains(QRegularExpression(QStringLiteral("@[A-Z_]+@"))),
             manual.out.constData());
    QVERIFY(manual.out.contains("\n.SH EXIT STATUS\n"));
}

void PackageTest::lintianHasNothingToSay()
{
    // Without lintian the test is skipped and not failed, so the other package checks still count
    // on a machine that lacks it.
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty())
        QSKIP("lintian is not installed");
    const QStringList packages = QDir(work.path()).entryList({QStringLiteral("*.deb")}, QDir::Files, QDir::Name);
    // The L at the end of -EviIL takes the next argument, so "+pedantic" must follow it directly.
    // A display limit of 0 lifts the cap on repeated tags, which could otherwise hide findings.
    // The package names are relative and therefore need work as the working folder; the debug
    // symbol packages are checked too.
    const ProgramRun run = runProgram(lintian,
                                      QStringList {QStringLiteral("-EviIL"), QStringLiteral("+pedantic"),
                                                   QStringLiteral("--tag-display-limit"), QStringLiteral("0")}
                                          + packages,
                                      work.path());
    QVERIFY2(run.exitCode == 0, (run.out + run.err).constData());
    // Errors, warnings and hardening notes; of these, only the plug-in's justified override.
    QStringList findings;
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // Every error and warning line counts, but informational lines only when they are about
        // hardening: "I: zevhost: hardening-no-bindnow" is a finding, while an "I: " line about
        // spelling is not. Pedantic lines are printed but do not fail the test.
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: "))
            || (line.startsWith(QLatin1String("I: ")) && line.contains(QLatin1String(" hardening-"))))
            findings.append(line);
    }
    QCOMPARE(findings, QStringList());
}

void PackageTest::extractedZevhostRunsTheDemo()
{
    const QString zevhost = root + QStringLiteral("/usr/bin/zevhost");
    // The runs start in an empty folder unrelated to root, so nothing can be found by way of the
    // working directory.
    QTemporaryDir elsewhere;

    const ZevhostRun version
        = runZevhost({QStringLiteral("--version")}, elsewhere.path(), QProcessEnvironment(), zevhost);
    QCOMPARE(version.errText(), QString());
    QCOMPARE(version.exitCode, 0);
    // The number %1 stands twice and both places take the version, so program and plug-in must
    // agree. The path under root shows that the plug-in came from the extracted tree.
    QCOMPARE(version.outText(),
             QStringLiteral("zevhost %1\nplug-in %1 (%2/usr/lib/zev/plugins/libZevLibraryAPI_Plugin.so.1)\n")
                 .arg(QStringLiteral(ZEV_VERSION), root));

    const ZevhostRun demo = runZevhost({QStringLiteral("demo")}, elsewhere.path(), QProcessEnvironment(), zevhost);
    QCOMPARE(demo.errText(), QString());
    QCOMPARE(demo.exitCode, 0);
    QVERIFY2(demo.outText().contains(QStringLiteral("\nservice recorded 1 request:\n  POST /api/sync/sync-zev?f=")),
             qPrintable(demo.outText()));
    QVERIFY(demo.outText().endsWith(QStringLiteral("\ndemo: the sync service received the request\n")));
    // The packaged window images and tab icon, put into the storage folder.
    const QString storage = QDir::homePath() + QStringLiteral("/Documents/zev/Assets/Tandro/");
    // Comparing the contents, not just the presence, of all seven files shows that each was copied
    // whole. The copies are looked for under this process's home folder, so zevhost has to run
    // with the same one.
    for (const char* name : {"logo.png", "logo@2x.png", "m1.png", "m1@2x.png", "c1.png", "c1@2x.png",
                             "tandro-sync-black.svg"}) {
        QFile packaged(root + QStringLiteral("/usr/share/zev/window-images/") + QLatin1String(name));
        QFile placed(storage + QLatin1String(name));
        QVERIFY2(packaged.open(QIODevice::ReadOnly) && placed.open(QIODevice::ReadOnly), name);
        QCOMPARE(placed.readAll(), packaged.readAll());
    }
}

ZEV_TEST_MAIN(PackageTest)

#include "tst_package.moc"
