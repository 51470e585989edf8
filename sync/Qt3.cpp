#include "sync/Qt3.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace ZEVAPI {

QtRender::QtRender(QWidget* parent)
    : QMainWindow(parent, Qt::FramelessWindowHint)
{
}

QtRender::~QtRender() = default;

void QtRender::viewWindow()
{
    show();
}

void QtRender::mouseMoveEvent(QMouseEvent*)
{
}

void QtRender::mousePressEvent(QMouseEvent*)
{
}

void QtRender::mouseReleaseEvent(QMouseEvent*)
{
}

void QtRender::paintEvent(QPaintEvent*)
{
}

void QtRender::ButtonCloseSlot()
{
    close();
}

void QtRender::ButtonMinimizeSlot()
{
    showMinimized();
}

void QtRender::closeThisWindow()
{
    isClosing = true;
    close();
}

} // namespace ZEVAPI
