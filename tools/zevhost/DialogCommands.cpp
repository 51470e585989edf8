// zevhost search and zevhost signin: run the plug-in's search and sign-in as the host
// does, answering the modal dialog they open from the command line's options.

#include "host/LibraryWindowInterface.h"
#include "host/driver/ModalDialogAnswerer.h"
#include "host/driver/Screenshot.h"
#include "host/driver/Typing.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/SettingsPage.h"
#include "tools/zevhost/TypedValues.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <functional>

namespace ZEVHost {
namespace {

// An answer for the modal dialog with the given object name: answer returns an error
// text, empty on success. On an error, or when another dialog came up, the dialog is
// rejected and error says why.
std::function<void(QDialog*)> answering(const QString& expectedName, std::function<QString(QDialog*)> answer,
                                        QString& error)
{
    // The name and the answer are captured by value because the returned function outlives this
    // call. The error is captured by reference, so the caller's string must live as long as
    // whatever holds the function.
    return [expectedName, answer, &error](QDialog* dialog) {
        if (dialog->objectName() != expectedName)
            error = QStringLiteral("expected the dialog \"%1\", got \"%2\"").arg(expectedName, dialog->objectName());
        else
            error = answer(dialog);
        // Rejecting closes the dialog, so the plug-in call that is waiting on it can return and
        // the command can report the error.
        if (!error.isEmpty())
            dialog->reject();
    };
}

// Finds a widget of the dialog by object name and type, at any depth; a widget with the right name
// but another type counts as missing. Returns null then, and leaves the reason in error.
template <typename Widget> Widget* child(QDialog* dialog, const char* name, QString& error)
{
    auto* widget = dialog->findChild<Widget*>(QLatin1String(name));
    // An earlier error is kept, so a caller can look up several widgets in a row and test error
    // once: the text names the first one missing.
    if (!widget && error.isEmpty())
        error = QStringLiteral("the dialog has no \"%1\"").arg(QLatin1String(name));
    return widget;
}

// Saves a picture of the dialog when --screenshot asks for one. An error text, empty on
// success.
QString screenshotIfAsked(QDialog* dialog, const QCommandLineParser& parser)
{
    if (!parser.isSet(QStringLiteral("screenshot")))
        return QString();
    const QString path = parser.value(QStringLiteral("screenshot"));
    return saveScreenshot(dialog, path) ? QString() : QStringLiteral("cannot write the screenshot %1").arg(path);
}

// Clicks the dialog's OK or Cancel button.
QString press(QDialog* dialog, bool cancel)
{
    QString error;
    // The button is clicked, rather than the dialog accepted or rejected directly, so that
    // whatever the dialog connected to its buttons runs as it would for a user.
    auto* button = child<QPushButton>(dialog, cancel ? "cancelButton" : "okButton", error);
    if (button)
        button->click();
    return error;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// --- search ---

struct Criterion
{
    // The option's name without its dashes, also used in the error text when the choice is not
    // offered.
    const char* option;
    // Object name of the combo box that the option sets.
    const char* comboBox;
};

// In the order a user sets them: the division first, since it refills the brand list.
const Criterion criteria[] = {
    {"division", "cbServiceDivision"},
    {"brand", "cbBrand"},
    {"product-type", "cbProductType"},
    {"season", "cbSeasonCreated"},
};

// The names given here must stay equal to those that criteria and answerSearch look up, since the
// parser finds options by name.
void addSearchOptions(QCommandLineParser& parser)
{
    parser.addOption(
        {QStringLiteral("name"), QStringLiteral("Type this text into the name field."), QStringLiteral("text")});
    parser.addOption(
        {QStringLiteral("division"), QStringLiteral("Choose this service division."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("brand"), QStringLiteral("Choose this brand."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("product-type"),
                      QStringLiteral("Choose this product type (offered for PATTERN, PROJECT and GARMENT)."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("season"), QStringLiteral("Choose this season created."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("cancel"), QStringLiteral("Cancel the dialog instead of pressing OK.")});
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Save a picture of the dialog as PNG before "
                                     "answering it."),
                      QStringLiteral("file.png")});
}

// Runs while the plug-in waits in its modal dialog: types the name, makes the choices, takes the
// picture and presses the button. The first error ends it before any button is pressed, and
// answering() then rejects the dialog.
QString answerSearch(QDialog* dialog, const QCommandLineParser& parser)
{
    QString error;
    if (parser.isSet(QStringLiteral("name"))) {
        if (auto* name = child<QLineEdit>(dialog, "lineEdit_ItemName", error))
            typeInto(name, parser.value(QStringLiteral("name")));
    }
    for (const Criterion& criterion : criteria) {
        const QString option = QLatin1String(criterion.option);
        // The error test also covers a name field that was not found above: every criterion is
        // then skipped and the error is returned after the loop.
        if (!error.isEmpty() || !parser.isSet(option))
            continue;
        auto* comboBox = child<QComboBox>(dialog, criterion.comboBox, error);
        if (!comboBox)
            break;
        const QString text = parser.value(option);
        // The text must equal an entry in full and in case: "pattern" does not choose "PATTERN".
        // findText gives -1 when nothing matches.
        const int row = comboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A hidden combo box may still hold entries, but a user could not choose from it, so it
        // counts as offering nothing. For --season X the text reads: the dialog offers no season
        // "X".
        if (comboBox->isHidden() || row < 0)
            return QStringLiteral("the dialog offers no %1 \"%2\"").arg(option, text);
        // Changing the row makes the combo box signal the change at once, so lists that depend on
        // it can be refilled before the next criterion is looked up.
        comboBox->setCurrentIndex(row);
    }
    if (!error.isEmpty())
        return error;
    // Taken after the fields are filled, so that the picture shows them, and before the press,
    // which may close the dialog.
    error = screenshotIfAsked(dialog, parser);
    if (!error.isEmpty())
        return error;
    return press(dialog, parser.isSet(QStringLiteral("cancel")));
}

int runSearch(HostSession& session, const QCommandLineParser& parser)
{
    // first() needs a non-empty list, so an ITEM_ID must have been given by the time this runs.
    const QString itemId = parser.positionalArguments().first();
    // Checked before the plug-in is loaded. Just the name is typed; the other values are matched
    // against list entries.
    const QString untypeable = untypeableOptionError(parser, {"name"});
    if (!untypeable.isEmpty())
        return session.fail(untypeable);
    // start() has already written its reason to the error stream, so nothing more is reported
    // here.
    if (!session.start())
        return 1;

    QString error;
    // The answerer must exist before the search call, which does not return while its modal dialog
    // is open. The error is declared first so that it outlives the answerer, whose callback writes
    // to it.
    ModalDialogAnswerer answerer(answering(
        QStringLiteral("DialogSearch"), [&parser](QDialog* dialog) { return answerSearch(dialog, parser); }, error));
    std::string result;
    const bool returned
        = session.plugin()->GetSearchItemList(itemId.toUtf8().toStdString(), 1, 20, ZEVAPI::SORT_NONE, true, result);
    // Tested before the error text, which is empty too when no dialog came up; without this test
    // such a run would look like an answered search.
    if (answerer.count() == 0)
        return session.fail(QStringLiteral("the plug-in opened no search dialog"));
    if (!error.isEmpty())
        return session.fail(error);

    QTextStream& out = session.out();
    // A search that returned false is still a result to print, not an error: the exit status stays
    // 0.
    out << "returned: " << yesNo(returned) << '\n';
    // The text stream has a buffer of its own, apart from that of stdio; without this flush the
    // result could come out ahead of the "returned:" line.
    out.flush();
    // Written by length and without conversion, so the bytes stay as the plug-in gave them, zero
    // bytes included.
    std::fwrite(result.data(), 1, result.size(), stdout);
    std::fflush(stdout);
    return 0;
}

// --- signin ---

void addSigninOptions(QCommandLineParser& parser)
{
    parser.addOption(
        {QStringLiteral("id"), QStringLiteral("Type this ID into the Email field."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("password"),
                      QStringLiteral("Type this password (visible to other users of the machine: prefer "
                                     "--password-env)."),
                      QStringLiteral("text")});
    // The option's value is the variable's name, not the password; runSignin reads the variable
    // and refuses this option together with --password.
    parser.addOption({QStringLiteral("password-env"),
                      QStringLiteral("Type the password held in this environment variable."), QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("cancel"), QStringLiteral("Cancel the dialog instead of pressing OK.")});
    parser.addOption({QStringLiteral("plm-endpoint"),
                      QStringLiteral("First set the PLM REST end point on the settings page (such as "
                                     "localhost:8443/endpoint_uri)."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("plm-protocol"),
                      QStringLiteral("First set the PLM protocol on the settings page: https, http or ssh."),
                      QStringLiteral("protocol")});
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Save a picture of the dialog as PNG before "
                                     "answering it."),
                      QStringLiteral("file.png")});
}

// Sets the PLM settings the sign-in checks against, through the settings page as a
// host's user would; releasing the page makes the plug-in store them.
bool applyPLMSettings(HostSession& session, const QCommandLineParser& parser)
{
    const bool endPoint = parser.isSet(QStringLiteral("plm-endpoint"));
    const bool protocol = parser.isSet(QStringLiteral("plm-protocol"));
    // With neither option the page is not even opened, so the sign-in runs against the settings
    // already there.
    if (!endPoint && !protocol)
        return true;
    ZEVAPI::LibraryWindowInterface* plugin = session.plugin();
    QWidget* page = plugin->GetPLMSettingsWidget();
    SettingsPageFields fields;
    // A null page is caught first, so the field search is not run on it. The page is released on
    // this path as well, to pair with the Get call.
    if (!page || !findSettingsPageFields(page, fields)) {
        plugin->ReleasePLMSettingsWidget();
        session.fail(QStringLiteral("the plug-in gave no PLM settings page with the expected fields"));
        return false;
    }
    if (endPoint)
        typeInto(fields.endPoint, parser.value(QStringLiteral("plm-endpoint")));
    if (protocol)
        fields.protocol->setCurrentIndex(fields.protocol->findText(parser.value(QStringLiteral("plm-protocol"))));
    // Comes after both fields are set, because the release is what stores them. With one option
    // given, the other field keeps what the page showed.
    plugin->ReleasePLMSettingsWidget();
    return true;
}

// The password comes as an argument because it may stem from the environment, where the parser
// does not have it.
QString answerSignin(QDialog* dialog, const QCommandLineParser& parser, const QString& password)
{
    QString error;
    // Both fields are looked up even when nothing is to be typed, so a dialog that lacks either
    // one is reported as an error.
    auto* id = child<QLineEdit>(dialog, "lineEdit_ID", error);
    auto* passwordField = child<QLineEdit>(dialog, "lineEdit_Passwd", error);
    if (!error.isEmpty())
        return error;
    // Only the fields given are typed into, so that a picture shows the focus where the
    // dialog puts it.
    if (parser.isSet(QStringLiteral("id")))
        typeInto(id, parser.value(QStringLiteral("id")));
    if (parser.isSet(QStringLiteral("password")) || parser.isSet(QStringLiteral("password-env")))
        typeInto(passwordField, password);
    error = screenshotIfAsked(dialog, parser);
    if (!error.isEmpty())
        return error;
    return press(dialog, parser.isSet(QStringLiteral("cancel")));
}

int runSignin(HostSession& session, const QCommandLineParser& parser)
{
    // The checks run from here to start(), so a bad command line ends the run before the plug-in
    // is loaded. Mistakes in the options go to refuse(), which adds the usage; a missing variable
    // or text that cannot be typed goes to fail().
    if (parser.isSet(QStringLiteral("password")) && parser.isSet(QStringLiteral("password-env")))
        return session.refuse(QStringLiteral("give either --password or --password-env"));
    const QString protocol = parser.value(QStringLiteral("plm-protocol"));
    if (parser.isSet(QStringLiteral("plm-protocol")) && !plmProtocolChoices().contains(protocol))
        return session.refuse(QStringLiteral("--plm-protocol needs https, http or ssh, got \"%1\"").arg(protocol));
    QString password = parser.value(QStringLiteral("password"));
    if (parser.isSet(QStringLiteral("password-env"))) {
        const QString name = parser.value(QStringLiteral("password-env"));
        // Tests whether the variable exists, not whether it has a value: one set to nothing passes
        // and gives an empty password.
        if (!qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
            return session.fail(QStringLiteral("the environment variable %1 is not set").arg(name));
        password = qEnvironmentVariable(name.toLocal8Bit().constData());
    }
    QString untypeable = untypeableOptionError(parser, {"id", "password", "plm-endpoint"});
    // The option check above sees what stands on the command line, which here is the variable's
    // name, so the password itself needs a check of its own. The message refers to it by that
    // name.
    if (untypeable.isEmpty() && parser.isSet(QStringLiteral("password-env")))
        untypeable = untypeableValueError(
            QStringLiteral("the password in %1").arg(parser.value(QStringLiteral("password-env"))), password);
    if (!untypeable.isEmpty())
        return session.fail(untypeable);
    // The order matters: the settings page comes from the loaded plug-in, and its values must be
    // stored before Signin() checks against them. Both calls report their own failure.
    if (!session.start() || !applyPLMSettings(session, parser))
        return 1;

    QString error;
    // The password is captured by reference, so it must stay unchanged until Signin() has
    // returned.
    ModalDialogAnswerer answerer(answering(
        QStringLiteral("DialogSignIn"),
        [&parser, &password](QDialog* dialog) { return answerSignin(dialog, parser, password); }, error));
    const bool signedIn = session.plugin()->Signin();
    // Overwritten before it is cleared, since clearing alone would not overwrite the characters.
    // This must not move above Signin(), whose dialog is answered from this string.
    password.fill(QChar(u'\0'));
    password.clear();
    if (!error.isEmpty())
        return session.fail(error);

    // Unlike in runSearch, a run without a dialog is no error: it prints "dialog shown: false"
    // beside the sign-in's result. A refused or cancelled sign-in likewise exits with 0 once its
    // dialog was answered.
    session.out() << "dialog shown: " << yesNo(answerer.count() > 0) << '\n'
                  << "signed in: " << yesNo(signedIn) << '\n';
    return 0;
}

// Nothing here calls the run functions directly; this namespace-scope object hands them over with
// the command's name and help when it is constructed.
const CommandRegistration search({"search",
                                  "Run a search for ITEM_ID, answering the search dialog; prints \"returned: "
                                  "true|false\" and then the result text as the plug-in gave it.",
                                  &addSearchOptions, &runSearch, "ITEM_ID",
                                  "Item ID whose kind the search is for, such as PATTERN or FABRIC."});
// The argument name and its help are left out, as runSignin reads no positional argument.
const CommandRegistration signin({"signin",
                                  "Run the sign-in, answering the sign-in dialog; prints whether it was shown and "
                                  "whether the user is signed in.",
                                  &addSigninOptions, &runSignin});

} // namespace
} // namespace ZEVHost
