/*
 * Checks the PLM settings page and the plug-in calls that create, reset, forget and release it. A
 * page reads the shared settings when it is made and writes its fields back when it is deleted, so
 * values travel from one page to the next through PLMSettingDataSample. The plug-in keeps the
 * current page in currentSettingsWidget, which empties itself when the page is deleted elsewhere.
 * The first tests build a page directly to examine its form, and the later ones go through the
 * plug-in.
 */
#include "host/driver/Typing.h"
#include "plm/PLMSettingDataSample.h"
#include "plm/PLMSettingsSample.h"
#include "plugin/LibraryWindowImplPlugin.h"
#include "plugin/PluginGlobals.h"
#include "tests/support/PLMSettingsText.h"
#include "tests/support/PluginState.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

using ZEVAPISample::PLMSettingDataSample;
using ZEVAPISample::PLMSettingProtocol;
using ZEVAPISample::PLMSettingsSample;
using ZEVHost::typeInto;

namespace {

// What a page displays and what is stored differ in the protocol: the page shows the name https,
// the settings hold the number 0. Hence there are two default texts.
const QString shownDefaults
    = plmSettingsText("plm.example.com", "https", "plm.example.com/endpoint_uri", "c:/configuration/conf.json");
const QString storedDefaults
    = plmSettingsText("plm.example.com", "0", "plm.example.com/endpoint_uri", "c:/configuration/conf.json");

// Answers the next modal open-file dialog: types path into its file name field and
// accepts, or rejects it when path is empty. Keeps what the dialog offered.
class FileDialogAnswerer : public QObject
{
public:
    // Create this before the click that opens the dialog. The click does not return until the
    // dialog closes, and the timer started here keeps firing inside the dialog's own event loop to
    // answer it.
    explicit FileDialogAnswerer(const QString& path)
        : path(path)
    {
        connect(&poll, &QTimer::timeout, this, &FileDialogAnswerer::answer);
        poll.start(10);
    }

    // Stays false if no file dialog ever appeared, so a test can tell that case from a dialog that
    // was cancelled.
    bool answered = false;
    QString caption;
    QStringList nameFilters;

private:
    void answer()
    {
        // The cast gives null when no modal window is open yet or when it is not a file dialog;
        // polling then goes on.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopping before the dialog is answered means that no later tick can answer a second
        // time.
        poll.stop();
        answered = true;
        // The caption and filters are copied now because the dialog may be gone once it has been
        // answered.
        caption = dialog->windowTitle();
        nameFilters = dialog->nameFilters();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // This is the object name of the file name field in Qt's own dialog. If the field is not
        // found, the dialog is rejected so that the test fails on the unchanged path and does not
        // hang.
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!fileName) {
            dialog->reject();
            return;
        }
        fileName->setText(path);
        // QFileDialog::accept() is protected; through QDialog it still runs the file dialog's own check.
        static_cast<QDialog*>(dialog)->accept();
    }

    // An empty path means cancel.
    QString path;
    QTimer poll;
};

// Marks every text translated in the form's context, so the texts show which context they went through.
class ContextMarkingTranslator : public QTranslator
{
public:
    // A QTranslator with no file loaded reports itself empty, and installTranslator() then returns
    // false. The override makes the installation count as successful.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // A null string tells Qt that this translator has no text, so strings from other contexts
        // keep their source text unmarked.
        if (qstrcmp(context, "PLMSettings") != 0)
            return QString();
        return QStringLiteral("<%1>").arg(QString::fromUtf8(sourceText));
    }
};

} // namespace

