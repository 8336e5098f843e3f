/*
 * Builds the companion's page: a header that stays put over a scrolling column of hero, progress
 * card, statistics tiles and stage map. The constructor lays out the lasting frame; refresh()
 * empties the column and fills it again from a single reading of the garden, so the sections agree
 * with each other. The builders return widgets without a parent, which the column's layout then
 * adopts. The live companion is the exception: it is a child of the column's widget, not of the
 * hero block, and HeroFrame both keeps it in place and deletes it.
 */
#include "ui/design/SkyScrollArea.h"
#include "ui/companion/GardenView.h"

#include "core/companion/GardenTexts.h"
#include "core/design/HomeClock.h"
#include "ui/companion/CompanionForms.h"
#include "ui/companion/LiveDuzav.h"
#include "ui/companion/SunMark.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/EyebrowCard.h"
#include "ui/design/Fonts.h"
#include "ui/design/GlassCard.h"
#include "ui/design/LabelShadowEffect.h"
#include "ui/design/ProgressBar.h"
#include "ui/design/QtText.h"
#include "ui/design/SymbolView.h"
#include "ui/design/TextChip.h"
#include "ui/design/TextStyle.h"
#include "ui/shell/NavHeader.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace quellora::ui {

namespace {

// Indexed by stage, 0 to 7. stageName() clamps to that range and the stage map loops over eight
// cells, so a change in length has to reach both.
constexpr std::array<const char*, 8> stageNames = {"Seed",  "Spark",  "Halo",    "Orbit",
                                                   "Bloom", "Corona", "Ancient", "Legendary"};

// Without a parent the label belongs to nobody until it is added to a layout that is installed on
// a widget.
QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr)
{
    auto* made = new QLabel(text, parent);
    styleLabel(made, font, colour);
    return made;
}

QFont tracked(QFont font, double tracking, bool upper)
{
    // Absolute spacing is in pixels and does not grow with the font size. The font is a copy, so
    // the caller's stays as it was.
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    if (upper)
        font.setCapitalization(QFont::AllUppercase);
    // The capitals are a matter of drawing only: the label's text() keeps the case it was written
    // in.
    return font;
}

void shadowInDaylight(QLabel* text, bool daylight)
{
    if (!daylight)
        return;
    // The alpha is 22 percent rounded to a whole level: 0.22 * 255 + 0.5 is 56.6, cut to 56. The
    // label owns the effect and deletes it.
    text->setGraphicsEffect(
        new LabelShadowEffect(text, QColor(0, 0, 0, static_cast<int>(0.22 * 255 + 0.5)), 7, QPointF(0, 1)));
}

// One cell of the stage map, lit when it is the current stage.
class StageCell : public QWidget {
public:
    StageCell(int stage, int current, QWidget* parent = nullptr) : QWidget(parent), m_current(stage == current)
    {
        setObjectName(QStringLiteral("stageCell%1").arg(stage));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(5);
        // The current stage counts as reached. With current at 2, cells 0 to 2 show their names
        // and cells 3 to 7 show question marks.
        const bool reached = stage <= current;
        column->addWidget(new CompanionForm(stage, !reached, 48), 0, Qt::AlignHCenter);
        QFont font = uiFont(9.5, m_current ? QFont::Bold : QFont::Normal);
        auto* name = label(reached ? GardenView::stageName(stage) : QStringLiteral("???"), font,
                           m_current ? DOV::C::dawnSun : DOV::C::fg3);
        name->setAlignment(Qt::AlignHCenter);
        column->addWidget(name);
        // An explicit minimum takes the place of the one the name's width would impose, so a long
        // name cannot make its column of the map wider than the others.
        setMinimumWidth(10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Only the current stage has a background; the other cells leave the card behind them as
        // it is.
        if (!m_current)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen one unit wide reaches half a unit to each side of the outline; the inset keeps
        // that outer half inside the cell instead of being cut off.
        const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
        painter.fillPath(shape, withOpacity(DOV::C::orange, 0.1));
        painter.strokePath(shape, QPen(withOpacity(DOV::C::orange, 0.4), 1));
    }

private:
    bool m_current;
};

// The room the hero takes in the stack: 290 points high, while the
// companion's 380-point canvas overflows it above and below without being
// cut, so it lives on the page's column, under the texts, kept centred on
// this frame.
class HeroFrame : public QWidget {
public:
    // The canvas becomes a child of canvasHost, so this frame does not clip it. canvasHost has to
    // be an ancestor of the frame by the time place() runs.
    HeroFrame(const Clock& clock, AnimationDriver& animation, const Duzav& duzav, QWidget* canvasHost)
        : m_live(new LiveDuzav(clock, animation, duzav, canvasHost))
    {
        setFixedHeight(290);
        m_live->resize(380, 380);
        // Puts the canvas behind its siblings in the column, so where it overflows the frame it
        // passes under them.
        m_live->lower();
    }
    // The canvas is not a child of this frame and would otherwise stay on the column after a
    // rebuild. If the column has already deleted it, the pointer is null and the delete does
    // nothing.
    ~HeroFrame() override { delete m_live.data(); }

