// The sign-in: the process-wide state, the dialog that collects the ID and password,
// and the plug-in's sign-in operation that checks them with the PLM server over HTTPS
// under a wait cursor.

#include "dialogs/APISignIn.h"
#include "dialogs/APISigninDialogSample.h"
#include "host/driver/MessageBoxRecorder.h"
#include "host/driver/ModalDialogAnswerer.h"
#include "host/driver/TestSyncService.h"
#include "plm/PLMSettingDataSample.h"
#include "plugin/LibraryWindowImplPlugin.h"
#include "tests/support/HangGuard.h"
#include "tests/support/RecordingTranslator.h"
#include "tests/support/ServiceWatch.h"
#include "tests/support/SlotTable.h"
#include "tests/support/SyncServiceSettings.h"
#include "tests/support/TestMain.h"

#include <QGuiApplication>
#include <QStyle>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/stat.h>

using ZEVAPI::LibraryWindowImplPlugin;
using ZEVAPISample::APISignIn;
using ZEVAPISample::APISigninDialogSample;
using ZEVAPISample::PLMSettingDataSample;
using ZEVHost::MessageBoxRecorder;
using ZEVHost::ModalDialogAnswerer;
using ZEVHost::TestSyncService;

namespace {

// These flags are given to the dialogs the tests build themselves. Where a test goes through
// plugin.Signin(), the plug-in makes its own dialog and these play no part.
const Qt::WindowFlags pluginFlags = Qt::Dialog | Qt::FramelessWindowHint;
// The ID starts with a blank and the password ends with one on purpose: a sign-in that trimmed
// either text would no longer match what the service accepts, so every successful sign-in here
// also shows that the blanks survive.
const QString acceptedID = QStringLiteral(" ana@example.com");
const QString acceptedPassword = QStringLiteral("s3cret pass ");

// The ways to end the sign-in dialog. Ok is the one that accepts it; the other three must all come
// out as a rejection.
enum class Answer { Ok, Cancel, Escape, Close };

// Ends the dialog by the same route as a user, through its buttons, the keyboard or the window's
// close. The buttons are looked up by object name, so renaming them in the form breaks every test
// that answers a dialog. The events are delivered directly, so the dialog has been told to finish
// by the time this returns.
void answer(QDialog* dialog, Answer how)
{
    switch (how) {
    case Answer::Ok:
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        break;
    case Answer::Cancel:
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        break;
    case Answer::Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Answer::Close:
        dialog->close();
        break;
    }
}

// Types the ID and password into the sign-in dialog and answers it.
std::function<void(QDialog*)> typeAndAnswer(const QString& id, const QString& password, Answer how = Answer::Ok)
{
    // The texts are captured by value because the function runs later, from inside the dialog's
    // exec(), when the caller's temporaries are gone. Typing adds to what a field already holds
    // instead of replacing it, and an empty text types nothing, which defaultsAreStoredAndShown
    // relies on.
    return [id, password, how](QDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_ID")), id);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_Passwd")), password);
        answer(dialog, how);
    };
}

// Writes to the process-wide settings that Signin() reads, so call it after init() has reset them
// and before Signin(). The end point carries no scheme, as the protocol is a setting of its own:
// port 40000 gives localhost:40000/endpoint_uri. The host is the name localhost because the
// service's trusted certificate is issued for that name.
void pointPLMSettingsAt(quint16 port, ZEVAPISample::PLMSettingProtocol protocol = ZEVAPISample::PLM_PROTOCOL_HTTPS)
{
    PLMSettingDataSample* settings = PLMSettingDataSample::getInstance();
    settings->SetPLMProtocol(protocol);
    settings->SetPLMRestAPIEndPoint(QStringLiteral("localhost:%1/endpoint_uri").arg(port));
}

// The common starting point for a service that says yes to the accepted ID and password. Tests
// that need a misbehaving server change a copy of these options, so the credentials are not what
// makes them fail.
TestSyncService::Options acceptingOptions()
{
    TestSyncService::Options options;
    options.acceptUser = acceptedID;
    options.acceptPassword = acceptedPassword;
    return options;
}

// What ZEV_CA_FILE names: the test CA, or a path that is no file to read certificates from.
enum class CaPlace { TestCa, Fifo, Missing, Folder };

} // namespace

// Qt Test keeps table values as QVariant, so the enums used as column types have to be known to
// the meta-type system before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(CaPlace)
Q_DECLARE_METATYPE(TestSyncService::Certificate)
Q_DECLARE_METATYPE(TestSyncService::Mode)

class SignInTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, then init() and cleanup() around each test, and around
    // each row of a test that has a _data function. Rows therefore do not inherit a sign-in or
    // settings from one another.
    void initTestCase();
    void init();
    void cleanup();

    void stateStartsSignedOutAndDestroyStartsAfresh();
    void formAndMetaObject();
    void dialogTakesTheTextsAsTyped_data();
    void dialogTakesTheTextsAsTyped();
    void passwordIsMasked();
    void defaultsAreStoredAndShown();

    void alreadySignedInShowsNoDialog();
    void rejectedDialogSignsOut_data();
    void rejectedDialogSignsOut();
    void credentialsCheckedByTheServer_data();
    void credentialsCheckedByTheServer();
    void signedInLastsUntilDestroyed();
    void answerToTheCloseNeedsCloseNotify_data();
    void answerToTheCloseNeedsCloseNotify();
    void serverProblemsFailTheSignIn_data();
    void serverProblemsFailTheSignIn();
    void nothingIsSentUnlessHttps_data();
    void nothingIsSentUnlessHttps();
    void unusableSettingsSendNothing_data();
    void unusableSettingsSendNothing();
    void waitCursorWhileTheServerHoldsTheAnswer();
    void interimAnswersBeforeTheYes_data();
    void interimAnswersBeforeTheYes();
    void quittingDuringTheCheckFails();
    void signInInsideASignInIsRefused_data();
    void signInInsideASignInIsRefused();
};

// A failure here makes Qt Test skip the test functions altogether. Without the test CA, the
// sign-ins expected to succeed could not verify the service's certificate, and those expected to
// fail would do so for the wrong reason.
void SignInTest::initTestCase()
{
    QVERIFY(!TestSyncService::caFile().isEmpty());
}

// The sign-in state, the settings and the environment all belong to the process and outlive a
// test. serverProblemsFailTheSignIn, for one, leaves a 300 ms timeout and may leave a CA path in a
// deleted folder; without this reset the tests after it would run under those.
void SignInTest::init()
{
    APISignIn::destroy();
    PLMSettingDataSample::destroy();
    qputenv("ZEV_CA_FILE", QFile::encodeName(TestSyncService::caFile()));
    qunsetenv("ZEV_TRANSFER_TIMEOUT_MS");
    qunsetenv("ZEV_TRANSFER_DEADLINE_MS");
}

// Runs after failed tests too, so a test that returns early at a failed check still leaves no
// state to the next one.
void SignInTest::cleanup()
{
    APISignIn::destroy();
    PLMSettingDataSample::destroy();
    // Retried rather than checked once, since widgets released with deleteLater() go away only
    // when the event loop runs. A dialog that stays behind fails the test that left it.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    // Whichever way the sign-in ended, it left no cursor behind.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void SignInTest::stateStartsSignedOutAndDestroyStartsAfresh()
{
    // Asking twice must give the same object: the plug-in and the tests share the sign-in flag
    // through it and not through a parameter.
    APISignIn* state = APISignIn::getInstance();
    QCOMPARE(APISignIn::getInstance(), state);
    QVERIFY(!state->GetSignIn());
    state->SetSignIn(true);
    QVERIFY(APISignIn::getInstance()->GetSignIn());

    // The flag was just set to true, so reading false now shows that getInstance() built a new
    // object. From here on the test asks getInstance() again and no longer uses the state pointer.
    APISignIn::destroy();
    QVERIFY(!APISignIn::getInstance()->GetSignIn());
    APISignIn::destroy();
    APISignIn::destroy(); // no instance: nothing happens
}

// Pins the form as other code and translators depend on it: the texts and their contexts, the
// object names, the sizes, the parents and the slots.
void SignInTest::formAndMetaObject()
{
    RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    translator.seen.clear(); // installing asks for the layout direction
    // The translator has to be installed before this line, because the constructor is where the
    // texts are looked up. It is removed straight after, so that lookups made by the checks below
    // are not recorded.
    APISigninDialogSample dialog(nullptr, pluginFlags);
    QCoreApplication::removeTranslator(&translator);

    // Each entry is the context, a bar and the source text, in the order they were asked for. The
    // five form texts use the form's context; the sixth uses the class's own, so moving it into
    // the form would lose its translation.
    QCOMPARE(translator.seen,
             QStringList({"DialogSignIn|SignIn", "DialogSignIn|Email", "DialogSignIn|Password", "DialogSignIn|OK",
                          "DialogSignIn|Cancel", "ZEVAPISample::APISigninDialogSample|Sign in"}));
    QCOMPARE(dialog.objectName(), QStringLiteral("DialogSignIn"));
    QCOMPARE(dialog.size(), QSize(268, 137));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("SignIn"));
    QCOMPARE(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(dialog.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    auto* frame = dialog.findChild<QFrame*>(QStringLiteral("frame"));
    QVERIFY(frame);
    // The labels and fields sit inside the frame, while the two buttons checked next are direct
    // children of the dialog.
    for (const char* name : {"label", "lineEdit_ID", "label_2", "lineEdit_Passwd"}) {
        QWidget* widget = dialog.findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(widget && widget->parent() == frame, name);
    }
    for (const char* name : {"okButton", "cancelButton"}) {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(button && button->parent() == &dialog, name);
        // Minimum and maximum height are both 29, so a button's height is fixed while its width
        // can grow from 73.
        QCOMPARE(button->minimumSize(), QSize(73, 29));
        QCOMPARE(button->maximumSize(), QSize(16777215, 29));
    }
    QCOMPARE(dialog.GetID(), QString());
    QCOMPARE(dialog.GetPasswd(), QString());
    QCOMPARE(dialog.lineEdit_ID->text(), QString());
    QCOMPARE(dialog.lineEdit_Passwd->text(), QString());

    const QMetaObject* meta = dialog.metaObject();
    QCOMPARE(QByteArray(meta->className()), QByteArray("ZEVAPISample::APISigninDialogSample"));
    // The dialog also inherits the form class, which is not a QObject. A cast by that name must
    // give the address of that base part, which can differ from the address of the dialog, hence
    // the static_cast before the comparison as void pointers.
    QCOMPARE(dialog.qt_metacast("Ui::DialogSignIn"), static_cast<void*>(static_cast<Ui::DialogSignIn*>(&dialog)));
    QCOMPARE(slotTableOf(meta), QStringLiteral("OnAccept() protected slot\nOnReject() protected slot"));
}

// The id and password columns are what is typed; takenID and takenPassword are what the getters
// return afterwards. They differ in the rejected rows: typing ana and x and then cancelling leaves
// both getters empty, since the fields are read only on OK. The accepted rows show that the dialog
// itself judges nothing, neither empty fields nor the form of the ID.
void SignInTest::dialogTakesTheTextsAsTyped_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Answer>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("takenID");
    QTest::addColumn<QString>("takenPassword");

    const auto row = [](const char* name, const QString& id, const QString& password, Answer how, int result,
                        const QString& takenID, const QString& takenPassword) {
        QTest::addRow("%s", name) << id << password << how << result << takenID << takenPassword;
    };
    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    row("OK with both fields empty", "", "", Answer::Ok, accepted, "", "");
    row("blanks kept", "  ana@example.com ", " pass word  ", Answer::Ok, accepted, "  ana@example.com ",
        " pass word  ");
    row("no e-mail address", "ana", "x", Answer::Ok, accepted, "ana", "x");
    row("Cancel", "ana", "x", Answer::Cancel, rejected, "", "");
    row("Escape", "ana", "x", Answer::Escape, rejected, "", "");
    row("close", "ana", "x", Answer::Close, rejected, "", "");
}

void SignInTest::dialogTakesTheTextsAsTyped()
{
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(Answer, how);
    QFETCH(int, result);
    QFETCH(QString, takenID);
    QFETCH(QString, takenPassword);

    APISigninDialogSample dialog(nullptr, pluginFlags);
    // Must exist before exec(), which does not return until the dialog is closed: nothing after
    // that call could answer it.
    ModalDialogAnswerer answerer(typeAndAnswer(id, password, how));
    QCOMPARE(dialog.exec(), result);
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.GetID(), takenID);
    QCOMPARE(dialog.GetPasswd(), takenPassword);
}

