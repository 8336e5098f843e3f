/*
 * Shows an equation with its operator left out and a row of buttons offering operators, and also
 * accepts the operator as a typed character. Clicks and keys meet in pick(), which passes the
 * symbol to the model and then refreshes if the view survived. refresh() rebuilds the buttons when
 * the round's index has moved and otherwise just repaints them. The equation and the wrong-pick
 * colour are read from the model while painting, so a repaint is enough to show a change.
 */
#include "ui/missions/MissingSymbolMissionView.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/QtText.h"
#include "ui/missions/MissionButton.h"
#include "ui/missions/MissionColours.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/MissionServices.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace quellora::ui {

namespace {

constexpr int optionRowSpacing = 22;
constexpr int itemSpacing = 12;
constexpr int slotSide = 54;
constexpr QSize optionSize(72, 64);

// Used both to measure and to draw the equation, so the computed widths match the painted text.
QFont equationFont()
{
    return roundedFont(38, QFont::Bold);
}

// The taller of the 54-point slot and a line of text, so neither is cut off whatever the font's
// metrics.
int equationHeight()
{
    return std::max(slotSide, QFontMetrics(equationFont()).height());
}

} // namespace

// The equation row and the row of option buttons.
class MissingSymbolMissionView::Content : public QWidget {
public:
    Content(MissingSymbolMissionView& view) : m_view(view) { setAttribute(Qt::WA_TranslucentBackground); }

    QSize sizeHint() const override
    {
        // Without a current round the content asks for no space.
        if (!m_view.m_mission.current())
            return {0, 0};
        // Reserves room for four options, 4 * 72 + 3 * 12 = 324 points, whatever number the round
        // has.
        return {4 * optionSize.width() + 3 * itemSpacing, equationHeight() + optionRowSpacing + optionSize.height()};
    }

    // Centres the buttons as one row. Three of them take 240 points, so in a width of 324 they
    // start at 42, 126 and 210.
    void placeOptions()
    {
        const auto& options = m_view.m_options;
        const int count = static_cast<int>(options.size());
        const int rowWidth = count * optionSize.width() + std::max(0, count - 1) * itemSpacing;
        int x = (width() - rowWidth) / 2;
        for (MissionButton* option : options) {
            option->move(x, equationHeight() + optionRowSpacing);
            x += optionSize.width() + itemSpacing;
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { placeOptions(); }

    void paintEvent(QPaintEvent*) override
    {
        const SymbolRound* round = m_view.m_mission.current();
        if (!round)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = equationFont();
        const QFontMetricsF metrics(font);
        const QString left = QString::number(round->a);
        const QString right = QString::number(round->b) + QStringLiteral(" = ") + QString::number(round->result);
        const qreal leftWidth = metrics.horizontalAdvance(left);
        const qreal rightWidth = metrics.horizontalAdvance(right);
        // All the parts are measured before any is drawn, because the row's left edge depends on
        // its total width.
        const qreal rowWidth = leftWidth + itemSpacing + slotSide + itemSpacing + rightWidth;
        const qreal height = equationHeight();
        qreal x = (width() - rowWidth) / 2;

        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(x, 0, leftWidth, height), Qt::AlignCenter, left);
        x += leftWidth + itemSpacing;

        // The slot is centred on the height the text also uses, so both share a middle line.
        const QRectF slot(x, (height - slotSide) / 2, slotSide, slotSide);
        painter.setPen(Qt::NoPen);
        painter.setBrush(whiteAt(0.1));
        painter.drawPath(continuousRoundedRect(slot, 12));
        painter.setPen(DOV::C::symbolDawnSun);
        painter.setFont(roundedFont(34, QFont::Black));
        painter.drawText(slot, Qt::AlignCenter, QStringLiteral("?"));
        x += slotSide + itemSpacing;

        // The question mark used a heavier font and another colour, so both are set back for the
        // right-hand side.
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(x, 0, rightWidth, height), Qt::AlignCenter, right);
    }

private:
    MissingSymbolMissionView& m_view;
};

MissingSymbolMissionView::MissingSymbolMissionView(int difficulty, const MissionServices& services,
                                                   std::function<void(MissionOutcome)> onComplete, QWidget* parent)
    : QWidget(parent), m_mission(difficulty, SplitMix64{missionSeed(services)}, services.sounds, std::move(onComplete))
{
    setObjectName(QStringLiteral("missingSymbolMission"));
    setFocusPolicy(Qt::StrongFocus);
    m_content = new Content(*this);
    m_scaffold = new MissionScaffold(qtText(MissingSymbolMission::title), qtText(MissingSymbolMission::instruction),
                                     std::nullopt, 480, m_content, this);
    // The equations are drawn on the first appearance, as the rules say;
    // the card is built for them now so that its size is known at once.
    m_mission.appear();
    // Comes last because refresh() uses the content and the scaffold.
    refresh();
}