    LiveDuzav* live() const { return m_live; }

    // Follows the hero block's own moves as well.
    void follow(QWidget* block) { block->installEventFilter(this); }

    void place()
    {
        if (!m_live || !m_live->parentWidget())
            return;
        // mapTo() needs the canvas's parent to be an ancestor of this frame, which holds once
        // refresh() has added the hero to the column.
        const QPoint centre = mapTo(m_live->parentWidget(), rect().center());
        // QRect::center() rounds down, which the added 1 makes up for. In a frame 290 high the
        // centre is at 144, so the canvas's top is at 144 - 190 + 1 = -45 and its bottom at 335:
        // 45 over on each side.
        m_live->move(centre.x() - m_live->width() / 2 + 1, centre.y() - m_live->height() / 2 + 1);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // When the whole block moves, this frame keeps its position inside it and gets no move
        // event of its own, yet the canvas on the column has to go along.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            place();
        // The block still has to handle the event itself, so it is passed on.
        return false;
    }
    void moveEvent(QMoveEvent*) override { place(); }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // Guarded because the column, as the parent, may delete the canvas before this frame goes.
    QPointer<LiveDuzav> m_live;
};

} // namespace

QString GardenView::stageName(int stage)
{
    return QString::fromLatin1(stageNames[static_cast<std::size_t>(std::clamp(stage, 0, 7))]);
}

bool GardenView::isDaylight(double hour)
{
    return HomeClock::sky(hour).day > 0.5;
}

GardenView::GardenView(Router& router, const Clock& clock, GardenSource garden, Signal<>* gardenChanged,
                       QWidget* parent)
    : SkyScreen(clock, nullptr, parent), m_garden(std::move(garden))
{
    setObjectName(QStringLiteral("gardenView"));
    auto* page = new QWidget;
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Added to the outer stack, not to the scrolled column, so the header stays while the page
    // scrolls.
    stack->addWidget(new NavHeader(QStringLiteral("Your Companion"), router));

    auto* scroll = skyScrollArea();
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    // The layout centres a widget that may not grow to the full width: in a holder 1000 wide the
    // column takes 600 and leaves 200 on either side.
    column->setMaximumWidth(600);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(20);
    centring->addWidget(column);
    scroll->setWidget(holder);
    // The scroll area paints its widget by default; the sky shows through.
    holder->setAutoFillBackground(false);
    stack->addWidget(scroll, 1);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContent(page);

    // Without a signal the page keeps showing the garden as first read until refresh() is called
    // from outside.
    if (gardenChanged)
        m_changed = gardenChanged->connect([this] { refresh(); });
    refresh();
}