// Checks that masking affects the display and not the value: the field shows mask characters while
// GetPasswd() still returns the typed text.
void SignInTest::passwordIsMasked()
{
    APISigninDialogSample dialog(nullptr, pluginFlags);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.lineEdit_Passwd, QStringLiteral("hunter2"));

    QCOMPARE(dialog.lineEdit_Passwd->echoMode(), QLineEdit::Password);
    // The mask character depends on the style, so it is asked for instead of being written into
    // the test.
    const QChar mask(dialog.lineEdit_Passwd->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                                dialog.lineEdit_Passwd));
    // Seven characters were typed, so seven mask characters must show.
    QCOMPARE(dialog.lineEdit_Passwd->displayText(), QString(7, mask));
    QCOMPARE(dialog.lineEdit_ID->echoMode(), QLineEdit::Normal);

    // The dialog is shown without exec(), so the click alone has to run the accepting slot that
    // copies the fields.
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    QCOMPARE(dialog.GetPasswd(), QStringLiteral("hunter2"));
}

// A default goes to two places at once, the field and the value behind the getter, so GetID() is
// already right before the dialog has been run.
void SignInTest::defaultsAreStoredAndShown()
{
    APISigninDialogSample dialog(nullptr, pluginFlags);
    dialog.SetDefaultID(QStringLiteral("ana@example.com"));
    dialog.SetDefaultPasswd(QStringLiteral("pre-filled"));
    QCOMPARE(dialog.lineEdit_ID->text(), QStringLiteral("ana@example.com"));
    QCOMPARE(dialog.lineEdit_Passwd->text(), QStringLiteral("pre-filled"));
    QCOMPARE(dialog.GetID(), QStringLiteral("ana@example.com"));
    QCOMPARE(dialog.GetPasswd(), QStringLiteral("pre-filled"));

    // Cancel keeps the values; OK takes the fields as they are then.
    ModalDialogAnswerer answerer(typeAndAnswer(QStringLiteral(".org"), QString()));
    // The typed .org lands after the default ID, which shows that OK reads the field afresh. The
    // empty password types nothing, so the pre-filled one is taken as it stands.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetID(), QStringLiteral("ana@example.com.org"));
    QCOMPARE(dialog.GetPasswd(), QStringLiteral("pre-filled"));
}

// The flag is set by hand and no server or end point is prepared, so success can come only from
// the flag.
void SignInTest::alreadySignedInShowsNoDialog()
{
    LibraryWindowImplPlugin plugin;
    APISignIn::getInstance()->SetSignIn(true);
    // Not expected to be used. If Signin() did open a dialog, this would cancel it, so the test
    // would fail at the next check and not hang in exec().
    ModalDialogAnswerer answerer(typeAndAnswer(QString(), QString(), Answer::Cancel));

    QVERIFY(plugin.Signin());
    QCoreApplication::processEvents();
    QCOMPARE(answerer.count(), 0);
    QVERIFY(APISignIn::getInstance()->GetSignIn());
}