// Tests that call GetPLMSettingsWidget() must also release or delete the page, because it has no
// parent to delete it and cleanup() checks for windows left behind.
class PLMSettingsPageTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pageCarriesTheFormsTexts();
    void formRowsHoldTheirWidgetsInOrder_data();
    void formRowsHoldTheirWidgetsInOrder();
    void fieldsHaveFixedSizes_data();
    void fieldsHaveFixedSizes();
    void formTextsGoThroughTheFormsTranslationContext();
    void iconsLoadFromTheResourceCollection_data();
    void iconsLoadFromTheResourceCollection();

    void freshPageShowsTheDefaults();
    void secondGetSavesAndDeletesTheFirstPageBeforeMakingTheNext();
    void releaseAndResetWithoutAPageDoNothing();
    void setNullptrForgetsThePageWithoutDeletingIt();
    void pageTheHostDeletedIsNotTouchedAgain();
    void protocolSurvivesThePage_data();
    void protocolSurvivesThePage();
    void protocolOutsideTheChoicesShowsHttpsAndIsStoredAsDefault_data();
    void protocolOutsideTheChoicesShowsHttpsAndIsStoredAsDefault();
    void resetShowsTheDefaultsAndTheyAreStoredWithThePage();
    void refreshChangesOnlyTheConfigurationFileAndStoresItAtOnce();
    void openDialogSetsTheConfigurationFileOnlyForAChosenFile_data();
    void openDialogSetsTheConfigurationFileOnlyForAChosenFile();
};

// Runs after each data row as well. The settings are destroyed after the plug-in state is reset,
// because a page writes its fields into them when deleted and could otherwise carry values into
// the next row.
void PLMSettingsPageTest::cleanup()
{
    resetPluginState();
    PLMSettingDataSample::destroy();
    // A page that a test forgot to delete is still a top-level widget and fails here.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void PLMSettingsPageTest::pageCarriesTheFormsTexts()
{
    // A page built on the stack has no parent and no plug-in behind it, and is deleted at the end
    // of the function.
    PLMSettingsSample page(nullptr);
    QCOMPARE(page.objectName(), QStringLiteral("PLMSettings"));
    QCOMPARE(page.size(), QSize(496, 127));
    QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
    QVERIFY(!page.parentWidget());

    auto* combo = page.findChild<QComboBox*>(QStringLiteral("comboBox_Protocol"));
    QVERIFY(combo);
    QStringList items;
    // The row order is part of the contract: rows 0, 1 and 2 match the stored protocol numbers for
    // https, http and ssh.
    for (int row = 0; row < combo->count(); ++row)
        items << combo->itemText(row);
    QCOMPARE(items, QStringList({QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("ssh")}));

    // The two buttons carry no text, so a missing icon would leave them blank.
    for (const char* name : {"pbOpen", "pbRefresh"}) {
        auto* button = page.findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(button, name);
        QCOMPARE(button->text(), QString());
        QVERIFY2(!button->icon().isNull(), name);
    }
}

// Each row describes one line of the form from top to bottom: its layout, its label, and the
// fields that follow the label from left to right.
void PLMSettingsPageTest::formRowsHoldTheirWidgetsInOrder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("layoutName");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<QStringList>("fieldNames");

    // The name is passed through "%s" because addRow() takes a printf-style format.
    const auto add = [](const char* name, int row, const QString& layoutName, const QString& labelName,
                        const QString& labelText, const QStringList& fieldNames) {
        QTest::addRow("%s", name) << row << layoutName << labelName << labelText << fieldNames;
    };
    add("server URL", 0, "hLayout_PLMServerURL", "labelURL_8", "PLM Server URL", {"lineEdit_PLMServerURL"});
    add("protocol", 1, "hLayoutProtocol", "labelURL_9", "Protocol", {"comboBox_Protocol"});
    add("end point", 2, "hLayout_EndPoint", "labelURL_6", "End Point", {"lineEdit_EndPoint"});
    add("configuration file", 3, "hLayout_ConfigurationFile", "labelURL_5", "Configuration File",
        {"lineEdit_ConfigurationFile", "pbOpen", "pbRefresh"});
}

