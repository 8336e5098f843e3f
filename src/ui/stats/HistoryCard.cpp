/*
 * Builds the history calendar from range chips, a bar with arrows and a period title, a painted
 * grid and a legend, and keeps them in step. Chips and arrows alter the range and anchor held by
 * the card, call `changed`, then run showState(), which brings the controls and the grid into line
 * with that state. The grid takes its own copy of the model, so its repaints ask nothing of the
 * card. Until setModel() has run, stepping does nothing and the grid paints nothing.
 */
#include "ui/stats/HistoryCard.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/SelectChip.h"
#include "ui/design/Symbols.h"
#include "ui/design/TextStyle.h"
#include "ui/stats/HistoryPainting.h"
#include "ui/design/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quellora::ui {

using stats::HistoryRange;

namespace {

// The label starts without a parent; it gets one when its layout joins the card's column.
QLabel* legendText(const QString& text)
{
    auto* label = new QLabel(text);
    styleLabel(label, uiFont(10), DOV::C::fg3);
    return label;
}

class Swatch final : public QWidget {
public:
    explicit Swatch(const QColor& colour) : m_colour(colour) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawPath(continuousRoundedRect(rect(), 3));
    }

private:
    QColor m_colour;
};

} // namespace

HistoryArrowButton::HistoryArrowButton(const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    // sizeHint() is virtual, but the class is final, so the constructor reaches this class's own
    // 28 by 24.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void HistoryArrowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the plate and the symbol fade together.
    if (!isEnabled())
        painter.setOpacity(0.25);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DOV::C::glass2);
    painter.drawPath(continuousRoundedRect(rect(), 7));
    // Converted to QRectF first: a 28 by 24 button then has its centre at (14, 12) and the
    // symbol's box starts at (8, 6), while QRect::center() would round to (13, 11).
    const QPointF centre = QRectF(rect()).center();
    paintSymbol(painter, m_symbol, QRectF(centre.x() - 6, centre.y() - 6, 12, 12), DOV::C::fg2);
}

HistoryGrid::HistoryGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("historyGrid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HistoryGrid::display(const stats::StatsModel& model, HistoryRange range, TimePoint anchor)
{
    m_model = model;
    m_range = range;
    m_anchor = anchor;
    // The number of rows can differ between months, so the height is set anew each time, rounded
    // up so that the last row is not cut. update() is still needed, since an unchanged height
    // brings no repaint.
    setFixedHeight(static_cast<int>(std::ceil(historyGridHeight(model, range, anchor))));
    update();
}

void HistoryGrid::paintEvent(QPaintEvent*)
{
    if (!m_model)
        return;
    QPainter painter(this);
    paintHistoryGrid(painter, *m_model, m_range, m_anchor, rect());
}

// m_anchor is read through m_clock, which works because the header declares m_clock first. The
// clock is held by reference and must outlive the card.
HistoryCard::HistoryCard(const Clock& clock, QWidget* parent) : QWidget(parent), m_clock(clock), m_anchor(m_clock.now())
{
    setObjectName(QStringLiteral("historyCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* chips = new QHBoxLayout;
    chips->setContentsMargins(0, 0, 0, 4);
    chips->setSpacing(8);
    for (const HistoryRange range : stats::allHistoryRanges) {
        auto* chip = new SelectChip(qtText(stats::chipTitle(range)), QString(), range == m_range,
                                    [this, range] { chooseRange(range); });
        chip->setObjectName(QStringLiteral("rangeChip:") + chip->text());
        // chip() reads the array back by the same enum value, so the ranges must have the values 0
        // to 2.
        m_chips[static_cast<std::size_t>(range)] = chip;
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    // A widget rather than a bare layout, since showState() hides the whole bar with one
    // setVisible().
    m_navBar = new QWidget;
    auto* nav = new QHBoxLayout(m_navBar);
    nav->setContentsMargins(0, 0, 0, 0);
    m_back = new HistoryArrowButton(QStringLiteral("chevron.left"));
    m_back->setObjectName(QStringLiteral("historyBack"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { step(-1); });
    m_forward = new HistoryArrowButton(QStringLiteral("chevron.right"));
    m_forward->setObjectName(QStringLiteral("historyForward"));
    connect(m_forward, &QAbstractButton::clicked, this, [this] { step(1); });
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("historyPeriod"));
    m_title->setTextFormat(Qt::PlainText);
    styleLabel(m_title, uiFont(14, QFont::DemiBold), DOV::C::fg1);
    nav->addWidget(m_back);
    nav->addStretch(1);
    nav->addWidget(m_title);
    nav->addStretch(1);
    nav->addWidget(m_forward);
    column->addWidget(m_navBar);

    m_grid = new HistoryGrid;
    column->addWidget(m_grid);

    auto* legend = new QHBoxLayout;
    legend->setContentsMargins(0, 6, 0, 0);
    legend->setSpacing(6);
    legend->addWidget(legendText(QStringLiteral("Missed")));
    legend->addWidget(new Swatch(DOV::C::glass2));
    legend->addWidget(new Swatch(DOV::C::orange));
    legend->addWidget(legendText(QStringLiteral("Woke up")));
    legend->addStretch(1);
    column->addLayout(legend);
}

void HistoryCard::setModel(const stats::StatsModel& model)
{
    m_model = model;
    showState();
}

void HistoryCard::chooseRange(HistoryRange range)
{
    m_range = range;
    m_anchor = m_clock.now();
    // The listener may answer with setModel(), as StatsView does, so range and anchor must be
    // final before this call. The showState() below serves a card that has no listener.
    if (changed)
        changed();
    showState();
}

void HistoryCard::step(int steps)
{
    if (!m_model || m_range == HistoryRange::weeks)
        return;
    // A direct call does not pass through the arrow and its disabled state, so the forward limit
    // is checked here too. Steps back are not limited here.
    if (steps > 0 && !m_model->canStepForward(m_range, m_anchor))
        return;
    m_anchor = m_model->stepped(m_range, m_anchor, steps);
    if (changed)
        changed();
    showState();
}

void HistoryCard::showState()
{
    // Chips and bar depend on the range alone and are updated even without a model; the steps
    // after the check need one.
    for (const HistoryRange range : stats::allHistoryRanges)
        chip(range)->setSelected(range == m_range);
    m_navBar->setVisible(m_range != HistoryRange::weeks);
    if (!m_model)
        return;
    // For the weeks the title keeps its former text, which is not seen because the bar is hidden.
    if (m_range == HistoryRange::month)
        m_title->setText(QString::fromStdString(m_model->monthTitle(m_anchor)));
    else if (m_range == HistoryRange::year)
        m_title->setText(QString::fromStdString(m_model->yearTitle(m_anchor)));
    m_forward->setEnabled(m_model->canStepForward(m_range, m_anchor));
    m_grid->display(*m_model, m_range, m_anchor);
    // The year view is eight points tighter between its bar and its rows.
    layout()->setSpacing(m_range == HistoryRange::year ? 8 : 10);
}

} // namespace quellora::ui