void SignInTest::rejectedDialogSignsOut_data()
{
    QTest::addColumn<Answer>("how");
    QTest::addRow("Cancel") << Answer::Cancel;
    QTest::addRow("Escape") << Answer::Escape;
    QTest::addRow("close") << Answer::Close;
}

// The right ID and password are typed and the server would accept them, so the rejection is the
// only thing that can make the sign-in fail. The running service also makes the count of zero
// requests meaningful.
void SignInTest::rejectedDialogSignsOut()
{
    QFETCH(Answer, how);
    TestSyncService service;
    QVERIFY2(service.start(acceptingOptions()), qPrintable(service.errorString()));
    pointPLMSettingsAt(service.port());
    LibraryWindowImplPlugin plugin;

    ModalDialogAnswerer answerer(typeAndAnswer(acceptedID, acceptedPassword, how));
    QVERIFY(!plugin.Signin());
    QCOMPARE(answerer.count(), 1);
    // Shows that the dialog answered was the sign-in dialog and not some other modal dialog, such
    // as an error message.
    QCOMPARE(answerer.dialogName(), QStringLiteral("DialogSignIn"));
    QVERIFY(!APISignIn::getInstance()->GetSignIn());
    QCOMPARE(service.requests().size(), 0);
}

// The refused rows each change as little as possible: one letter's case in the password, another
// name with the same leading blank, or the same texts without their outer blanks. The scheme
// column is put in front of the end point; its capitals show that the scheme's case does not
// matter.
void SignInTest::credentialsCheckedByTheServer_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("scheme");

    const auto row = [](const char* name, const QString& id, const QString& password, bool signedIn,
                        const QString& scheme) { QTest::addRow("%s", name) << id << password << signedIn << scheme; };
    row("right credentials", acceptedID, acceptedPassword, true, "");
    row("end point typed with its scheme", acceptedID, acceptedPassword, true, "HTTPS://");
    row("wrong password", acceptedID, "s3cret pasS ", false, "");
    row("wrong ID", " bob@example.com", acceptedPassword, false, "");
    row("blanks trimmed away", acceptedID.trimmed(), acceptedPassword.trimmed(), false, "");
    row("both empty", "", "", false, "");
}

void SignInTest::credentialsCheckedByTheServer()
{
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, signedIn);
    QFETCH(QString, scheme);
    TestSyncService service;
    QVERIFY2(service.start(acceptingOptions()), qPrintable(service.errorString()));
    pointPLMSettingsAt(service.port());
    PLMSettingDataSample* settings = PLMSettingDataSample::getInstance();
    settings->SetPLMRestAPIEndPoint(scheme + settings->GetPLMRestAPIEndPoint());
    LibraryWindowImplPlugin plugin;

    ModalDialogAnswerer answerer(typeAndAnswer(id, password));
    QCOMPARE(plugin.Signin(), signedIn);
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(APISignIn::getInstance()->GetSignIn(), signedIn);

    const QList<TestSyncService::Request> requests = service.requests();
    // Exactly one request in refused rows as well: a refusal must not lead to a second try with
    // the same credentials. Even the row with both texts empty asks the server.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).method, QStringLiteral("GET"));
    QCOMPARE(requests.at(0).target, QStringLiteral("/endpoint_uri"));
    // The recorded header has its value masked, so this checks only that Basic authentication was
    // used. Whether the right ID and password arrived is the service's own finding, compared
    // below.
    QCOMPARE(requests.at(0).header("Authorization"), QByteArray("Basic <redacted>"));
    QCOMPARE(requests.at(0).credentialsMatched, signedIn);
}

// Three calls in a row: the first asks the server, the second is answered from the flag, and the
// third, after destroy(), has to show the dialog again. Each answerer has its own scope or comes
// after the others are gone, so that each count belongs to one call.
void SignInTest::signedInLastsUntilDestroyed()
{
    TestSyncService service;
    QVERIFY2(service.start(acceptingOptions()), qPrintable(service.errorString()));
    pointPLMSettingsAt(service.port());
    LibraryWindowImplPlugin plugin;
    {
        ModalDialogAnswerer answerer(typeAndAnswer(acceptedID, acceptedPassword));
        QVERIFY(plugin.Signin());
        QCOMPARE(answerer.count(), 1);
    }
    {
        ModalDialogAnswerer answerer(typeAndAnswer(QString(), QString(), Answer::Cancel));
        QVERIFY(plugin.Signin());
        QCoreApplication::processEvents();
        QCOMPARE(answerer.count(), 0);
    }
    // Still the one request of the first call: being signed in is remembered and not checked
    // again.
    QCOMPARE(service.requests().size(), 1);

    APISignIn::destroy();
    QVERIFY(!APISignIn::getInstance()->GetSignIn());
    // A wrong password is used so that this call cannot succeed through anything kept from the
    // first sign-in.
    ModalDialogAnswerer answerer(typeAndAnswer(acceptedID, QStringLiteral("wrong")));
    QVERIFY(!plugin.Signin());
    QCOMPARE(answerer.count(), 1);
}

