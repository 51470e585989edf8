#pragma once

#include <QString>

class QWidget;

namespace ZEVHost {

// Lets pending events run (layouts, repaints), then saves a picture of the widget as a
// PNG file. False when the file cannot be written.
bool saveScreenshot(QWidget* widget, const QString& path);

} // namespace ZEVHost
