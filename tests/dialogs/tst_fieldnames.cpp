// What a screen reader names in the search dialog, the sign-in dialog and the PLM settings
// page: each field by its label (the label is its buddy), the settings page's two icon
// buttons by their own names, which their tooltips show too, translated in a context
// apart from the form's, and the sign-in dialog and the settings page themselves.

#include "dialogs/APISearchDialogSample.h"
#include "dialogs/APISigninDialogSample.h"
#include "plm/PLMSettingsSample.h"
#include "sample/SampleVocabulary.h"
#include "tests/support/RecordingTranslator.h"
#include "tests/support/TestMain.h"

#include <QAccessible>
#include <QLabel>

#include <memory>

using ZEVAPISample::APISearchDialogSample;
using ZEVAPISample::APISigninDialogSample;
using ZEVAPISample::PLMSettingsSample;

namespace {

std::unique_ptr<QWidget> makeForm(const QString& form)
{
    if (form == QLatin1String("search")) {
        // Pattern mode shows all five rows.
        auto dialog = std::make_unique<APISearchDialogSample>(nullptr, Qt::Dialog | Qt::FramelessWindowHint,
                                                              ZEVAPISample::SEARCH_MODE_NONE);
        dialog->SetSearchModeByItemId(ITEM_ID_PATTERN.toStdString());
        return dialog;
    }
    if (form == QLatin1String("sign-in"))
        return std::make_unique<APISigninDialogSample>(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    return std::make_unique<PLMSettingsSample>(nullptr);
}

// The texts of the accessible objects that label the widget.
QStringList labelledBy(QAccessibleInterface* accessible)
{
    QStringList labels;
    for (const auto& relation : accessible->relations(QAccessible::Label))
        labels.append(relation.first->text(QAccessible::Name));
    return labels;
}

} // namespace

class FieldNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreNamedForScreenReaders_data();
    void fieldsAreNamedForScreenReaders();
    void iconButtonNamesHaveTheirOwnTranslationContext();
    void formsAreNamedForScreenReaders_data();
    void formsAreNamedForScreenReaders();
};

void FieldNamesTest::fieldsAreNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("widget");
    // The label whose buddy the widget is (empty: none), and what a screen reader names it
    // by: the label relation, the accessible name, the tooltip.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("labelledBy");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");

    const auto field = [](const char* form, const char* widget, const char* label, const char* text) {
        QTest::addRow("%s %s", form, widget) << form << widget << label << QStringList {text} << text << QString();
    };
    // A combo box's name on this platform is its current entry; its label names it through
    // the label relation.
    const auto comboBox = [](const char* form, const char* widget, const char* label, const char* text,
                             const char* current) {
        QTest::addRow("%s %s", form, widget) << form << widget << label << QStringList {text} << current << QString();
    };
    const auto iconButton = [](const char* widget, const char* text) {
        QTest::addRow("settings %s", widget)
            << "settings" << widget << QString() << QStringList() << text << QString::fromLatin1(text);
    };

    field("search", "lineEdit_ItemName", "lblItemName", "Name");
    comboBox("search", "cbServiceDivision", "lblServiceDivision", "ZEV Service Division", "All");
    comboBox("search", "cbBrand", "lblBrand", "Brand", "All");
    comboBox("search", "cbProductType", "lblProductType", "Product Type", "All");
    comboBox("search", "cbSeasonCreated", "lblSeasonCreated", "Season Created", "All");
    field("sign-in", "lineEdit_ID", "label", "Email");
    field("sign-in", "lineEdit_Passwd", "label_2", "Password");
    field("settings", "lineEdit_PLMServerURL", "labelURL_8", "PLM Server URL");
    comboBox("settings", "comboBox_Protocol", "labelURL_9", "Protocol", "https");
    field("settings", "lineEdit_EndPoint", "labelURL_6", "End Point");
    field("settings", "lineEdit_ConfigurationFile", "labelURL_5", "Configuration File");
    iconButton("pbOpen", "Choose Configuration File");
    iconButton("pbRefresh", "Restore Default Configuration File");
}

void FieldNamesTest::fieldsAreNamedForScreenReaders()
{
    QFETCH(QString, form);
    QFETCH(QString, widget);
    QFETCH(QString, label);
    QFETCH(QStringList, labelledBy);
    QFETCH(QString, name);
    QFETCH(QString, toolTip);

    const std::unique_ptr<QWidget> window = makeForm(form);
    auto* target = window->findChild<QWidget*>(widget);
    QVERIFY(target);
    if (!label.isEmpty()) {
        auto* labelWidget = window->findChild<QLabel*>(label);
        QVERIFY(labelWidget);
        QCOMPARE(labelWidget->buddy(), target);
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
    QVERIFY(accessible);
    QCOMPARE(::labelledBy(accessible), labelledBy);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(target->toolTip(), toolTip);
}

void FieldNamesTest::formsAreNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");

    // Named for what they are; their window titles stay those of their forms.
    QTest::addRow("sign-in dialog") << "sign-in" << "Sign in" << "SignIn";
    QTest::addRow("settings page") << "settings" << "PLM settings" << "Form";
}

void FieldNamesTest::formsAreNamedForScreenReaders()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, title);

    const std::unique_ptr<QWidget> window = makeForm(form);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(window->windowTitle(), title);
}

void FieldNamesTest::iconButtonNamesHaveTheirOwnTranslationContext()
{
    RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    translator.seen.clear(); // installing asks for the layout direction
    {
        PLMSettingsSample page(nullptr);
    }
    QCoreApplication::removeTranslator(&translator);

    QStringList buttonTexts;
    for (const QString& seen : translator.seen) {
        if (seen.endsWith(QLatin1String("|Choose Configuration File"))
            || seen.endsWith(QLatin1String("|Restore Default Configuration File")))
            buttonTexts.append(seen);
    }
    QCOMPARE(buttonTexts,
             QStringList({"ZEVAPISample::PLMSettingsSample|Choose Configuration File",
                          "ZEVAPISample::PLMSettingsSample|Restore Default Configuration File"}));
}

ZEV_TEST_MAIN(FieldNamesTest)

#include "tst_fieldnames.moc"