void SignInTest::answerToTheCloseNeedsCloseNotify_data()
{
    QTest::addColumn<bool>("closeNotify");
    QTest::addRow("close_notify, then the close") << true;
    // Anything on the way could have cut such an answer.
    QTest::addRow("a bare close") << false;
}

// The answer has no stated length here and ends where the connection ends. TLS marks a deliberate
// end with close_notify; without it a complete answer and a cut one look the same, so the outcome
// must equal the closeNotify column.
void SignInTest::answerToTheCloseNeedsCloseNotify()
{
    QFETCH(bool, closeNotify);
    TestSyncService service;
    TestSyncService::Options options = acceptingOptions();
    options.bodyToClose = true;
    options.closeNotify = closeNotify;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    pointPLMSettingsAt(service.port());
    LibraryWindowImplPlugin plugin;

    ModalDialogAnswerer answerer(typeAndAnswer(acceptedID, acceptedPassword));
    QCOMPARE(plugin.Signin(), closeNotify);
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(APISignIn::getInstance()->GetSignIn(), closeNotify);
    QCOMPARE(service.requests().size(), 1);
    // Holds in both rows, so the server did say yes even where the sign-in fails: the refusal
    // comes from how the answer ended.
    QVERIFY(service.requests().at(0).credentialsMatched);
}

void SignInTest::serverProblemsFailTheSignIn_data()
{
    QTest::addColumn<TestSyncService::Certificate>("certificate");
    QTest::addColumn<TestSyncService::Mode>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("oversizedCaFile");
    // 1 when the GET gets past the TLS handshake; never more, so that a server that drops
    // the connection does not see the credentials again.
    QTest::addColumn<int>("requestsReceived");

    using Certificate = TestSyncService::Certificate;
    using Mode = TestSyncService::Mode;
    // One line per server problem. The status counts where the mode is Status and is 0 elsewhere.
    // In the first two rows the certificate is at fault and the handshake fails before the GET,
    // hence no request; later rows use the trusted certificate, so that the problem named is the
    // only one.
    struct Row
    {
        const char* name;
        Certificate certificate;
        Mode mode;
        int status;
        bool listening;
        bool oversizedCaFile;
        int requestsReceived;
    };
    const Certificate trusted = Certificate::TrustedLocalhost;
    const Row rows[] = {
        {"untrusted authority", Certificate::UntrustedAuthority, Mode::Normal, 0, true, false, 0},
        {"wrong host name", Certificate::WrongHostName, Mode::Normal, 0, true, false, 0},
        {"nothing listening", trusted, Mode::Normal, 0, false, false, 0},
        {"server error", trusted, Mode::Status, 500, true, false, 1},
        {"301 redirect not followed", trusted, Mode::Status, 301, true, false, 1},
        {"307 redirect not followed", trusted, Mode::Status, 307, true, false, 1},
        {"connection dropped", trusted, Mode::Drop, 0, true, false, 1},
        {"no answer in time", trusted, Mode::Stall, 0, true, false, 1},
        // A 200 that would end after 30 s; the deadline ends it first.
        {"answer dripping past the deadline", trusted, Mode::Drip, 0, true, false, 1},
        {"CA file over 16 MiB", trusted, Mode::Normal, 0, true, true, 0},
        // A status that is no HTTP status is no yes, whatever follows it.
        {"status 000", trusted, Mode::StatusLine, 0, true, false, 1},
        {"header lines without end", trusted, Mode::EndlessHeaders, 0, true, false, 1},
        {"a status line without end", trusted, Mode::EndlessStatusLine, 0, true, false, 1},
    };
    for (const Row& row : rows)
        QTest::addRow("%s", row.name) << row.certificate << row.mode << row.status << row.listening
                                      << row.oversizedCaFile << row.requestsReceived;
}

