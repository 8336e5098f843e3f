#include "ui/shell/StatusGlyph.h"

#include "ui/companion/DuzavPainting.h"
#include "ui/design/Dov.h"

#include <QPainter>
#include <QPixmap>

namespace quellora::ui {

QIcon applicationIcon(bool wilted)
{
    Duzav companion;
    companion.stage = 4;
    companion.wilted = wilted;
    companion.fills = true;
    companion.bare = true;
    QIcon icon;
    for (const int size : {32, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DOV::C::bgWindow);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
        paintDuzav(painter, companion, QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92), 0);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace quellora::ui
