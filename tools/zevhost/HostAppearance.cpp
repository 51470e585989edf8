// The host's dark look: the Fusion style, the dark palette and the contrast touches.

#include "tools/zevhost/HostAppearance.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <cmath>

namespace ZEVHost {

namespace {

// Text and the frames of controls stand out from what lies behind them at least this much
// (the contrast ratio of WCAG 2), with a little to spare for antialiased edges.
constexpr double READABLE_CONTRAST = 3.2;

double relativeLuminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The role that lies behind text of the given role, or NoRole.
QPalette::ColorRole backgroundOf(QPalette::ColorRole textRole)
{
    switch (textRole) {
    case QPalette::ButtonText:
        return QPalette::Button;
    case QPalette::WindowText:
        return QPalette::Window;
    case QPalette::Text:
        return QPalette::Base;
    case QPalette::HighlightedText:
        return QPalette::Highlight;
    default:
        return QPalette::NoRole;
    }
}

// The grey nearest to the background that stands out from it readably, darker than it
// when darkerFirst (else lighter), or on the other side when that side has no such grey.
QColor nearestReadableGrey(const QColor& background, bool darkerFirst, const QColor& fallback)
{
    for (bool darker : {darkerFirst, !darkerFirst}) {
        for (int step = 0; step <= 255; ++step) {
            const int level = darker ? 255 - step : step;
            QColor grey(level, level, level);
            const bool onThatSide = (relativeLuminance(grey) < relativeLuminance(background)) == darker;
            if (onThatSide && contrast(grey, background) >= READABLE_CONTRAST)
                return grey;
        }
    }
    return fallback;
}

// Disabled text that is readable on its background. The palette's disabled colour where
// it is; else the grey nearest to it that is, on the side of the background away from the
// enabled text, so that disabled text still looks different (on a blue button with light
// text: dark text), or on the other side when that side has no such grey.
QColor readableDisabledText(const QColor& disabled, const QColor& enabled, const QColor& background)
{
    if (contrast(disabled, background) >= READABLE_CONTRAST)
        return disabled;
    return nearestReadableGrey(background, relativeLuminance(enabled) > relativeLuminance(background), disabled);
}

// A line edit's outline that stands out from the window behind it: the highlight colour,
// lightened or darkened until it does, when the field has the focus; else the nearest
// such grey.
QColor lineEditFrame(const QStyleOption& option)
{
    const QColor window = option.palette.color(QPalette::Window);
    const bool darker = relativeLuminance(window) > 0.5;
    if (!option.state.testFlag(QStyle::State_HasFocus))
        return nearestReadableGrey(window, darker, option.palette.color(QPalette::Disabled, QPalette::WindowText));
    QColor focus = option.palette.color(QPalette::Highlight);
    for (int step = 0; step < 40 && contrast(focus, window) < READABLE_CONTRAST; ++step)
        focus = darker ? focus.darker(105) : focus.lighter(105);
    return focus;
}

// Fusion with three changes that keep controls visible whatever background a style sheet
// gives them: a check box indicator's frame in the palette's muted text colour, where
// Fusion derives it from the window colour (a dark row and a frame a shade darker would
// leave it nearly invisible); a line edit's frame in a colour that stands out from the
// window (Fusion's is a shade darker than the window, which leaves an empty field nearly
// invisible, and its focus frame is a dark blue); and disabled text in a readable shade on
// its background.
class HostStyle : public QProxyStyle
{
public:
    HostStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    { }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit) {
            // Over Fusion's own rounded outline, on the same pixels.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->translate(0.5, 0.5);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(lineEditFrame(*option));
            painter->drawRoundedRect(QRectF(option->rect.adjusted(0, 0, -1, -1)), 2, 2);
            painter->restore();
            return;
        }
        const bool keyboardFocus
            = option->state.testFlag(State_HasFocus) && option->state.testFlag(State_KeyboardFocusChange);
        if (element != PE_IndicatorCheckBox || keyboardFocus)
            return;
        // Over Fusion's own frame, on the same pixels.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(option->palette.color(QPalette::Disabled, QPalette::WindowText));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override
    {
        const QPalette::ColorRole backgroundRole = backgroundOf(textRole);
        if (enabled || backgroundRole == QPalette::NoRole)
            return QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        QPalette readable = palette;
        readable.setColor(QPalette::Disabled, textRole,
                          readableDisabledText(palette.color(QPalette::Disabled, textRole),
                                               palette.color(QPalette::Active, textRole),
                                               palette.color(QPalette::Disabled, backgroundRole)));
        QProxyStyle::drawItemText(painter, rect, flags, readable, enabled, text, textRole);
    }
};

QPalette hostPalette()
{
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor disabledText(127, 127, 127);
    const QColor highlight(42, 130, 218);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Light, window.lighter(150));
    palette.setColor(QPalette::Midlight, window.lighter(125));
    palette.setColor(QPalette::Mid, window.darker(150));
    palette.setColor(QPalette::Dark, window.darker(200));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, window.lighter(130));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return palette;
}

} // namespace

void useHostAppearance()
{
    QApplication::setStyle(new HostStyle);
    QApplication::setPalette(hostPalette());
}

} // namespace ZEVHost
