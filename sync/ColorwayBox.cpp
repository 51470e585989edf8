// The colorway row's check box and the way a colorway's name is shown on it.

#include "sync/ColorwayBox.h"

#include "sync/PlainToolTip.h"

#include <QKeySequence>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace ZEVAPI {

ColorwayBox::ColorwayBox(QWidget* parent)
    : QCheckBox(parent)
{ }

void ColorwayBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws a check box's label with mnemonics: "&&" shows one "&".
    const QRect labelArea = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, labelArea.width());
    option.text.replace(QLatin1Char('&'), QLatin1String("&&"));
    painter.drawControl(QStyle::CE_CheckBox, option);
}

void showColorwayName(QCheckBox& box, const QString& name)
{
    box.setText(name);
    // setText() takes the letter after a "&" as the box's shortcut.
    box.setShortcut(QKeySequence());
    box.setToolTip(plainToolTip(name));
    box.setAccessibleName(name);
}

} // namespace ZEVAPI