void PLMSettingsPageTest::formRowsHoldTheirWidgetsInOrder()
{
    QFETCH(int, row);
    QFETCH(QString, layoutName);
    QFETCH(QString, labelName);
    QFETCH(QString, labelText);
    QFETCH(QStringList, fieldNames);

    PLMSettingsSample page(nullptr);
    auto* grid = qobject_cast<QGridLayout*>(page.layout());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("gridLayout"));
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->columnCount(), 1);

    auto* box = qobject_cast<QHBoxLayout*>(grid->itemAtPosition(row, 0)->layout());
    QVERIFY(box);
    QCOMPARE(box->objectName(), layoutName);
    QCOMPARE(box->spacing(), 0);
    // Each line holds a label, a spacer and then its fields. The configuration line has three
    // fields, so it must count 2 + 3 = 5 items.
    QCOMPARE(box->count(), 2 + fieldNames.size());

    auto* label = qobject_cast<QLabel*>(box->itemAt(0)->widget());
    QVERIFY(label);
    QCOMPARE(label->objectName(), labelName);
    QCOMPARE(label->text(), labelText);

    // The expanding spacer takes up the free width, which keeps the label at the left and the
    // fields at the right.
    QSpacerItem* spacer = box->itemAt(1)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(40, 20));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);

    QStringList fields;
    // An item that is not a widget adds an empty name, so a stray spacer shows as a mismatch in
    // the comparison.
    for (int index = 2; index < box->count(); ++index)
        fields << (box->itemAt(index)->widget() ? box->itemAt(index)->widget()->objectName() : QString());
    QCOMPARE(fields, fieldNames);
}

void PLMSettingsPageTest::fieldsHaveFixedSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");

    const auto row
        = [](const char* name, const QString& field, const QString& className, const QSize& minimum,
             const QSize& maximum) { QTest::addRow("%s", name) << field << className << minimum << maximum; };
    row("server URL", "lineEdit_PLMServerURL", "QLineEdit", {300, 20}, {300, 20});
    row("protocol", "comboBox_Protocol", "QComboBox", {300, 20}, {300, 20});
    row("end point", "lineEdit_EndPoint", "QLineEdit", {300, 20}, {300, 20});
    // With a spacing of 0, the smallest width of 262 plus two 19 pixel buttons gives 300, the
    // width of the fields in the other lines.
    row("configuration file", "lineEdit_ConfigurationFile", "QLineEdit", {262, 20}, {270, 20});
    row("open button", "pbOpen", "QPushButton", {19, 19}, {19, 19});
    row("refresh button", "pbRefresh", "QPushButton", {19, 19}, {19, 19});
}

void PLMSettingsPageTest::fieldsHaveFixedSizes()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);

    PLMSettingsSample page(nullptr);
    auto* field = page.findChild<QWidget*>(name);
    QVERIFY(field);
    // The class name is compared exactly, whereas a cast would also accept a subclass.
    QCOMPARE(QString::fromLatin1(field->metaObject()->className()), className);
    QCOMPARE(field->minimumSize(), minimum);
    QCOMPARE(field->maximumSize(), maximum);
    QCOMPARE(field->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(field->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    // The layout gives the fields their final geometry when the page is shown, so widths and
    // heights are measured after that.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // For the configuration file field any width from 262 to 270 passes. In the other rows minimum
    // and maximum are equal, so the width must match exactly.
    QVERIFY(field->width() >= minimum.width() && field->width() <= maximum.width());
    QCOMPARE(field->height(), minimum.height());
}

// Every text that passed through the PLMSettings context comes out in angle brackets. One looked
// up in another context, or not translated, would lack them.
void PLMSettingsPageTest::formTextsGoThroughTheFormsTranslationContext()
{
    ContextMarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    PLMSettingsSample page(nullptr);
    // The page took its texts while it was being built, so they stay marked after the translator
    // is gone.
    QCoreApplication::removeTranslator(&translator);

    QStringList texts({page.windowTitle()});
    for (const char* name : {"labelURL_8", "labelURL_9", "labelURL_6", "labelURL_5"})
        texts << page.findChild<QLabel*>(QLatin1String(name))->text();
    for (int row = 0; row < page.comboBox_Protocol->count(); ++row)
        texts << page.comboBox_Protocol->itemText(row);
    // The buttons must give plain empty texts. An empty string sent through the translator would
    // come back as "<>".
    texts << page.pbOpen->text() << page.pbRefresh->text();
    QCOMPARE(texts,
             QStringList({"<Form>", "<PLM Server URL>", "<Protocol>", "<End Point>", "<Configuration File>", "<https>",
                          "<http>", "<ssh>", "", ""}));
}

// Each row names an icon, the button that uses it, and one pixel inside the drawn shape with its
// colour. A pixel on a smoothed edge would be a mixture and unfit for an exact comparison.
void PLMSettingsPageTest::iconsLoadFromTheResourceCollection_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QPoint>("glyphPixel");
    QTest::addColumn<QRgb>("glyphColor");

    const auto row
        = [](const char* name, const QString& path, const QString& buttonName, const QPoint& glyphPixel,
             QRgb glyphColor) { QTest::addRow("%s", name) << path << buttonName << glyphPixel << glyphColor; };
    row("open", ":/Resources/btn_icon_open_none.svg", "pbOpen", {9, 11}, qRgb(0x96, 0x96, 0x96));
    row("refresh", ":/Resources/btn_icon_refresh_none.svg", "pbRefresh", {9, 12}, qRgb(0x6E, 0x6E, 0x6E));
}

