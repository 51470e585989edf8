// Tooltips that show text as written.

#include "sync/PlainToolTip.h"

#include <QTextDocument>

namespace ZEVAPI {

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace ZEVAPI
