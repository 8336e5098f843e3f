/*
 * Works out the whole card in layoutFor, from which painting, the content's geometry and the size
 * hints are all taken. No layout is stored, so a change to the text, progress or bleed must end in
 * relayout, which moves the content and asks for a repaint. Text is measured with the same fonts
 * and flags it is painted with; changing one side alone would let lines spill out of their
 * rectangles.
 */
#include "ui/missions/MissionScaffold.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/SkyGlass.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quellora::ui {

namespace {

constexpr int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

QFont titleFont()
{
    return uiFont(26, QFont::Bold);
}
QFont instructionFont()
{
    return uiFont(15, QFont::Medium);
}

// The height of 1e6 leaves only the width to force wrapping, so the result covers however many
// lines the text takes.
qreal wrappedHeight(const QFont& font, const QString& text, qreal width)
{
    if (text.isEmpty())
        return 0;
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), textFlags, text).height();
}

} // namespace

MissionScaffold::MissionScaffold(QString title, QString instruction, std::optional<Progress> progress, qreal maxWidth,
                                 QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_instruction(std::move(instruction))
    , m_progress(progress)
    , m_maxWidth(maxWidth)
    , m_content(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_content)
        m_content->setParent(this);
    setAccessibleName(m_title);
    setAccessibleDescription(m_instruction);
}

void MissionScaffold::setContentBleed(int bleed)
{
    m_bleed = std::max(0, bleed);
    relayout();
}

void MissionScaffold::setInstruction(const QString& instruction)
{
    if (instruction == m_instruction)
        return;
    m_instruction = instruction;
    setAccessibleDescription(m_instruction);
    relayout();
}

void MissionScaffold::setProgress(std::optional<Progress> progress)
{
    // Two empty values count as equal; the fields are compared only once both sides are known to
    // hold a value.
    const bool same = progress.has_value() == m_progress.has_value()
                      && (!progress || (progress->done == m_progress->done && progress->total == m_progress->total));
    if (same)
        return;
    m_progress = progress;
    relayout();
}

qreal MissionScaffold::contentHeight(qreal width) const
{
    if (!m_content)
        return 0;
    // The content widget is larger than its slot by the bleed on each side, so the bleed is added
    // to the width asked about and taken off the answer. With bleed 10 and a slot 300 wide it is
    // asked for width 320, and an answer of 220 means a slot 200 high.
    if (m_content->hasHeightForWidth())
        return m_content->heightForWidth(static_cast<int>(width) + 2 * m_bleed) - 2 * m_bleed;
    // A content without a size hint of its own goes by its minimum size.
    return m_content->sizeHint().expandedTo(m_content->minimumSize()).height() - 2 * m_bleed;
}

MissionScaffold::Layout MissionScaffold::layoutFor(QSizeF area) const
{
    Layout layout;
    // The floor of two paddings keeps the inner width from going negative. With a maximum of 460
    // and an area 400 wide, the card is 400 and the inner width 336.
    const qreal cardWidth = std::max(2 * padding, std::min(m_maxWidth, area.width()));
    const qreal inner = cardWidth - 2 * padding;

    // Rectangles are stacked downwards from the card's own corner, each starting where the last
    // one ended; the shift into the scaffold's coordinates comes at the end.
    qreal y = padding;
    layout.title = QRectF(padding, y, inner, wrappedHeight(titleFont(), m_title, inner));
    y = layout.title.bottom() + headerSpacing;
    layout.instruction = QRectF(padding, y, inner, wrappedHeight(instructionFont(), m_instruction, inner));
    y = layout.instruction.bottom();
    if (showsDots()) {
        // Five dots take 5 * 9 + 4 * 8 = 77, one gap fewer than there are dots.
        const qreal width = m_progress->total * dotSize + (m_progress->total - 1) * dotSpacing;
        layout.dots = QRectF(padding + (inner - width) / 2, y + spacing, width, dotSize);
        y = layout.dots.bottom();
    }
    const qreal height = contentHeight(inner);
    if (m_content) {
        layout.content = QRectF(padding, y + spacing, inner, height);
        y = layout.content.bottom();
    }
    const qreal cardHeight = y + padding;

    // Centred in the area; the whole card moves together.
    const QPointF origin((area.width() - cardWidth) / 2, std::max(0.0, (area.height() - cardHeight) / 2));
    // The origin's y stops at 0, so a card taller than the area keeps its title in view and runs
    // past the bottom instead.
    layout.card = QRectF(origin, QSizeF(cardWidth, cardHeight));
    layout.title.translate(origin);
    layout.instruction.translate(origin);
    layout.dots.translate(origin);
    layout.content.translate(origin);
    return layout;
}

