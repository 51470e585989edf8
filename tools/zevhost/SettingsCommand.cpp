// zevhost settings: shows the PLM settings page as the host embeds it, optionally edits
// it, and prints the values the plug-in stored once the page was released.

#include "host/LibraryWindowInterface.h"
#include "host/driver/Screenshot.h"
#include "host/driver/Typing.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/SettingsPage.h"
#include "tools/zevhost/TypedValues.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace ZEVHost {
namespace {

// Drives the plug-in's settings page through one round of edits and one read-back. Option values
// are checked before the session starts; the run then shows a page, edits it and takes the picture
// if asked. Releasing that page stores its values, and a second page is opened only to print them.
// Every path that asks the plug-in for a page also releases it, failures included.
void addSettingsOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("screenshot"), QStringLiteral("Save a picture of the page as PNG."),
                      QStringLiteral("file.png")});
    parser.addOption(
        {QStringLiteral("set-url"), QStringLiteral("Type this PLM server URL into the page."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("set-protocol"), QStringLiteral("Choose the protocol: https, http or ssh."),
                      QStringLiteral("protocol")});
    parser.addOption({QStringLiteral("set-endpoint"), QStringLiteral("Type this REST end point into the page."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("set-config"), QStringLiteral("Type this configuration file path into the page."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("reset"), QStringLiteral("Ask the plug-in to reset the page (after typing).")});
    parser.addOption(
        {QStringLiteral("refresh"), QStringLiteral("Click the page's refresh button (after typing and reset).")});
}

int runSettings(HostSession& session, const QCommandLineParser& parser)
{
    const QString protocol = parser.value(QStringLiteral("set-protocol"));
    // Tested only when given, since an absent option has an empty value that the list lacks. The
    // match is exact: "HTTPS" is refused, "https" passes.
    if (parser.isSet(QStringLiteral("set-protocol")) && !plmProtocolChoices().contains(protocol))
        return session.refuse(QStringLiteral("--set-protocol needs https, http or ssh, got \"%1\"").arg(protocol));
    const QString untypeable = untypeableOptionError(parser, {"set-url", "set-endpoint", "set-config"});
    if (!untypeable.isEmpty())
        return session.fail(untypeable);
    if (!session.start())
        return 1;
    ZEVAPI::LibraryWindowInterface* plugin = session.plugin();

    QWidget* page = plugin->GetPLMSettingsWidget();
    SettingsPageFields fields;
    // The release runs even when the plug-in gave a null page.
    if (!page || !findSettingsPageFields(page, fields)) {
        plugin->ReleasePLMSettingsWidget();
        return session.fail(QStringLiteral("the plug-in gave no PLM settings page with the expected fields"));
    }
    page->show();
    QApplication::processEvents();

    // The order of these steps matters: a reset acts on what was just typed, and a refresh on the
    // page as the reset left it.
    if (parser.isSet(QStringLiteral("set-url")))
        typeInto(fields.url, parser.value(QStringLiteral("set-url")));
    // findText() turns the name into the combo box's index; the check at the top has limited it to
    // the names in plmProtocolChoices().
    if (parser.isSet(QStringLiteral("set-protocol")))
        fields.protocol->setCurrentIndex(fields.protocol->findText(protocol));
    if (parser.isSet(QStringLiteral("set-endpoint")))
        typeInto(fields.endPoint, parser.value(QStringLiteral("set-endpoint")));
    if (parser.isSet(QStringLiteral("set-config")))
        typeInto(fields.configuration, parser.value(QStringLiteral("set-config")));
    if (parser.isSet(QStringLiteral("reset")))
        plugin->ResetPLMSettingsWidget();
    if (parser.isSet(QStringLiteral("refresh")))
        fields.refresh->click();
    // Lets events queued by the edits, reset and click run before the page is pictured or
    // released.
    QApplication::processEvents();

    if (parser.isSet(QStringLiteral("screenshot"))) {
        const QString path = parser.value(QStringLiteral("screenshot"));
        // A failed picture still releases the page, so the edits are stored although the command
        // fails.
        if (!saveScreenshot(page, path)) {
            plugin->ReleasePLMSettingsWidget();
            return session.fail(QStringLiteral("cannot write the screenshot %1").arg(path));
        }
    }
    // Releasing the page makes the plug-in save its fields.
    plugin->ReleasePLMSettingsWidget();

    // The stored values live in the plug-in's own singleton, which a host cannot see:
    // a second page shows them, and releasing it saves the same values again.
    QWidget* reader = plugin->GetPLMSettingsWidget();
    // A fresh set, because the pointers in fields belong to the page already released.
    SettingsPageFields stored;
    if (!reader || !findSettingsPageFields(reader, stored)) {
        plugin->ReleasePLMSettingsWidget();
        return session.fail(QStringLiteral("the plug-in gave no PLM settings page with the expected fields"));
    }
    QTextStream& out = session.out();
    // Read straight from the widgets, so this has to come before the release below.
    out << "PLM server URL: " << stored.url->text() << '\n'
        << "protocol: " << stored.protocol->currentText() << '\n'
        << "end point: " << stored.endPoint->text() << '\n'
        << "configuration file: " << stored.configuration->text() << '\n';
    plugin->ReleasePLMSettingsWidget();
    return 0;
}

const CommandRegistration settings({"settings",
                                    "Show the PLM settings page, optionally edit, reset or refresh it and save a "
                                    "screenshot, then print the stored values.",
                                    &addSettingsOptions, &runSettings});

} // namespace
} // namespace ZEVHost