// Maps a typed character to the model's own spelling of the operator: the plain keyboard form and
// the typographic sign give the same symbol, so "*", "x" and "X" all become `times`. An empty
// result means the text is no operator.
std::string MissingSymbolMissionView::operatorForKey(const QString& text)
{
    if (text == QStringLiteral("+"))
        return std::string(SymbolRound::plus);
    // The number is the sign's length in UTF-8 bytes, 3 for this one and 2 for the multiplication
    // and division signs. It has to change along with the constant.
    if (text == QStringLiteral("-") || text == QString::fromUtf8(SymbolRound::minus.data(), 3))
        return std::string(SymbolRound::minus);
    if (text == QStringLiteral("*") || text == QStringLiteral("x") || text == QStringLiteral("X")
        || text == QString::fromUtf8(SymbolRound::times.data(), 2))
        return std::string(SymbolRound::times);
    if (text == QStringLiteral("/") || text == QStringLiteral(":")
        || text == QString::fromUtf8(SymbolRound::divide.data(), 2))
        return std::string(SymbolRound::divide);
    return {};
}

void MissingSymbolMissionView::pick(const std::string& symbol)
{
    // A pick may complete the mission, and the callback can destroy this view before the call
    // returns.
    const QPointer<MissingSymbolMissionView> alive(this);
    m_mission.pick(symbol);
    if (alive)
        refresh();
}

// Replaces the buttons with those of the current round, leaving none when there is no round.
void MissingSymbolMissionView::rebuildOptions()
{
    // A rebuild can run inside the click of one of these very buttons, so deletion waits for the
    // event loop. Deleting at once would destroy the button while its signal is still being
    // delivered.
    for (MissionButton* option : m_options)
        option->deleteLater();
    // Emptied at once, so that layout and repainting no longer reach buttons awaiting deletion.
    m_options.clear();
    const SymbolRound* round = m_mission.current();
    if (!round)
        return;
    for (const std::string& symbol : round->options) {
        auto* option = new MissionButton(
            optionSize,
            [this, symbol](QPainter& painter, const QRectF& rect, bool down) {
                // Looked up on each paint, so a button turns red or back again with a repaint and
                // no rebuild. The option is captured by value because it must outlive this loop.
                const bool wrong = m_mission.wrongPick() && *m_mission.wrongPick() == symbol;
                painter.setOpacity(down ? 0.7 : 1.0);
                painter.setPen(Qt::NoPen);
                painter.setBrush(wrong ? withOpacity(systemRed, 0.6) : whiteAt(0.1));
                painter.drawPath(continuousRoundedRect(rect, 14));
                painter.setPen(Qt::white);
                painter.setFont(roundedFont(30, QFont::Bold));
                painter.drawText(rect, Qt::AlignCenter, qtText(symbol));
            },
            m_content);
        option->setText(qtText(symbol));
        // Tab can reach a button, but a click does not take the focus from the card, which goes on
        // receiving typed operators.
        option->setFocusPolicy(Qt::TabFocus);
        connect(option, &QAbstractButton::clicked, this, [this, symbol] { pick(symbol); });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        option->show();
        m_options.push_back(option);
    }
    // Runs once the list is complete, since the first button's position depends on how many there
    // are.
    m_content->placeOptions();
}

void MissingSymbolMissionView::refresh()
{
    // A wrong pick that leaves the index alone keeps the same buttons, and with them any keyboard
    // focus they hold.
    if (m_optionsFor != m_mission.index()) {
        m_optionsFor = m_mission.index();
        rebuildOptions();
    }
    m_scaffold->setProgress(MissionScaffold::Progress{m_mission.index(), static_cast<int>(m_mission.rounds().size())});
    // The buttons are separate widgets that read the wrong pick as they paint, so each is told to
    // repaint along with the equation.
    for (MissionButton* option : m_options)
        option->update();
    m_content->update();
}

void MissingSymbolMissionView::keyPressEvent(QKeyEvent* event)
{
    const std::string symbol = operatorForKey(event->text());
    // Anything that is not an operator goes to the base class, which leaves it to the parent.
    if (symbol.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    pick(symbol);
}

void MissingSymbolMissionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes the focus so that typing works without a click, except when the window system merely
    // shows the window again.
    if (!event->spontaneous())
        setFocus(Qt::OtherFocusReason);
}

void MissingSymbolMissionView::resizeEvent(QResizeEvent*)
{
    m_scaffold->setGeometry(rect());
}

} // namespace quellora::ui