void PLMSettingsPageTest::iconsLoadFromTheResourceCollection()
{
    QFETCH(QString, path);
    QFETCH(QString, buttonName);
    QFETCH(QPoint, glyphPixel);
    QFETCH(QRgb, glyphColor);

    QVERIFY(QFile::exists(path));
    // Parsing the file directly separates a broken SVG from an icon that Qt could not draw for
    // lack of its SVG plug-in.
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), QSize(18, 18));

    // RGB32 drops the transparency, so pixel() returns opaque colours that can equal the qRgb()
    // values. The same conversion on both sides lets whole images be compared further down.
    const QImage image = QIcon(path).pixmap(QSize(18, 18)).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(18, 18));
    const QRgb dark = qRgb(0x32, 0x32, 0x34);
    // Three points near the corners must show the dark background, so an icon that was not drawn
    // cannot pass on the glyph pixel alone.
    for (const QPoint& background : {QPoint(3, 15), QPoint(15, 15), QPoint(15, 3)})
        QCOMPARE(image.pixel(background), dark);
    QCOMPARE(image.pixel(glyphPixel), glyphColor);

    PLMSettingsSample page(nullptr);
    auto* button = page.findChild<QPushButton*>(buttonName);
    QVERIFY(button);
    // Comparing every pixel ties the button to this resource; an icon that merely exists would not
    // be enough.
    QCOMPARE(button->icon().pixmap(QSize(18, 18)).toImage().convertToFormat(QImage::Format_RGB32), image);
}

void PLMSettingsPageTest::freshPageShowsTheDefaults()
{
    ZEVAPI::LibraryWindowImplPlugin plugin;
    // The plug-in hands out a plain QWidget pointer, and the cast gives null if the page is of
    // another class.
    auto* page = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(page);
    QCOMPARE(ZEVAPI::currentSettingsWidget.data(), page);
    QVERIFY(!page->parentWidget());
    QCOMPARE(shownPLMSettings(page), shownDefaults);
    plugin.ReleasePLMSettingsWidget();
}