void GardenView::refresh()
{
    // takeAt() hands over the item, and an item does not own its widget, so both are deleted. The
    // closing stretch has no widget; deleting its null pointer does nothing. The old hero's canvas
    // goes here too, so a pointer obtained from hero() does not survive a refresh.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // At once: the page only changes on a store signal, never from inside
        // one of its own children's events.
        delete item->widget();
        delete item;
    }
    const Garden garden = m_garden ? m_garden() : Garden{};
    // Daylight is settled once per refresh; the hero keeps it until the next one, even if the hour
    // moves on.
    const bool daylight = isDaylight(HomeClock::hour(clock().now()));
    m_column->addWidget(buildHero(garden, daylight));
    m_column->addWidget(buildProgress(garden));
    m_column->addWidget(buildTiles(garden));
    m_column->addWidget(buildStageMap(garden.stage()));
    // Takes up the spare height, so the sections stay together at the top on a tall window.
    m_column->addStretch(1);
}

QWidget* GardenView::buildHero(const Garden& garden, bool daylight)
{
    const int stage = garden.stage();
    const bool wilted = garden.isWilted();
    auto* hero = new QWidget;
    hero->setObjectName(QStringLiteral("gardenHero"));
    auto* column = new QVBoxLayout(hero);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(16);

    Duzav duzav;
    duzav.stage = stage;
    duzav.wilted = wilted;
    duzav.animated = true;
    duzav.frameRate = 30;
    duzav.lively = true;
    duzav.daylight = daylight;
    // The column's widget hosts the canvas; the hero block becomes its child when refresh() adds
    // it.
    auto* stageFrame = new HeroFrame(clock(), m_animation, duzav, m_column->parentWidget());
    stageFrame->follow(hero);
    // Borrowed: the frame deletes the canvas, and each rebuild sets this pointer anew.
    m_hero = stageFrame->live();
    column->addWidget(stageFrame);

    // Stages count from 0 in the code and from 1 on the page: stage 0 reads "STAGE 1 OF 8".
    const QString eyebrow = QStringLiteral("STAGE %1 OF 8").arg(stage + 1);
    // On a dark chip: the daylight sky behind it is nearly as bright as gold,
    // and the wilted grey is one step brighter than the page's faint grey.
    auto* eyebrowLabel = new ChipLabel(eyebrow);
    styleLabel(eyebrowLabel, tracked(uiFont(10.5, QFont::Bold), 1.5, true), wilted ? DOV::C::fg2 : DOV::C::dawnSun);
    eyebrowLabel->setObjectName(QStringLiteral("gardenEyebrow"));
    column->addWidget(eyebrowLabel, 0, Qt::AlignHCenter);
    // This name comes from the garden, while the stage map takes its names from stageNames; a
    // renamed stage has to change in both.
    auto* name = label(QString::fromLatin1(garden.stageName().data(), static_cast<int>(garden.stageName().size())),
                       uiFont(36, QFont::Light), DOV::C::fg1);
    name->setObjectName(QStringLiteral("gardenStageName"));
    column->addWidget(name, 0, Qt::AlignHCenter);

    if (wilted) {
        // On a dark chip, one line (the column is always wide enough): the
        // pink is nearly as bright as the daylight sky.
        auto* note = new ChipLabel(QStringLiteral("Wake up tomorrow to bring it back."));
        styleLabel(note, uiFont(14), withOpacity(colorFromHex(0xFF9696), 0.9));
        note->setObjectName(QStringLiteral("gardenStatus"));
        column->addWidget(note, 0, Qt::AlignHCenter);
        // At stage 0, the lowest, the warning is left out.
        if (stage >= 1) {
            auto* warning = new DecayWarning;
            warning->setObjectName(QStringLiteral("gardenDecayWarning"));
            column->addWidget(warning, 0, Qt::AlignHCenter);
        }
    } else {
        auto* streak =
            label(qtText(companion::morningsInARow(garden.currentStreak)), uiFont(14, QFont::Medium), whiteAt(0.85));
        streak->setObjectName(QStringLiteral("gardenStatus"));
        column->addWidget(streak, 0, Qt::AlignHCenter);
    }
    // Has to come after the last label is added, since it only finds those already in the block.
    for (QLabel* text : hero->findChildren<QLabel*>())
        shadowInDaylight(text, daylight);
    return hero;
}

