/*
 * Lays out the statistics screen once and refills it on demand. The constructor puts a header
 * above a scrolling column of tiles, average and history, and keeps pointers to the labels whose
 * text varies. refresh() is the path data takes: it pulls an input from the source, builds a new
 * model and writes the results to the labels and the history card. It runs at the end of
 * construction, on the optional change signal, and when the history card reports another range or
 * period. It writes to the widgets unchecked, so they must exist before the first call.
 */
#include "ui/stats/StatsView.h"
#include "ui/design/ScrollTopFade.h"
#include "ui/design/SkyScrollArea.h"

#include "ui/companion/SunMark.h"
#include "ui/design/Dov.h"
#include "ui/design/EyebrowCard.h"
#include "ui/design/Fonts.h"
#include "ui/design/GlassCard.h"
#include "ui/design/QtText.h"
#include "ui/design/SymbolView.h"
#include "ui/design/TextStyle.h"
#include "ui/shell/NavHeader.h"
#include "ui/shell/RootBackground.h"
#include "ui/stats/HistoryCard.h"
#include "ui/stats/LocaleCalendarNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

constexpr int contentColumnWidth = 760;

QLabel* label(const QString& text, const QFont& font, const QColor& colour)
{
    auto* made = new QLabel(text);
    // Qt's default, AutoText, would show text that looks like markup as rich text.
    made->setTextFormat(Qt::PlainText);
    styleLabel(made, font, colour);
    return made;
}

} // namespace

// `clock` is held by reference here and in the history card, so it must outlive the screen.
StatsView::StatsView(Router& router, const Clock& clock, Source source, Signal<>* changed, Calendar calendar,
                     QWidget* parent)
    : QWidget(parent), m_source(std::move(source)), m_clock(clock), m_calendar(calendar)
{
    setObjectName(QStringLiteral("statsView"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new NavHeader(QStringLiteral("Your Stats"), router));

    auto* scroll = skyScrollArea();
    fadeUnderTopEdge(scroll, paintRootBackgroundBehind);
    auto* holder = new QWidget;
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    // With a maximum width and no alignment, the layout centres the content once the window is
    // wider. The side margins count towards the 760, which leaves 712 for the cards.
    content->setMaximumWidth(contentColumnWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    centring->addWidget(content);
    scroll->setWidget(holder);
    // Setting the widget turned its fill on, which would cut the sky's glow
    // off at the scroll area's top edge.
    holder->setAutoFillBackground(false);
    stack->addWidget(scroll, 1);

    column->addWidget(buildTiles());
    column->addWidget(new DOVSectionCard(QStringLiteral("Average wake-up time"), buildAverage()));
    m_history = new HistoryCard(m_clock);
    // refresh() ends in the card's setModel(), which does not call `changed`, so this cannot loop.
    m_history->changed = [this] { refresh(); };
    column->addWidget(new DOVSectionCard(QStringLiteral("History"), m_history));
    column->addStretch(1);

    if (changed)
        m_changed = changed->connect([this] { refresh(); });
    refresh();
}

QWidget* StatsView::buildTiles()
{
    static constexpr std::array<StatMark, 4> marks = {StatMark::sun, StatMark::trophy, StatMark::star,
                                                      StatMark::calendar};
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // One index ties together mark, value and label: index 3 has the calendar mark, and its object
    // name counts from one, statsTile4.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        auto* inside = new QWidget;
        auto* column = new QVBoxLayout(inside);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(8);
        column->addWidget(statMarkView(marks[i], 24), 0, Qt::AlignLeft);
        m_tileValues[i] = label(QString(), uiFont(28, QFont::DemiBold), DOV::C::fg1);
        column->addWidget(m_tileValues[i]);
        QFont caption = uiFont(10, QFont::Bold);
        caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        // The capitals come from the font, so the label's text() keeps the case it was given.
        caption.setCapitalization(QFont::AllUppercase);
        m_tileLabels[i] = label(QString(), caption, DOV::C::fg3);
        column->addWidget(m_tileLabels[i]);
        auto* glass = new DOVGlass(20, GlassWeight::regular, inside);
        glass->setObjectName(QStringLiteral("statsTile%1").arg(i + 1));
        layout->addWidget(glass, 1);
    }
    // These three captions are fixed. The fourth depends on the period shown in the history, so
    // refresh() writes it.
    m_tileLabels[0]->setText(QStringLiteral("Current streak"));
    m_tileLabels[1]->setText(QStringLiteral("Best streak"));
    m_tileLabels[2]->setText(QStringLiteral("Total wake-ups"));
    return row;
}

QWidget* StatsView::buildAverage()
{
    auto* card = new QWidget;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new SymbolView(QStringLiteral("clock.fill"), 18, DOV::C::orange), 0, Qt::AlignVCenter);
    // Text and style are provisional; refresh() sets both, as it does the caption's text.
    m_average = label(QString(), uiFont(15), DOV::C::fg3);
    m_average->setObjectName(QStringLiteral("averageWakeTime"));
    row->addWidget(m_average, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_caption = label(QString(), uiFont(12), DOV::C::fg3);
    m_caption->setObjectName(QStringLiteral("averageCaption"));
    row->addWidget(m_caption, 0, Qt::AlignVCenter);
    return card;
}

void StatsView::refresh()
{
    // Without a source a default input is used, with an empty wake history.
    const StatsInput input = m_source ? m_source() : StatsInput{};
    // Built anew on each refresh, so the current moment and the default locale's names are read
    // again as well.
    const stats::StatsModel model(m_calendar, input.wakeHistory, m_clock.now(), calendarNames());

    // The order must match the captions set in buildTiles(), since the index picks the tile.
    const std::array<std::int64_t, 3> figures = {input.garden.currentStreak, input.garden.longestStreak,
                                                 input.garden.totalWakeUps};
    for (std::size_t i = 0; i < figures.size(); ++i)
        m_tileValues[i]->setText(QString::number(figures[i]));
    // Range and anchor are kept by the history card, so the fourth tile counts the very period its
    // grid shows.
    m_tileValues[3]->setText(QString::number(model.rangeCount(m_history->range(), m_history->anchor())));
    m_tileLabels[3]->setText(QString::fromStdString(model.rangeLabel(m_history->range(), m_history->anchor())));

    // Each branch sets the style as well as the text. Otherwise the hint would keep the 40 point
    // font of an earlier time, or a first time the 15 point font of the hint.
    if (const auto average = model.averageWakeTime(input.use24HourClock)) {
        m_average->setText(QString::fromStdString(*average));
        styleLabel(m_average, uiFont(40, QFont::Light), DOV::C::warmText);
    } else {
        m_average->setText(QStringLiteral("Shows up after your first wake-up"));
        styleLabel(m_average, uiFont(15), DOV::C::fg3);
    }
    m_caption->setText(qtText(model.averageCaption()));
    // The card copies the model, so the local one may end with this function.
    m_history->setModel(model);
}

} // namespace quellora::ui