void PLMSettingsPageTest::secondGetSavesAndDeletesTheFirstPageBeforeMakingTheNext()
{
    ZEVAPI::LibraryWindowImplPlugin plugin;
    // The calls go through the interface, as a host would make them, so the overrides are what
    // gets tested.
    ZEVAPI::LibraryWindowInterface& host = plugin;
    // A QPointer turns null when its widget is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<PLMSettingsSample> first = qobject_cast<PLMSettingsSample*>(host.GetPLMSettingsWidget());
    QVERIFY(first);
    // All four fields are changed from the defaults, so any value the first page failed to save
    // would show in the second.
    typeInto(first->lineEdit_PLMServerURL, QStringLiteral("plm.example.org"));
    first->comboBox_Protocol->setCurrentIndex(ZEVAPISample::PLM_PROTOCOL_HTTP);
    typeInto(first->lineEdit_EndPoint, QStringLiteral("plm.example.org/rest"));
    typeInto(first->lineEdit_ConfigurationFile, QStringLiteral("/opt/plm/conf.json"));

    // The order inside this call matters. If the new page were made before the old one was saved
    // and deleted, it would read the defaults.
    auto* second = qobject_cast<PLMSettingsSample*>(host.GetPLMSettingsWidget());
    QVERIFY(first.isNull());
    QVERIFY(second);
    QCOMPARE(ZEVAPI::currentSettingsWidget.data(), second);
    // The second page read what the first one saved.
    QCOMPARE(shownPLMSettings(second),
             plmSettingsText("plm.example.org", "http", "plm.example.org/rest", "/opt/plm/conf.json"));

    QPointer<PLMSettingsSample> released = second;
    host.ReleasePLMSettingsWidget();
    QVERIFY(released.isNull());
    QVERIFY(!ZEVAPI::currentSettingsWidget);
    // The protocol shown as http is stored as 1, the index of its row in the combo box.
    QCOMPARE(storedPLMSettings(),
             plmSettingsText("plm.example.org", "1", "plm.example.org/rest", "/opt/plm/conf.json"));
}

void PLMSettingsPageTest::releaseAndResetWithoutAPageDoNothing()
{
    // A value other than the default reveals both mistakes: a reset that touches the settings
    // without a page, and a release that writes something.
    PLMSettingDataSample::getInstance()->SetPLMServerURL(QStringLiteral("kept.example.org"));
    ZEVAPI::LibraryWindowImplPlugin plugin;
    plugin.ResetPLMSettingsWidget();
    plugin.ReleasePLMSettingsWidget();
    QVERIFY(!ZEVAPI::currentSettingsWidget);
    QCOMPARE(PLMSettingDataSample::getInstance()->GetPLMServerURL(), QStringLiteral("kept.example.org"));
}

void PLMSettingsPageTest::setNullptrForgetsThePageWithoutDeletingIt()
{
    ZEVAPI::LibraryWindowImplPlugin plugin;
    QPointer<QWidget> page = plugin.GetPLMSettingsWidget();
    QVERIFY(page);
    // From here on the test owns the page, since the plug-in no longer knows it.
    plugin.SetNullptrPLMSettingsWidget();
    QVERIFY(!ZEVAPI::currentSettingsWidget);
    // Both calls find no current page, so the widget must survive them.
    plugin.ReleasePLMSettingsWidget();
    plugin.ResetPLMSettingsWidget();
    QVERIFY(page);
    // Without this the page would remain a top-level widget and fail the check in cleanup().
    delete page;
}

void PLMSettingsPageTest::pageTheHostDeletedIsNotTouchedAgain()
{
    ZEVAPI::LibraryWindowImplPlugin plugin;
    auto* page = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(page);
    typeInto(page->lineEdit_PLMServerURL, QStringLiteral("typed.example.org"));
    // The host deletes the page without telling the plug-in; the page saves its fields.
    delete page;
    // The pointer has emptied itself, so the two calls that follow see no page and do not reach
    // freed memory.
    QVERIFY(!ZEVAPI::currentSettingsWidget);

    plugin.ResetPLMSettingsWidget();
    plugin.ReleasePLMSettingsWidget();
    // The typed URL was stored by the deletion and must survive the reset and release, which have
    // no page to work on.
    QCOMPARE(PLMSettingDataSample::getInstance()->GetPLMServerURL(), QStringLiteral("typed.example.org"));
    auto* next = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(next);
    QCOMPARE(next->lineEdit_PLMServerURL->text(), QStringLiteral("typed.example.org"));
    plugin.ReleasePLMSettingsWidget();
}

// chosenRow is the row selected before the release, storedProtocol the number saved by it, and
// shownText what the next page displays.
void PLMSettingsPageTest::protocolSurvivesThePage_data()
{
    QTest::addColumn<int>("chosenRow");
    QTest::addColumn<int>("storedProtocol");
    QTest::addColumn<QString>("shownText");

    QTest::addRow("https") << 0 << 0 << "https";
    QTest::addRow("http") << 1 << 1 << "http";
    QTest::addRow("ssh") << 2 << 2 << "ssh";
    // Index -1 leaves the combo box without a selection. That must be saved as 0 and come back as
    // https, not as -1.
    QTest::addRow("no current row") << -1 << 0 << "https";
}