// Every row types the right credentials, so that the server's behaviour or the CA file decides the
// result and not the server's opinion of the password.
void SignInTest::serverProblemsFailTheSignIn()
{
    QFETCH(TestSyncService::Certificate, certificate);
    QFETCH(TestSyncService::Mode, mode);
    QFETCH(int, status);
    QFETCH(bool, listening);
    QFETCH(bool, oversizedCaFile);
    QFETCH(int, requestsReceived);
    // Short limits let the stalled and endless rows finish quickly; init() removes them before the
    // next test. The two differ so that dripping can be told from stalling: a byte every 50 ms
    // stays within 300 ms, so it is the 1000 ms deadline that has to stop it.
    qputenv("ZEV_TRANSFER_TIMEOUT_MS", "300");
    qputenv("ZEV_TRANSFER_DEADLINE_MS", "1000");
    // Declared at function level because the folder is deleted with this object, and Signin()
    // reads the CA file much later.
    QTemporaryDir caFolder;
    if (oversizedCaFile) {
        const QString caFile = caFolder.filePath(QStringLiteral("big-ca.pem"));
        QVERIFY(writeOversizedCaFile(caFile));
        qputenv("ZEV_CA_FILE", QFile::encodeName(caFile));
    }

    TestSyncService service;
    TestSyncService::Options options = acceptingOptions();
    options.certificate = certificate;
    options.mode = mode;
    options.status = status;
    // 600 bytes at 50 ms each make 30 s, far past the deadline of 1 s.
    options.dripBytes = 600;
    options.dripIntervalMs = 50;
    options.statusLine = QStringLiteral("HTTP/1.1 000 OK");
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    if (listening) {
        pointPLMSettingsAt(service.port());
    } else {
        // The service was started all the same, but the settings point to a port where nobody
        // listens. Its request count of 0 then shows that the sign-in did not reach it by some
        // other way.
        const quint16 port = closedLoopbackPort();
        QVERIFY(port != 0);
        pointPLMSettingsAt(port);
    }
    LibraryWindowImplPlugin plugin;

    ModalDialogAnswerer answerer(typeAndAnswer(acceptedID, acceptedPassword));
    QVERIFY(!plugin.Signin());
    QCOMPARE(answerer.count(), 1);
    QVERIFY(!APISignIn::getInstance()->GetSignIn());
    // Waits for the count instead of reading it once, as the sign-in can give up before the
    // service has noted the request. Where 0 is expected the comparison already holds at the first
    // look, so there is no wait.
    QTRY_COMPARE(service.requests().size(), requestsReceived);
    if (requestsReceived > 0)
        QCOMPARE(service.requests().first().method, QStringLiteral("GET"));
}

// The protocol is an int so that a row can hold 7, a value outside the enum. The end points keep
// %1 in place of the port, because the rows are built before the service has one.
void SignInTest::nothingIsSentUnlessHttps_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("endPoint");
    QTest::addColumn<QString>("id");

    const QString endPoint = QStringLiteral("localhost:%1/endpoint_uri");
    QTest::addRow("http") << int(ZEVAPISample::PLM_PROTOCOL_HTTP) << endPoint << acceptedID;
    QTest::addRow("ssh") << int(ZEVAPISample::PLM_PROTOCOL_SSH) << endPoint << acceptedID;
    QTest::addRow("protocol outside the list") << 7 << endPoint << acceptedID;
    QTest::addRow("empty end point") << int(ZEVAPISample::PLM_PROTOCOL_HTTPS) << "" << acceptedID;
    QTest::addRow("end point is no URL") << int(ZEVAPISample::PLM_PROTOCOL_HTTPS) << "local host:%1/x" << acceptedID;
    // Basic authentication joins ID and password with a colon and the receiver splits at the first
    // one. An ID of ana:x would be read as the user ana with a password beginning with x, so it
    // must not be sent.
    QTest::addRow("colon in the ID") << int(ZEVAPISample::PLM_PROTOCOL_HTTPS) << endPoint << "ana:x";
    // The protocol setting says HTTPS but the end point itself says http. The setting must not
    // hide that, or the password would travel unencrypted.
    QTest::addRow("end point naming another scheme")
        << int(ZEVAPISample::PLM_PROTOCOL_HTTPS) << "http://localhost:%1/endpoint_uri" << acceptedID;
}

void SignInTest::nothingIsSentUnlessHttps()
{
    QFETCH(int, protocol);
    QFETCH(QString, endPoint);
    QFETCH(QString, id);
    TestSyncService service;
    QVERIFY2(service.start(acceptingOptions()), qPrintable(service.errorString()));
    PLMSettingDataSample* settings = PLMSettingDataSample::getInstance();
    settings->SetPLMProtocol(static_cast<ZEVAPISample::PLMSettingProtocol>(protocol));
    // arg() warns when the text has no place marker, as with the empty end point, so that one is
    // passed on as it is.
    settings->SetPLMRestAPIEndPoint(endPoint.contains(QLatin1String("%1")) ? endPoint.arg(service.port()) : endPoint);
    LibraryWindowImplPlugin plugin;

    ModalDialogAnswerer answerer(typeAndAnswer(id, acceptedPassword));
    QVERIFY(!plugin.Signin());
    // The dialog is shown and answered even with these settings; the refusal appears in the result
    // and in the missing request.
    QCOMPARE(answerer.count(), 1);
    QVERIFY(!APISignIn::getInstance()->GetSignIn());
    QCOMPARE(service.requests().size(), 0);
}

// An empty QByteArray() is null and leaves its variable unset, so each row spoils just one
// setting. The numbers must be plain decimal: 0x10 could be read as 16 or 0, and 010 as 8 or 10.
// 2147483648 is one more than a 32-bit int can hold.
void SignInTest::unusableSettingsSendNothing_data()
{
    QTest::addColumn<QByteArray>("timeout");
    QTest::addColumn<QByteArray>("deadline");
    QTest::addColumn<CaPlace>("caFile");

    QTest::newRow("a timeout in hexadecimal") << QByteArray("0x10") << QByteArray() << CaPlace::TestCa;
    QTest::newRow("a timeout with a leading zero") << QByteArray("010") << QByteArray() << CaPlace::TestCa;
    QTest::newRow("a deadline that is no number") << QByteArray() << QByteArray("abc") << CaPlace::TestCa;
    QTest::newRow("a deadline past the largest int") << QByteArray() << QByteArray("2147483648") << CaPlace::TestCa;
    QTest::newRow("a CA file that is a FIFO") << QByteArray() << QByteArray() << CaPlace::Fifo;
    QTest::newRow("a CA file that is missing") << QByteArray() << QByteArray() << CaPlace::Missing;
    QTest::newRow("a CA file that is a folder") << QByteArray() << QByteArray() << CaPlace::Folder;
}

