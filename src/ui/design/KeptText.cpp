#include "ui/design/KeptText.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace quellora::ui {

namespace {

// An animation's few sizes; past this many the oldest layouts give way.
constexpr std::size_t mostKept = 8;

struct KeptLayout {
    QString text;
    QFont font;
    int dpi = 0;
    std::unique_ptr<QTextLayout> layout;
};

// Laid out as QPainter::drawText lays out one line: left aligned, with a
// line as wide as it likes, at the top.
std::unique_ptr<QTextLayout> layOut(const QString& text, const QFont& font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

const QTextLayout& keptLayout(const QString& text, const QFont& font, int dpi)
{
    thread_local std::vector<KeptLayout> kept;
    for (const KeptLayout& layout : kept)
        if (layout.dpi == dpi && layout.text == text && layout.font == font)
            return *layout.layout;
    if (kept.size() >= mostKept)
        kept.erase(kept.begin());
    kept.push_back({text, font, dpi, layOut(text, font)});
    return *kept.back().layout;
}

} // namespace

void drawKeptCentredText(QPainter& painter, const QRectF& box, const QString& text)
{
    const QPaintDevice* device = painter.device();
    const QTextLayout& layout = keptLayout(text, painter.font(), device ? device->logicalDpiY() : 0);
    if (layout.lineCount() < 1)
        return;
    const QTextLine line = layout.lineAt(0);
    // The line's own height, not rounded up: the one drawText centres.
    const qreal height = line.ascent() + line.descent();
    const QPointF at(box.x() + (box.width() - line.horizontalAdvance()) / 2, box.y() + (box.height() - height) / 2);
    line.draw(&painter, at);
}

} // namespace quellora::ui