void PLMSettingsPageTest::protocolSurvivesThePage()
{
    QFETCH(int, chosenRow);
    QFETCH(int, storedProtocol);
    QFETCH(QString, shownText);

    // Starting from http, stored as 1, makes the https and empty selections prove that the release
    // wrote a new value: 1 must become 0.
    PLMSettingDataSample::getInstance()->SetPLMProtocol(ZEVAPISample::PLM_PROTOCOL_HTTP);
    ZEVAPI::LibraryWindowImplPlugin plugin;
    auto* page = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(page);
    page->comboBox_Protocol->setCurrentIndex(chosenRow);
    plugin.ReleasePLMSettingsWidget();
    QCOMPARE(static_cast<int>(PLMSettingDataSample::getInstance()->GetPLMProtocol()), storedProtocol);

    // The first page was deleted by the release, so the variable must be set again before it is
    // used.
    page = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(page);
    QCOMPARE(page->comboBox_Protocol->currentText(), shownText);
    plugin.ReleasePLMSettingsWidget();
}

// The valid numbers are 0 to 2. The rows take the first one above, one below and one far outside.
void PLMSettingsPageTest::protocolOutsideTheChoicesShowsHttpsAndIsStoredAsDefault_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addRow("3") << 3;
    QTest::addRow("-1") << -1;
    QTest::addRow("1000") << 1000;
}

void PLMSettingsPageTest::protocolOutsideTheChoicesShowsHttpsAndIsStoredAsDefault()
{
    QFETCH(int, protocol);

    PLMSettingDataSample::getInstance()->SetPLMProtocol(static_cast<PLMSettingProtocol>(protocol));
    ZEVAPI::LibraryWindowImplPlugin plugin;
    auto* page = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(page);
    // The page must fall back to row 0; an index of -1 would leave the box blank.
    QCOMPARE(page->comboBox_Protocol->currentIndex(), 0);
    QCOMPARE(page->comboBox_Protocol->currentText(), QStringLiteral("https"));
    // The release saves what the page shows, so the stored 3, -1 or 1000 is replaced by 0.
    plugin.ReleasePLMSettingsWidget();
    QCOMPARE(static_cast<int>(PLMSettingDataSample::getInstance()->GetPLMProtocol()), 0);
}

void PLMSettingsPageTest::resetShowsTheDefaultsAndTheyAreStoredWithThePage()
{
    // Stored, typed and default values all differ, so the later checks can tell which of the three
    // a field holds.
    PLMSettingDataSample* stored = PLMSettingDataSample::getInstance();
    stored->SetPLMServerURL(QStringLiteral("stored.example.org"));
    stored->SetPLMProtocol(ZEVAPISample::PLM_PROTOCOL_SSH);
    stored->SetPLMRestAPIEndPoint(QStringLiteral("stored.example.org/rest"));
    stored->SetConfigurationFilePath(QStringLiteral("/stored/conf.json"));

    ZEVAPI::LibraryWindowImplPlugin plugin;
    auto* page = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(page);
    QCOMPARE(page->lineEdit_PLMServerURL->text(), QStringLiteral("stored.example.org"));
    typeInto(page->lineEdit_PLMServerURL, QStringLiteral("typed.example.org"));
    typeInto(page->lineEdit_EndPoint, QStringLiteral("typed.example.org/rest"));
    typeInto(page->lineEdit_ConfigurationFile, QStringLiteral("/typed/conf.json"));
    page->comboBox_Protocol->setCurrentIndex(ZEVAPISample::PLM_PROTOCOL_HTTP);

    plugin.ResetPLMSettingsWidget();
    // The reset keeps the same page and changes its fields, so a host may go on showing the widget
    // it already has.
    QCOMPARE(ZEVAPI::currentSettingsWidget.data(), page);
    QCOMPARE(shownPLMSettings(page), shownDefaults);
    // The defaults are already stored at this point, before the page is released.
    QCOMPARE(storedPLMSettings(), storedDefaults);

    plugin.ReleasePLMSettingsWidget();
    // The release saves the fields again. Since they were reset as well, the typed texts do not
    // come back.
    QCOMPARE(storedPLMSettings(), storedDefaults);
}