void SignInTest::unusableSettingsSendNothing()
{
    QFETCH(QByteArray, timeout);
    QFETCH(QByteArray, deadline);
    QFETCH(CaPlace, caFile);
    if (!timeout.isNull())
        qputenv("ZEV_TRANSFER_TIMEOUT_MS", timeout);
    if (!deadline.isNull())
        qputenv("ZEV_TRANSFER_DEADLINE_MS", deadline);
    QTemporaryDir caFolder;
    // This makes a path and no file. The Missing row uses it as it is; the other two create a FIFO
    // or a folder at that place first.
    const QByteArray caPath = QFile::encodeName(caFolder.filePath(QStringLiteral("ca.pem")));
    if (caFile == CaPlace::Fifo)
        QCOMPARE(::mkfifo(caPath.constData(), 0600), 0);
    if (caFile == CaPlace::Folder)
        QVERIFY(QDir().mkpath(QFile::decodeName(caPath)));
    if (caFile != CaPlace::TestCa)
        qputenv("ZEV_CA_FILE", caPath);
    // A server that counts the connections it gets: even one that cannot verify the
    // server's certificate would show here.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&server, &connections] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            socket->abort();
            socket->deleteLater();
        }
    });
    // This server speaks no TLS, so no sign-in could succeed with it, but a mere attempt to
    // connect would be counted. That makes the test stricter than counting requests, which exist
    // only after a handshake.
    pointPLMSettingsAt(server.serverPort());
    LibraryWindowImplPlugin plugin;
    ModalDialogAnswerer answerer(typeAndAnswer(acceptedID, acceptedPassword));
    // The refusal has to be silent: the recorder must end up with no message box.
    MessageBoxRecorder boxes;

    {
        // Opening a FIFO for reading normally blocks until someone writes to it, so reading the CA
        // path without checking its type would hang here. The guard covers just this call, leaving
        // the preparation out of its 20 seconds.
        HangGuard guard("a sign-in with unusable settings", std::chrono::seconds(20));
        QVERIFY(!plugin.Signin());
    }

    QCOMPARE(answerer.count(), 1);
    QVERIFY(!APISignIn::getInstance()->GetSignIn());
    QCOMPARE(connections, 0);
    QVERIFY(!server.hasPendingConnections());
    QCOMPARE(boxes.boxes().size(), 0);
}

// Looks at the cursor at two moments inside a single Signin() call: when the dialog is up, and
// when the request has reached a server that does not answer. Both looks are taken from callbacks,
// since the call does not return in between.
void SignInTest::waitCursorWhileTheServerHoldsTheAnswer()
{
    TestSyncService service;
    TestSyncService::Options options = acceptingOptions();
    options.mode = TestSyncService::Mode::Stall;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    pointPLMSettingsAt(service.port());
    LibraryWindowImplPlugin plugin;

    // Gives -1 when there is no override cursor, which no cursor shape uses.
    auto cursorShape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? int(cursor->shape()) : -1;
    };
    // -2 means that nobody has looked yet. It differs from -1 and from every shape, so a callback
    // that did not run fails the comparison and cannot pass for an absent cursor.
    int whileTyping = -2;
    int whileChecking = -2;
    ModalDialogAnswerer answerer([&](QDialog* dialog) {
        // Read before typing and clicking OK, so while the dialog still waits for the user.
        whileTyping = cursorShape();
        typeAndAnswer(acceptedID, acceptedPassword)(dialog);
    });
    // Once the service holds the check's request, look at the cursor, then let the check
    // end by stopping the service.
    QTimer poll;
    poll.setInterval(10);
    // Signin() must keep the event loop running while it waits, or this timer could not fire. The
    // first ticks find no request and do nothing; the first that finds one stops the timer, so the
    // cursor is read once.
    connect(&poll, &QTimer::timeout, [&] {
        if (service.requests().isEmpty())
            return;
        poll.stop();
        whileChecking = cursorShape();
        service.stop();
    });
    poll.start();

    QVERIFY(!plugin.Signin());
    QCOMPARE(answerer.count(), 1);
    // No wait cursor while the user types; it belongs to the check alone and is gone again after
    // the failure.
    QCOMPARE(whileTyping, -1);
    QCOMPARE(whileChecking, int(Qt::WaitCursor));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!APISignIn::getInstance()->GetSignIn());
}

void SignInTest::interimAnswersBeforeTheYes_data()
{
    QTest::addColumn<QList<int>>("interim");
    QTest::addRow("102 Processing") << QList<int>({102});
    QTest::addRow("103 Early Hints") << QList<int>({103});
}