QRectF MissionScaffold::cardRect() const
{
    return layoutFor(size()).card;
}

QPointF MissionScaffold::dotCentre(int index) const
{
    // Uses the same step as the painting loop, and the two must change together: dot 2 lies 4.5 +
    // 2 * 17 = 38.5 from the left end of the row.
    const QRectF dots = layoutFor(size()).dots;
    return {dots.left() + dotSize / 2 + index * (dotSize + dotSpacing), dots.center().y()};
}

QSize MissionScaffold::sizeHint() const
{
    // The card's height doesn't depend on the area's, so an area of height 0 still yields the full
    // natural height.
    return layoutFor(QSizeF(m_maxWidth, 0)).card.size().toSize();
}

QSize MissionScaffold::minimumSizeHint() const
{
    return QSize(static_cast<int>(2 * padding), layoutFor(QSizeF(m_maxWidth, 0)).card.size().toSize().height());
}

void MissionScaffold::resizeEvent(QResizeEvent*)
{
    relayout();
}

void MissionScaffold::relayout()
{
    if (m_content) {
        // Rounds outwards to whole pixels, so the content never gets less than its computed slot,
        // then adds the bleed.
        QRect slot = layoutFor(size()).content.toAlignedRect().adjusted(-m_bleed, -m_bleed, m_bleed, m_bleed);
        // A content wider than a narrow card overflows both sides evenly.
        const int overflow = m_content->minimumWidth() - slot.width();
        // The right side takes the odd pixel: an overflow of 7 moves the left edge by 3 and the
        // right edge by 4.
        if (overflow > 0)
            slot.adjust(-overflow / 2, 0, overflow - overflow / 2, 0);
        m_content->setGeometry(slot);
    }
    // The size hint may have changed with the text, the dots or the bleed, so a parent layout has
    // to ask again.
    updateGeometry();
    update();
}

void MissionScaffold::paintEvent(QPaintEvent*)
{
    const Layout layout = layoutFor(size());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // A card that fills its whole widget has no room for its shadow: cut off
    // square it would darken the corners, so its host paints it instead.
    if (!layout.card.adjusted(-1, -1, 1, 1).contains(QRectF(rect())))
        m_shadow.paint(painter, layout.card, cornerRadius);
    // The ultra-thin material: a faint frost lifting the card off what lies
    // behind, then the glass fill over it.
    paintPlainGlassFill(painter, layout.card, cornerRadius, GlassWeight::strong, GlassFrost::frosted);
    // A 1-wide pen straddles its path, so the path is drawn half a point in to keep the line
    // within the card; the radius shrinks by the same half.
    painter.setPen(QPen(whiteAt(0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(layout.card.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5));

    painter.setPen(Qt::white);
    painter.setFont(titleFont());
    painter.drawText(layout.title, textFlags, m_title);
    painter.setPen(DOV::C::fg2);
    painter.setFont(instructionFont());
    painter.drawText(layout.instruction, textFlags, m_instruction);

    if (showsDots()) {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < m_progress->total; ++i) {
            painter.setBrush(i < m_progress->done ? DOV::C::dawnSun : DOV::C::glass3);
            const QPointF centre(layout.dots.left() + dotSize / 2 + i * (dotSize + dotSpacing),
                                 layout.dots.center().y());
            painter.drawEllipse(centre, dotSize / 2, dotSize / 2);
        }
    }
}

} // namespace quellora::ui
