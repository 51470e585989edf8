// The start-up baseline: a Qt widgets program that creates one main window and exits,
// as zevhost does around the plug-in.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("MainWindow"));
    window.resize(800, 600);
    return 0;
}