// In HTTP a 1xx status comes before the real answer and settles nothing. The check has to read
// past it to the final yes, neither failing at the 102 or 103 nor sending the request again.
void SignInTest::interimAnswersBeforeTheYes()
{
    QFETCH(QList<int>, interim);
    TestSyncService service;
    TestSyncService::Options options = acceptingOptions();
    options.interimStatuses = interim;
    options.answerDelayMs = 100;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    pointPLMSettingsAt(service.port());
    LibraryWindowImplPlugin plugin;

    ModalDialogAnswerer answerer(typeAndAnswer(acceptedID, acceptedPassword));
    QVERIFY(plugin.Signin());
    QVERIFY(APISignIn::getInstance()->GetSignIn());
    QCOMPARE(service.requests().size(), 1);
}

// The server holds its answer, so it is the quit that ends the wait. A check broken off in this
// way must count as a failure and leave the state signed out.
void SignInTest::quittingDuringTheCheckFails()
{
    TestSyncService service;
    TestSyncService::Options options = acceptingOptions();
    options.mode = TestSyncService::Mode::Stall;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    pointPLMSettingsAt(service.port());
    LibraryWindowImplPlugin plugin;
    ModalDialogAnswerer answerer(typeAndAnswer(acceptedID, acceptedPassword));

    // The sign-in runs from the application's own event loop, as in a host, and the
    // application is told to quit while the server holds the check.
    int signedIn = -1;
    // Runs once the service has the request, so the quit arrives in the middle of the check and
    // not while the dialog is up. Leaving the application ends the event loops nested in it too,
    // including the one in which Signin() waits.
    const OnceRequested quit(service, [] { QCoreApplication::exit(0); });
    // A zero timer fires as soon as exec() below runs, which puts Signin() inside the
    // application's loop.
    QTimer::singleShot(0, [&] {
        signedIn = int(plugin.Signin());
        // Ends exec() even if Signin() returned before a request was made, in which case nothing
        // else would quit the loop.
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();

    // 0 says that Signin() returned false; a value still at -1 would mean it had not returned at
    // all.
    QCOMPARE(signedIn, 0);
    QVERIFY(!APISignIn::getInstance()->GetSignIn());
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(service.requests().size(), 1);
}

void SignInTest::signInInsideASignInIsRefused_data()
{
    QTest::addColumn<bool>("whileTheDialogShows");
    QTest::addRow("while the check waits") << false;
    QTest::addRow("while the dialog shows") << true;
}

// The inner call must be turned away at once and leave the outer one undisturbed, whichever stage
// that has reached.
void SignInTest::signInInsideASignInIsRefused()
{
    QFETCH(bool, whileTheDialogShows);
    TestSyncService service;
    TestSyncService::Options options = acceptingOptions();
    // The delay keeps the check waiting long enough for the second call to arrive during it.
    options.answerDelayMs = 300;
    QVERIFY2(service.start(options), qPrintable(service.errorString()));
    pointPLMSettingsAt(service.port());
    LibraryWindowImplPlugin plugin;

    // A host timer calls Signin() again from inside the first call. Should that open a
    // second dialog, a second answerer cancels it, so that the test ends all the same.
    int innerResult = -1;
    // Kept outside callAgain so that its count can still be read after both calls are over.
    std::unique_ptr<ModalDialogAnswerer> innerAnswerer;
    bool innerFlagBefore = true;
    bool innerFlagAfter = true;
    // Captures by reference, so it reports to the variables above whether it is run from the
    // dialog's answerer or by the service watch. The flag is read on both sides of the inner call
    // because a refused call must not change it, unlike a cancelled dialog, which signs out.
    auto callAgain = [&] {
        innerAnswerer = std::make_unique<ModalDialogAnswerer>(
            typeAndAnswer(QStringLiteral("eve@example.com"), QStringLiteral("other"), Answer::Ok));
        innerFlagBefore = APISignIn::getInstance()->GetSignIn();
        innerResult = int(plugin.Signin());
        innerFlagAfter = APISignIn::getInstance()->GetSignIn();
    };
    // Passing false keeps the watch idle until start(), which is called only in the row where the
    // check is the moment to call again.
    OnceRequested callAgainOnce(service, callAgain, false);
    ModalDialogAnswerer answerer([&](QDialog* dialog) {
        // Called before anything is typed, so the first dialog is still open when the inner call
        // comes. Only afterwards is that dialog filled in and accepted.
        if (whileTheDialogShows)
            callAgain();
        typeAndAnswer(acceptedID, acceptedPassword)(dialog);
    });
    if (!whileTheDialogShows)
        callAgainOnce.start();

    QVERIFY(plugin.Signin());

    // Compared first for a reason: if callAgain did not run, this is still -1 and the test stops
    // here, before innerAnswerer is used while empty.
    QCOMPARE(innerResult, 0);
    QCOMPARE(innerFlagAfter, innerFlagBefore);
    QCOMPARE(answerer.count(), 1);
    QCoreApplication::processEvents();
    // No second dialog was opened for the inner call.
    QCOMPARE(innerAnswerer->count(), 0);
    // The single request carried the outer call's credentials, so the inner call sent nothing and
    // did not replace what was being checked.
    QCOMPARE(service.requests().size(), 1);
    QVERIFY(service.requests().first().credentialsMatched);
    QVERIFY(APISignIn::getInstance()->GetSignIn());
}

ZEV_TEST_MAIN(SignInTest)
#include "tst_signin.moc"