QWidget* GardenView::buildProgress(const Garden& garden)
{
    const int stage = garden.stage();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The last stage has no successor, so the other branch can rely on stage + 1 being at most 7.
    if (stage >= 7) {
        auto* done = label(QStringLiteral("Its final form."), uiFont(14), DOV::C::dawnSun);
        done->setObjectName(QStringLiteral("gardenFinalForm"));
        column->addWidget(done);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        row->addWidget(new CompanionForm(stage, false, 44));
        row->addWidget(new SymbolView(QStringLiteral("chevron.right"), 14, DOV::C::fg3));
        row->addWidget(new CompanionForm(stage + 1, true, 44));
        row->addStretch(1);
        auto* left = label(qtText(companion::sunrisesLeft(garden.sunrisesToNextStage())), uiFont(12, QFont::DemiBold),
                           DOV::C::fg2);
        left->setObjectName(QStringLiteral("gardenSunrisesLeft"));
        row->addWidget(left);
        column->addLayout(row);
        auto* bar = new ProgressBar(garden.progressToNextStage());
        bar->setFixedHeight(8);
        column->addWidget(bar);
        // Cut, not rounded, so 100 does not show early: a progress of 0.996 reads 99.
        const int percent = static_cast<int>(std::trunc(garden.progressToNextStage() * 100));
        // Only the %1 is replaced and the second percent sign stays: 42 gives "42% there".
        auto* there = label(QStringLiteral("%1% there").arg(percent), uiFont(12), DOV::C::fg3);
        there->setObjectName(QStringLiteral("gardenPercent"));
        column->addWidget(there);
    }
    return new DOVSectionCard(QStringLiteral("Progress to next stage"), content);
}

QWidget* GardenView::buildTiles(const Garden& garden)
{
    struct Tile {
        StatMark mark;
        std::int64_t value;
        QString caption;
    };
    const std::array<Tile, 3> tiles = {{{StatMark::sun, garden.currentStreak, QStringLiteral("Current streak")},
                                        {StatMark::trophy, garden.longestStreak, QStringLiteral("Best streak")},
                                        {StatMark::star, garden.totalWakeUps, QStringLiteral("Wake-ups")}}};
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const Tile& tile : tiles) {
        auto* inside = new QWidget;
        auto* column = new QVBoxLayout(inside);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(8);
        column->addWidget(statMarkView(tile.mark, 24), 0, Qt::AlignLeft);
        auto* value = label(QString::number(tile.value), uiFont(28, QFont::DemiBold), DOV::C::fg1);
        column->addWidget(value);
        column->addWidget(label(tile.caption, tracked(uiFont(10, QFont::Bold), 0.8, true), DOV::C::fg3));
        auto* glass = new DOVGlass(20, GlassWeight::regular, inside);
        glass->setObjectName(QStringLiteral("gardenTile"));
        // Equal stretch shares out the width: a column of 600 has 552 inside its margins, less two
        // gaps of 12, which leaves 176 for each tile.
        layout->addWidget(glass, 1);
    }
    return row;
}

QWidget* GardenView::buildStageMap(int stage)
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(14);
    for (int i = 0; i < 8; ++i) {
        // Two rows of four, filled row by row: stage 5 lands in row 1, column 1.
        layout->addWidget(new StageCell(i, stage), i / 4, i % 4);
        layout->setColumnStretch(i % 4, 1);
    }
    return new DOVSectionCard(QStringLiteral("Stage map"), grid);
}

} // namespace quellora::ui