void PLMSettingsPageTest::refreshChangesOnlyTheConfigurationFileAndStoresItAtOnce()
{
    PLMSettingDataSample::getInstance()->SetConfigurationFilePath(QStringLiteral("/stored/conf.json"));
    ZEVAPI::LibraryWindowImplPlugin plugin;
    auto* page = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(page);
    // The click goes to the button's position in the window, so the page has to be visible and
    // laid out first.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    typeInto(page->lineEdit_PLMServerURL, QStringLiteral("typed.example.org"));
    typeInto(page->lineEdit_EndPoint, QStringLiteral("typed.example.org/rest"));
    page->comboBox_Protocol->setCurrentIndex(ZEVAPISample::PLM_PROTOCOL_SSH);
    typeInto(page->lineEdit_ConfigurationFile, QStringLiteral("/typed/conf.json"));

    QTest::mouseClick(page->pbRefresh, Qt::LeftButton);

    QCOMPARE(shownPLMSettings(page),
             plmSettingsText("typed.example.org", "ssh", "typed.example.org/rest", "c:/configuration/conf.json"));
    // The stored path went from /stored/conf.json to the default at the click. The other three
    // stored values are still the defaults they began with, because typed text is saved when the
    // page is deleted.
    QCOMPARE(storedPLMSettings(), storedDefaults);
    plugin.ReleasePLMSettingsWidget();
}

void PLMSettingsPageTest::openDialogSetsTheConfigurationFileOnlyForAChosenFile_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addRow("cancelled") << false;
    QTest::addRow("existing file chosen") << true;
}

void PLMSettingsPageTest::openDialogSetsTheConfigurationFileOnlyForAChosenFile()
{
    QFETCH(bool, choose);

    // The chosen file really exists, since the dialog runs its own check on the name it is given.
    // The folder and the file are removed when the function ends.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString chosen = folder.filePath(QStringLiteral("plm conf.json"));
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();

    ZEVAPI::LibraryWindowImplPlugin plugin;
    auto* page = qobject_cast<PLMSettingsSample*>(plugin.GetPLMSettingsWidget());
    QVERIFY(page);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));

    // An empty path makes the answerer cancel the dialog. It must exist before the next line,
    // which blocks until the dialog is answered.
    FileDialogAnswerer answerer(choose ? chosen : QString());
    QTest::mouseClick(page->pbOpen, Qt::LeftButton);
    // Without this check the cancelled row would also pass if the button opened nothing.
    QVERIFY(answerer.answered);
    QCOMPARE(answerer.caption, QStringLiteral("Open Configuration File"));
    // The filter text ends with ";;", which the dialog keeps as a third, empty entry.
    QCOMPARE(
        answerer.nameFilters,
        QStringList({QStringLiteral("All files (*.*)"), QStringLiteral("Configuration files (*.json)"), QString()}));

    // After a cancel the field keeps the default path it had before.
    const QString expected = choose ? chosen : QStringLiteral("c:/configuration/conf.json");
    QCOMPARE(page->lineEdit_ConfigurationFile->text(), expected);
    // Choosing a file changes the field alone. Unlike a refresh, it does not reach the settings
    // until the page is released, as the last comparison shows.
    QCOMPARE(PLMSettingDataSample::getInstance()->GetConfigurationFilePath(),
             QStringLiteral("c:/configuration/conf.json"));
    plugin.ReleasePLMSettingsWidget();
    QCOMPARE(PLMSettingDataSample::getInstance()->GetConfigurationFilePath(), expected);
}

ZEV_TEST_MAIN(PLMSettingsPageTest)
#include "tst_plmsettingspage.moc"
