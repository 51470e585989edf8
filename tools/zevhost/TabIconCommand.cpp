// zevhost tab-icon: the Tandro tab as a host's tab bar shows it, with the icon the plug-in
// names, at 16 and 32 pixels on a light and a dark tab bar, saved as one PNG file.

#include "host/LibraryWindowInterface.h"
#include "host/driver/Screenshot.h"
#include "tools/zevhost/Command.h"
#include "tools/zevhost/HostSession.h"
#include "tools/zevhost/WindowImages.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QTabBar>
#include <QWidget>

namespace ZEVHost {
namespace {

// The command starts the plug-in, asks it for its tab name and icon path, and draws both on four
// tab bars in one grid, which it saves as a single picture. Each failure returns before the last
// step, so a path on the output stream means that the save reported success.
const QString OUTPUT = QStringLiteral("output");

void addTabIconOptions(QCommandLineParser& parser)
{
    parser.addOption({OUTPUT, QStringLiteral("PNG file to write the picture of the tab bars to."),
                      QStringLiteral("file")});
    addWindowImagesOption(parser);
}

// A tab bar of the given colours holding the tab, its icon drawn at size pixels.
QTabBar* tabBar(QWidget* parent, const QString& name, const QIcon& icon, int size, const QColor& background,
                const QColor& text)
{
    auto* bar = new QTabBar(parent);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    bar->setPalette(palette);
    bar->setAutoFillBackground(true);
    bar->setIconSize(QSize(size, size));
    bar->addTab(icon, name);
    return bar;
}

int runTabIcon(HostSession& session, const QCommandLineParser& parser)
{
    const QString output = parser.value(OUTPUT);
    if (output.isEmpty())
        return session.refuse(QStringLiteral("tab-icon needs --output FILE.png"));
    QString error;
    // Must come before session.start(): the plug-in names the icon in the storage folder without
    // making it, so the file has to be there already.
    if (!provideWindowImages(parser, error))
        return session.fail(error);
    if (!session.start())
        return 1;
    const QString name = QString::fromStdString(session.plugin()->GetTabName());
    const QString path = QString::fromStdString(session.plugin()->GetIconOnFilePathForTab());
    const QIcon icon(path);
    // A QIcon made from an unreadable path need not be null, so asking for a pixmap is the real
    // test. The file check turns away a missing path or a folder first.
    if (!QFileInfo(path).isFile() || icon.pixmap(32).isNull())
        return session.fail(QStringLiteral("the tab icon \"%1\" cannot be drawn").arg(path));

    // Parent of the layout and, through tabBar, of the four bars, so they go with it on either
    // return below.
    QWidget strip;
    strip.setAutoFillBackground(true);
    auto* layout = new QGridLayout(&strip);
    const struct
    {
        QColor background;
        QColor text;
    } bars[] = {{QColor(240, 240, 240), QColor(20, 20, 20)}, {QColor(53, 53, 53), QColor(230, 230, 230)}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Rows pick the colours and columns the size: row 1, column 0 is the dark bar at 16
            // pixels.
            const int size = column == 0 ? 16 : 32;
            layout->addWidget(tabBar(&strip, name, icon, size, bars[row].background, bars[row].text), row, column);
        }
    }
    // Showing the strip runs its layout, which gives the bars their places and sizes before the
    // picture is taken.
    strip.show();
    if (!saveScreenshot(&strip, output))
        return session.fail(QStringLiteral("cannot write \"%1\"").arg(output));
    session.out() << QFileInfo(output).absoluteFilePath() << '\n';
    return 0;
}

const CommandRegistration tabIcon({"tab-icon",
                                   "Save a picture of the Tandro tab with the plug-in's tab icon at 16 and 32 "
                                   "pixels, on a light and a dark tab bar.",
                                   &addTabIconOptions, &runTabIcon});

} // namespace
} // namespace ZEVHost
