/*
 * Shows one arithmetic prompt, the entry typed so far and a keypad, and drives the mission from
 * on-screen keys and the keyboard alike. Input goes to the model first; refresh() then passes on
 * the shake state and the progress and repaints. Painting reads the prompt and the entry straight
 * from the model, so no copy of them has to be kept in step. Since input may complete the mission
 * and destroy the view, the digit and keyboard paths check that it still exists before refreshing.
 */
#include "ui/missions/MathMissionView.h"

#include "core/missions/SplitMix64Draw.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/QtText.h"
#include "ui/missions/DovKeypad.h"
#include "ui/missions/MissionFonts.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/MissionServices.h"
#include "ui/missions/ShakeEffect.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace quellora::ui {

namespace {

constexpr int mathSpacing = 18;
constexpr int entryHeight = 42;

QFont promptFont()
{
    return roundedFont(40, QFont::Bold);
}
// Measured from the font that paints the prompt. The size hint, the entry line and the keypad's
// position all build on this height and must agree on it.
int promptHeight()
{
    return QFontMetrics(promptFont()).height();
}

} // namespace

// The prompt, the entry line and the keypad, stacked and centred.
class MathMissionView::Content : public QWidget {
public:
    Content(MathMissionView& view) : m_view(view) { setAttribute(Qt::WA_TranslucentBackground); }

    QSize sizeHint() const override
    {
        // The keypad is a child of this widget and so is made after it; a size asked for in
        // between must not follow a null pointer.
        const QSize pad = m_view.m_keypad ? m_view.m_keypad->sizeHint() : QSize();
        return {pad.width(), promptHeight() + mathSpacing + entryHeight + mathSpacing + pad.height()};
    }

    // Puts the keypad below the prompt, the gap, the 42-point entry line and a second gap, the
    // same sum sizeHint() uses. It needs the keypad to exist.
    void place()
    {
        const QSize pad = m_view.m_keypad->sizeHint();
        m_view.m_keypad->setGeometry((width() - pad.width()) / 2, promptHeight() + 2 * mathSpacing + entryHeight,
                                     pad.width(), pad.height());
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    void paintEvent(QPaintEvent*) override
    {
        // Without a current problem there is nothing to draw, and the area stays empty.
        const MathProblem* problem = m_view.m_mission->current();
        if (!problem)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The shake moves the prompt alone; the entry line and the keypad stay still.
        const QRectF promptRect(m_view.promptOffset(), 0, width(), promptHeight());
        painter.setPen(Qt::white);
        painter.setFont(promptFont());
        painter.drawText(promptRect, Qt::AlignCenter, qtText(problem->prompt));

        const bool empty = m_view.m_mission->entry().empty();
        // An empty entry is drawn in the fainter colour, so it does not look like typed digits.
        painter.setPen(empty ? DOV::C::fg4 : DOV::C::dawnSun);
        painter.setFont(monospacedFont(32, QFont::DemiBold));
        painter.drawText(QRectF(0, promptHeight() + mathSpacing, width(), entryHeight), Qt::AlignCenter,
                         qtText(m_view.m_mission->entryLine()));
    }

private:
    MathMissionView& m_view;
};

// The child pointers start as null, which is what lets Content tell whether the keypad has been
// made.
MathMissionView::MathMissionView(int difficulty, const MissionServices& services,
                                 std::function<void(MissionOutcome)> onComplete, QWidget* parent)
    : QWidget(parent), m_shake(new ShakeEffect(this)), m_content(nullptr), m_keypad(nullptr), m_scaffold(nullptr)
{
    setObjectName(QStringLiteral("mathMission"));
    SplitMix64Draw draw(missionSeed(services));
    // The problems are fixed here from the seeded draw, so their number is known when the scaffold
    // is given its total.
    m_mission = std::make_unique<MathMission>(MathMission::problemsFor(difficulty, draw), services.sounds,
                                              std::move(onComplete));

    // The card itself takes the keys; it shows no focus ring.
    setFocusPolicy(Qt::StrongFocus);
    m_content = new Content(*this);
    std::vector<std::vector<int>> rows;
    for (const auto& row : MathMission::keypadRows)
        rows.emplace_back(std::begin(row), std::end(row));
    m_keypad = new DovKeypad(
        [this](int digit) {
            // A digit can finish the mission, and the completion callback may delete the view, so
            // refresh() runs only if it is still there.
            const QPointer<MathMissionView> alive(this);
            m_mission->typeDigit(digit);
            if (alive)
                refresh();
        },
        [this] {
            m_mission->deleteLast();
            refresh();
        },
        [this] {
            m_mission->clear();
            refresh();
        },
        std::move(rows), m_content);
    // Positions the keypad now, ahead of the content's first resize event.
    m_content->place();
    m_scaffold = new MissionScaffold(qtText(MathMission::title), qtText(MathMission::instruction),
                                     MissionScaffold::Progress{0, static_cast<int>(m_mission->problems().size())}, 480,
                                     m_content, this);
    // Each step of the shake repaints the content, which asks for the new offset as it draws.
    connect(m_shake, &ShakeEffect::moved, m_content, qOverload<>(&QWidget::update));
}

MathMissionView::~MathMissionView() = default;

qreal MathMissionView::promptOffset() const
{
    return m_shake->offset();
}

void MathMissionView::refresh()
{
    // m_shakeShown remembers the last target sent, so a refresh that leaves the shake state alone
    // does not set the target again.
    if (m_mission->shake() != m_shakeShown) {
        m_shakeShown = m_mission->shake();
        m_shake->setTarget(m_shakeShown);
    }
    // The index counts from 0, so the first problem shows no progress and the second shows one
    // step.
    m_scaffold->setProgress(MissionScaffold::Progress{static_cast<int>(m_mission->index()),
                                                      static_cast<int>(m_mission->problems().size())});
    m_content->update();
}

void MathMissionView::keyPressEvent(QKeyEvent* event)
{
    // The two erasing keys are told apart by key code; other keys reach the model as `other` with
    // their text.
    MathKey key = MathKey::other;
    if (event->key() == Qt::Key_Backspace)
        key = MathKey::backspace;
    else if (event->key() == Qt::Key_Delete)
        key = MathKey::forwardDelete;
    // The string view passed below does not own its bytes, so this array has to live until the
    // call returns.
    const QByteArray text = event->text().toUtf8();
    const QPointer<MathMissionView> alive(this);
    if (!m_mission->keyPressed(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), key)) {
        // A key the model does not want goes on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    if (alive)
        refresh();
}

void MathMissionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The delayed focus is granted once, on the first real appearance; later shows leave the focus
    // where it is.
    if (m_appeared || event->spontaneous())
        return;
    m_appeared = true;
    // Passing this view as the timer's context cancels the call if the view is destroyed during
    // the delay.
    QTimer::singleShot(MathMission::focusDelay, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void MathMissionView::resizeEvent(QResizeEvent*)
{
    m_scaffold->setGeometry(rect());
}

} // namespace quellora::ui
