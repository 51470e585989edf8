// Saves a picture of a widget once its pending events have run.

#include "host/driver/Screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace ZEVHost {

bool saveScreenshot(QWidget* widget, const QString& path)
{
    QApplication::processEvents();
    return widget->grab().save(path, "PNG");
}

} // namespace ZEVHost
