#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The sync window's pixel grid: every position and size that its layout, its painting
// and its title bar's mouse areas use, in window pixels, named once here.
//
// The window is one column of rows, each ROW_HEIGHT high. A row is a frame, outlined at
// FRAME_LEFT and FRAME_WIDTH wide (the window's width less a margin of FRAME_LEFT on each
// side), with its inside filled; the row's check box sits in the frame, BOX_INSET.x()
// right of and BOX_INSET.y() below the frame's top-left corner. QPainter's outline of a
// rectangle covers one pixel more than its width and height, so the frames of adjacent
// rows share a line. From the top, for a window showing n colorway rows:
//
//   title bar           0 to TITLE_BAR_BOTTOM, where a black line closes it: the title,
//                       the logo and the minimise and close icons
//   COLORWAYS           the heading's frame at HEADING_FRAME_TOP, not filled
//   colorway rows       n rows right below the heading's: frames at 82 + 25i, boxes at 85 + 25i
//   EXPORT GLB and      SECTION_GAP below the colorway rows, two adjacent rows: frames at
//   RENDER TURNTABLE    97 + 25n and 122 + 25n, boxes at 100 + 25n and 125 + 25n
//   NEW VERSION         SECTION_GAP below those, one row: frame at 162 + 25n, box at 165 + 25n
//   version field       VERSION_FIELD_GAP below it, as wide as a frame and not framed: 195 + 25n
//   UPLOAD              UPLOAD_GAP below the field, centred in the window: 235 + 25n
//   bottom margin       BOTTOM_MARGIN below UPLOAD, where the window ends: 275 + 25n
//
// The window's border is outlined around all of it, in the frames' pen.

namespace ZEVAPI {
namespace SyncWindowLayout {

// The window's width; the window's own windowWidth member starts at it.
constexpr int WINDOW_WIDTH = 240;

// The title bar is filled above this window y, and the line that closes it is drawn at
// it; a press at or above it starts a drag.
constexpr int TITLE_BAR_BOTTOM = 34;
constexpr QRect TITLE_BAR(0, 0, WINDOW_WIDTH, TITLE_BAR_BOTTOM);

// The painted texts' baselines start at these points, and the images' top-left corners
// are drawn at these.
constexpr QPoint TITLE_BASELINE(50, 25);
constexpr QPoint HEADING_BASELINE(30, 75);
constexpr QPoint LOGO_POS(10, 3);
constexpr QPoint MINIMIZE_ICON_POS(190, 9);
constexpr QPoint CLOSE_ICON_POS(216, 9);

// The areas of the two title-bar icons that react to a release: 15 x 15 squares one pixel
// inside the points at which the icons are drawn.
constexpr QSize ICON_AREA_SIZE(15, 15);
constexpr QRect MINIMIZE_AREA(MINIMIZE_ICON_POS + QPoint(1, 1), ICON_AREA_SIZE);
constexpr QRect CLOSE_AREA(CLOSE_ICON_POS + QPoint(1, 1), ICON_AREA_SIZE);

// The rows' frames.
constexpr int ROW_HEIGHT = 25;
constexpr int FRAME_LEFT = 15;
constexpr int FRAME_WIDTH = WINDOW_WIDTH - 2 * FRAME_LEFT;
constexpr int HEADING_FRAME_TOP = 57;
constexpr int FIRST_COLORWAY_FRAME_TOP = HEADING_FRAME_TOP + ROW_HEIGHT;

// A row's check box within its frame.
constexpr QPoint BOX_INSET(5, 3);
constexpr QSize BOX_SIZE(200, 20);

// The space between the colorway rows and the first option rows, between those and the
// NEW VERSION row, and under the window's last widget.
constexpr int SECTION_GAP = 15;
constexpr int BOTTOM_MARGIN = 15;

// The version field under the NEW VERSION row, and UPLOAD under the field.
constexpr int VERSION_FIELD_GAP = 8;
constexpr int VERSION_FIELD_HEIGHT = 20;
constexpr int UPLOAD_GAP = 20;
constexpr QSize UPLOAD_SIZE(150, 25);

// A row's frame at a given top.
constexpr QRect rowFrame(int top)
{
    return QRect(FRAME_LEFT, top, FRAME_WIDTH, ROW_HEIGHT);
}

// The part of a frame that is filled: its inside, within the outline's lines.
constexpr QRect filledInside(const QRect& frame)
{
    return QRect(frame.left() + 1, frame.top() + 1, frame.width() - 2, frame.height() - 2);
}

// The geometry of the check box in a row's frame.
constexpr QRect boxInFrame(const QRect& frame)
{
    return QRect(frame.topLeft() + BOX_INSET, BOX_SIZE);
}

constexpr QRect HEADING_FRAME = rowFrame(HEADING_FRAME_TOP);

// The frame of colorway row i (from 0).
constexpr QRect colorwayFrame(int row)
{
    return rowFrame(FIRST_COLORWAY_FRAME_TOP + ROW_HEIGHT * row);
}

// The frames of the three option rows in a window showing the given number of colorway
// rows.
constexpr QRect exportGlbFrame(int colorwayRows)
{
    return rowFrame(FIRST_COLORWAY_FRAME_TOP + ROW_HEIGHT * colorwayRows + SECTION_GAP);
}

constexpr QRect renderTurntableFrame(int colorwayRows)
{
    return rowFrame(exportGlbFrame(colorwayRows).top() + ROW_HEIGHT);
}

constexpr QRect newVersionFrame(int colorwayRows)
{
    return rowFrame(renderTurntableFrame(colorwayRows).top() + ROW_HEIGHT + SECTION_GAP);
}

// The version field's geometry.
constexpr QRect versionFieldGeometry(int colorwayRows)
{
    const int top = newVersionFrame(colorwayRows).top() + ROW_HEIGHT + VERSION_FIELD_GAP;
    return QRect(FRAME_LEFT, top, FRAME_WIDTH, VERSION_FIELD_HEIGHT);
}

// UPLOAD's geometry, centred in a window of the given width (integer division).
constexpr QRect uploadButtonGeometry(int colorwayRows, int windowWidth)
{
    const int top = versionFieldGeometry(colorwayRows).top() + VERSION_FIELD_HEIGHT + UPLOAD_GAP;
    return QRect(QPoint((windowWidth - UPLOAD_SIZE.width()) / 2, top), UPLOAD_SIZE);
}

// The height of a window showing the given number of colorway rows.
constexpr int windowHeightFor(int colorwayRows)
{
    const QRect upload = uploadButtonGeometry(colorwayRows, WINDOW_WIDTH);
    return upload.top() + upload.height() + BOTTOM_MARGIN;
}

// The grid as the window has always drawn it; a change to a value above that moves a
// row shows here first.
static_assert(colorwayFrame(0).top() == 82 && boxInFrame(colorwayFrame(0)) == QRect(20, 85, 200, 20));
static_assert(exportGlbFrame(0).top() == 97 && renderTurntableFrame(0).top() == 122 && newVersionFrame(0).top() == 162);
static_assert(versionFieldGeometry(0) == QRect(15, 195, 210, 20));
static_assert(uploadButtonGeometry(0, WINDOW_WIDTH) == QRect(45, 235, 150, 25));
static_assert(windowHeightFor(0) == 275 && windowHeightFor(8) == 475);
static_assert(filledInside(HEADING_FRAME) == QRect(16, 58, 208, 23));

} // namespace SyncWindowLayout
} // namespace ZEVAPI
