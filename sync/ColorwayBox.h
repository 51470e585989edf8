#pragma once

#include <QCheckBox>
#include <QString>

class QPaintEvent;

namespace ZEVAPI {

// A colorway row's check box. It draws the colorway's name as written: a "&" is a "&",
// not the mark of a shortcut, and a name too wide for the box ends in "…". Its text()
// stays the name. Apart from the label it paints exactly as a QCheckBox does.
//
// No Q_OBJECT: it adds no signals, slots or properties, and keeping QCheckBox's
// meta-object leaves it, to the host and to anything that asks for its class name, the
// QCheckBox that the window's member says it is.
class ColorwayBox : public QCheckBox
{
public:
    explicit ColorwayBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Gives a colorway box (or any check box) a colorway's name: its text, with no shortcut
// taken from a "&" in it, and as its tooltip and accessible name, whole.
void showColorwayName(QCheckBox& box, const QString& name);

} // namespace ZEVAPI
