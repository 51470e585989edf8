// The Debian package as cpack -G DEB makes it from this build: its control fields and
// files read with dpkg-deb, then the package extracted with dpkg-deb -x into a folder of
// its own, where the extracted zevhost tells its versions and runs the demo on its own.

#include "tests/support/TestMain.h"
#include "tests/support/ZevhostRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString PACKAGE = QStringLiteral("libzevlibraryapi-plugin1");

// What a program other than zevhost (cpack, dpkg-deb, man) did.
using ProgramRun = ZevhostRun;

ProgramRun runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return finishedRun(process, 240000);
}

} // namespace

class PackageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlFieldsFollowDebiansPolicy();
    void packageHoldsTheTreeAndItsDocuments();
    void extractedZevhostRunsTheDemo();

private:
    QString field(const char* name) const;

    QTemporaryDir work;
    QString package;
    QString root;
};

void PackageTest::initTestCase()
{
    const QString cpack = qEnvironmentVariable("ZEV_TEST_CPACK");
    const QString buildDir = qEnvironmentVariable("ZEV_TEST_BUILD_DIR");
    const ProgramRun made
        = runProgram(cpack,
                     {QStringLiteral("--config"), buildDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-G"),
                      QStringLiteral("DEB"), QStringLiteral("-B"), work.path()});
    QVERIFY2(made.exitCode == 0, (made.out + made.err).constData());
    const QStringList packages = QDir(work.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    package = work.filePath(packages.first());
    // name_version_architecture.deb
    QVERIFY2(QRegularExpression(QStringLiteral("^%1_%2_[a-z0-9-]+\\.deb$").arg(PACKAGE, QStringLiteral(ZEV_VERSION)))
                 .match(packages.first())
                 .hasMatch(),
             qPrintable(packages.first()));

    root = work.filePath(QStringLiteral("extracted"));
    const ProgramRun extracted = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, root});
    QVERIFY2(extracted.exitCode == 0, extracted.err.constData());
}

QString PackageTest::field(const char* name) const
{
    const ProgramRun run = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QLatin1String(name)});
    return QString::fromUtf8(run.out).trimmed();
}

void PackageTest::controlFieldsFollowDebiansPolicy()
{
    QCOMPARE(field("Package"), PACKAGE);
    QCOMPARE(field("Version"), QStringLiteral(ZEV_VERSION));
    QCOMPARE(field("Maintainer"),
             QStringLiteral("ZevLibraryAPI_Plugin developers <developers@zevlibraryapi-plugin.invalid>"));
    QCOMPARE(field("Section"), QStringLiteral("graphics"));
    QVERIFY(!field("Description").isEmpty());

    // Dependencies by package name, without their versions; dpkg-shlibdeps found the
    // shared libraries', the private interface library is the package's own, and QtTest
    // is not among them.
    QStringList depends;
    const QStringList entries = field("Depends").split(QStringLiteral(", "));
    for (const QString& entry : entries)
        depends.append(entry.section(QLatin1Char(' '), 0, 0));
    for (const char* needed : {"libc6", "libstdc++6", "libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5network5",
                               "libqt5svg5", "libssl3", "python3", "openssl"})
        QVERIFY2(depends.contains(QLatin1String(needed)),
                 qPrintable(needed + QStringLiteral(" in ") + field("Depends")));
    QVERIFY2(!depends.contains(QStringLiteral("libqt5test5")), qPrintable(field("Depends")));
    QVERIFY2(!field("Depends").contains(QStringLiteral("ZEVAPIInterface"), Qt::CaseInsensitive),
             qPrintable(field("Depends")));
}

void PackageTest::packageHoldsTheTreeAndItsDocuments()
{
    const ProgramRun listing = runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), package});
    QCOMPARE(listing.exitCode, 0);
    QStringList files;
    const QStringList lines = QString::fromUtf8(listing.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // "-rw-r--r-- root/root 1090 2026-01-01 00:00 ./usr/share/..."; folders end in '/'.
        const QString path = line.section(QLatin1Char(' '), -1);
        QVERIFY2(line.contains(QStringLiteral(" root/root ")), qPrintable(line));
        if (!path.endsWith(QLatin1Char('/')))
            files.append(path);
    }
    files.sort();
    const QString doc = QStringLiteral("./usr/share/doc/") + PACKAGE;
    QCOMPARE(files,
             QStringList({QStringLiteral("./usr/bin/zevhost"), QStringLiteral("./usr/lib/zev/libZEVAPIInterface.so.1"),
                          QStringLiteral("./usr/lib/zev/plugins/libZevLibraryAPI_Plugin.so.1"),
                          doc + QStringLiteral("/README"), doc + QStringLiteral("/copyright"),
                          QStringLiteral("./usr/share/man/man1/zevhost.1.gz"),
                          QStringLiteral("./usr/share/zev/sync_service/fault_schedule.py"),
                          QStringLiteral("./usr/share/zev/sync_service/make_test_certs.sh"),
                          QStringLiteral("./usr/share/zev/sync_service/sync_service.py"),
                          QStringLiteral("./usr/share/zev/window-images/c1.png"),
                          QStringLiteral("./usr/share/zev/window-images/c1@2x.png"),
                          QStringLiteral("./usr/share/zev/window-images/logo.png"),
                          QStringLiteral("./usr/share/zev/window-images/logo@2x.png"),
                          QStringLiteral("./usr/share/zev/window-images/m1.png"),
                          QStringLiteral("./usr/share/zev/window-images/m1@2x.png")}));

    // The copyright file in Debian's machine-readable form: a header paragraph, then the
    // files' paragraph with its licence, whose text says that no licence is chosen yet.
    QFile copyright(root + doc.mid(1) + QStringLiteral("/copyright"));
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
    QVERIFY2(manual.out.startsWith(".TH ZEVHOST 1 \"\" \"ZevLibraryAPI_Plugin " ZEV_VERSION "\""), manual.out.left(80));
    QVERIFY2(!manual.out.contains('@'), manual.out.constData());
    QVERIFY(manual.out.contains("\n.SH EXIT STATUS\n"));
}

void PackageTest::extractedZevhostRunsTheDemo()
{
    const QString zevhost = root + QStringLiteral("/usr/bin/zevhost");
    QTemporaryDir elsewhere;

    const ZevhostRun version
        = runZevhost({QStringLiteral("--version")}, elsewhere.path(), QProcessEnvironment(), zevhost);
    QCOMPARE(version.errText(), QString());
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.outText(),
             QStringLiteral("zevhost %1\nplug-in %1 (%2/usr/lib/zev/plugins/libZevLibraryAPI_Plugin.so.1)\n")
                 .arg(QStringLiteral(ZEV_VERSION), root));

    const ZevhostRun demo = runZevhost({QStringLiteral("demo")}, elsewhere.path(), QProcessEnvironment(), zevhost);
    QCOMPARE(demo.errText(), QString());
    QCOMPARE(demo.exitCode, 0);
    QVERIFY2(demo.outText().contains(QStringLiteral("\nservice recorded 1 request:\n  POST /api/sync/sync-zev?f=")),
             qPrintable(demo.outText()));
    QVERIFY(demo.outText().endsWith(QStringLiteral("\ndemo: the sync service received the request\n")));
}

ZEV_TEST_MAIN(PackageTest)

#include "tst_package.moc"
