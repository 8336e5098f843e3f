/*
 * Leads the user through a row of pages over a painted sky and hands the resulting choices to a
 * callback. The flow object holds the step and the choices; the buttons move it, and showStep then
 * brings the sky, page, dots and buttons in line with it. Movement is drawn partly by live widgets
 * and partly by still images: the old page and the first appearance are painted from stills in
 * paintEvent, while the new page slides in as a real widget. Three animations drive this, and
 * settle() brings them to their ends at once.
 */
#include "ui/onboarding/OnboardingView.h"

#include "ui/companion/DuzavView.h"
#include "ui/companion/LiveDuzav.h"
#include "ui/design/Blur.h"
#include "ui/design/Button.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/GlassCard.h"
#include "ui/design/HomeSky.h"
#include "ui/design/NoWayOutExplainer.h"
#include "ui/design/QtText.h"
#include "ui/design/SkyChoice.h"
#include "ui/design/SkyGlass.h"
#include "ui/design/SymbolView.h"
#include "ui/design/Symbols.h"
#include "ui/design/TextStyle.h"
#include "ui/onboarding/QuickSetupPage.h"
#include "ui/onboarding/SettingRow.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

using onboarding::OnboardingFlow;

namespace {

constexpr int skyMs = 1200;
constexpr int pageMs = 350;
constexpr int appearMs = 700;
// The new page comes in from this far to the right while the still of the old one leaves as far to
// the left.
constexpr qreal pageTravel = 60;
constexpr qreal appearBlur = 8;
constexpr int contentColumnWidth = 620;
constexpr int cardWidth = 460;
// Room around the buttons for the main button's glow (its blur and its drop),
// which would be cut off at the edges of the row's own widget.
constexpr int glowRoom = 30;
// The current dot's rim over the pale daytime sky: the sky glass's dark violet.
const QColor daylightInk = colorFromHex(0x120C22);

QLabel* label(const QString& content, const QFont& font, const QColor& colour)
{
    auto* made = new QLabel(content);
    // Plain text is set outright, as a label otherwise guesses and may read its content as rich
    // text.
    made->setTextFormat(Qt::PlainText);
    styleLabel(made, font, colour);
    return made;
}

// The shadow is one effect for the widget and its children together. A widget holds a single
// graphics effect and setting another deletes the first, so this must not go on a widget that is
// also faded.
void addShadow(QWidget* widget)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 64));
    widget->setGraphicsEffect(shadow);
}

QWidget* companion(const Clock& clock, AnimationDriver& animation, int stage, DuzavMood mood, bool daylight)
{
    Duzav duzav;
    duzav.stage = stage;
    duzav.mood = mood;
    duzav.fills = true;
    duzav.animated = true;
    duzav.frameRate = 30;
    duzav.daylight = daylight;
    auto* live = new LiveDuzav(clock, animation, duzav);
    live->setFixedSize(170, 170);
    live->setAttribute(Qt::WA_TransparentForMouseEvents);
    return live;
}

// A mission's name and symbol on a small sky-glass capsule; not a button.
class MissionChipView final : public QWidget {
public:
    explicit MissionChipView(const onboarding::MissionChip& chip)
        : m_title(qtText(chip.title)), m_symbol(qtText(chip.symbol))
    {
        setObjectName(QStringLiteral("missionChip:") + m_title);
        const QFontMetricsF metrics(uiFont(12.5, QFont::DemiBold));
        // The 24 is a margin of 12 at each side, around a symbol of 14 and a gap of 6. A title
        // 60.3 wide gives 104.3, rounded up to 105, and the text rect in paintEvent is then 105 -
        // 44 = 61, enough for it.
        setFixedSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(m_title) + 14 + 6 + 24)), 32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSkyGlassPlate(painter, rect(), 16, 0.72);
        // Nine above and nine below the 14-high symbol make up the chip's height of 32.
        paintSymbol(painter, m_symbol, QRectF(12, 9, 14, 14), Qt::white);
        painter.setFont(uiFont(12.5, QFont::DemiBold));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(32, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    }

private:
    QString m_title;
    QString m_symbol;
};

// A still of `widget` and its children on a clear background.
QImage stillOf(QWidget* widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    QImage image(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// One dot per page: the current one in the dawn-sun colour, the others white
// at 35 %, on every page. Over the pale daytime sky, where the gold alone
// would vanish, the current one has a dark rim.
class PageDots final : public QWidget {
public:
    // Five dots of 8 and four gaps of 7 make 68. The painting steps by 15, so the fifth dot runs
    // from 60 to 68; another number of steps needs another width here.
    PageDots() { setFixedSize(5 * 8 + 4 * 7, 8); }
    void setCurrent(int current, bool daylight)
    {
        m_current = current;
        m_daylight = daylight;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int step = 0; step <= OnboardingFlow::lastStep; ++step) {
            const QRectF dot(step * 15, 0, 8, 8);
            if (step != m_current) {
                painter.setBrush(whiteAt(0.35));
                painter.drawEllipse(dot);
                continue;
            }
            painter.setBrush(DOV::C::dawnSun);
            if (m_daylight) {
                painter.setPen(QPen(withOpacity(daylightInk, 0.7), 1.5));
                // Half the pen's 1.5 is taken off at each edge, so the rim stays inside the 8 by 8
                // dot instead of being cut at the widget's border.
                painter.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
                // The pen goes back to none, or the dots after this one would get a rim too.
                painter.setPen(Qt::NoPen);
            } else {
                painter.drawEllipse(dot);
            }
        }
    }

private:
    int m_current = 0;
    bool m_daylight = false;
};

// Sets up the animations, builds the column once, and shows the first step. The flow reads hasLid
// from the member because the parameter has already been moved from, so m_services must be
// declared ahead of m_flow. Pages come and go in m_pageSlot; the controls below stay for the life
// of the view and are only shown or hidden.
OnboardingView::OnboardingView(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_flow(m_services.hasLid)
    , m_skyAnimation(new QVariantAnimation(this))
    , m_pageAnimation(new QVariantAnimation(this))
    , m_appearAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("onboarding"));
    // Qt then does not clear the widget before painting, so paintEvent has to cover all of it; the
    // sky image does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSkyCards(this, true);
    const auto levels = OnboardingFlow::skyLevels(0);
    // All three start at the first step's levels, so the showStep call below finds its target
    // already met and starts no sky animation.
    m_sky = m_skyFrom = m_skyTo = HomeClock::Sky{levels.glow, levels.day};
    m_skyAnimation->setDuration(skyMs);
    m_skyAnimation->setStartValue(0.0);
    m_skyAnimation->setEndValue(1.0);
    m_skyAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_skyAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        // Glow and day move together in a straight line between the two skies: a glow going from
        // 0.2 to 0.8 is 0.5 when t is 0.5.
        m_sky = {m_skyFrom.glow + (m_skyTo.glow - m_skyFrom.glow) * t,
                 m_skyFrom.day + (m_skyTo.day - m_skyFrom.day) * t};
        update();
    });

    m_pageAnimation->setDuration(pageMs);
    m_pageAnimation->setStartValue(0.0);
    m_pageAnimation->setEndValue(1.0);
    m_pageAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_pageAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { stepPageTransition(value.toDouble()); });
    // The end is applied once more here, so the cleanup at progress 1 runs whatever the last value
    // sent was.
    connect(m_pageAnimation, &QVariantAnimation::finished, this, [this] { stepPageTransition(1.0); });
    m_appearAnimation->setDuration(appearMs);
    m_appearAnimation->setStartValue(0.0);
    m_appearAnimation->setEndValue(1.0);
    // Close to a spring of 0.7 s at 0.82 damping: quick, then a soft landing.
    m_appearAnimation->setEasingCurve(QEasingCurve::OutBack);
    connect(m_appearAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_appearProgress = value.toDouble();
        update();
    });
    // The real column takes over from its stills: dropping the effect that hid it and the images
    // happens in one go, before the next paint.
    connect(m_appearAnimation, &QVariantAnimation::finished, this, [this] {
        m_appearProgress = 1.0;
        m_appearStill = {};
        m_appearBlurred = {};
        if (QWidget* column = findChild<QWidget*>(QStringLiteral("onboardingColumn")))
            column->setGraphicsEffect(nullptr);
        update();
    });

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("onboardingColumn"));
    column->setMaximumWidth(contentColumnWidth);
    auto* stack = new QVBoxLayout(column);
    // The bottom margin gives up glowRoom because the controls add it back inside themselves: 10
    // here and 30 there still make 40.
    stack->setContentsMargins(40, 40, 40, 40 - glowRoom);
    stack->setSpacing(26);
    // This stretch and the equal one after the slot centre the page in the space left above the
    // controls.
    stack->addStretch(1);
    m_pageSlot = new QVBoxLayout;
    m_pageSlot->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(m_pageSlot);
    stack->addStretch(1);

    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("onboardingControls"));
    // Comes to 520. The margins of 30 at each side bring the buttons back to the 460 of the cards.
    controls->setMaximumWidth(cardWidth + 2 * glowRoom);
    auto* controlColumn = new QVBoxLayout(controls);
    controlColumn->setContentsMargins(glowRoom, 0, glowRoom, glowRoom);
    controlColumn->setSpacing(16);
    m_dots = new PageDots;
    m_dots->setObjectName(QStringLiteral("onboardingDots"));
    controlColumn->addWidget(m_dots, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    m_back = new DOVButton(QStringLiteral("Back"), DOVButton::Style::skyGlass);
    m_back->setObjectName(QStringLiteral("onboardingBack"));
    connect(m_back, &QAbstractButton::clicked, this, &OnboardingView::goBack);
    m_continue = new DOVButton(QStringLiteral("Continue"), DOVButton::Style::primary);
    m_continue->setObjectName(QStringLiteral("onboardingContinue"));
    connect(m_continue, &QAbstractButton::clicked, this, &OnboardingView::goNext);
    m_finishButton = new DOVButton(QStringLiteral("Set my first alarm"), DOVButton::Style::primary);
    m_finishButton->setObjectName(QStringLiteral("onboardingFinish"));
    // Both ways out go through finishLater; only the flag differs, true here and false for the
    // later button.
    connect(m_finishButton, &QAbstractButton::clicked, this, [this] { finishLater(true); });
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    buttons->addWidget(m_continue);
    buttons->addWidget(m_finishButton);
    controlColumn->addLayout(buttons);
    auto* later = new QPushButton(QStringLiteral("Maybe later"));
    later->setObjectName(QStringLiteral("onboardingLater"));
    later->setFlat(true);
    later->setCursor(Qt::PointingHandCursor);
    later->setFont(uiFont(12));
    // Only the last page, over the daytime sky, offers it: dark text reads there.
    later->setStyleSheet(
        QStringLiteral("QPushButton { color: rgba(18,12,34,200); border: none; background: transparent; }"));
    connect(later, &QAbstractButton::clicked, this, [this] { finishLater(false); });
    m_later = later;
    controlColumn->addWidget(later, 0, Qt::AlignHCenter);
    stack->addWidget(controls, 0, Qt::AlignHCenter);
    // With the equal maximum set above, this fixes the width, so the row does not shrink when some
    // of its buttons are hidden.
    controls->setMinimumWidth(cardWidth + 2 * glowRoom);

    outer->addWidget(column);
    // Has to come last: it fills the page slot and sets the dots and all the buttons made above.
    showStep();
}

void OnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The entrance plays once; showing the view again after it was hidden leaves the column as it
    // is.
    if (!m_appeared) {
        m_appeared = true;
        // After the first layout pass, so the still has the column's size.
        QTimer::singleShot(0, this, [this] { startAppear(); });
    }
    if (m_services.playWelcomeSound)
        m_services.playWelcomeSound();
}

// Swaps the live column for a sharp and a blurred still that paintEvent fades and scales. The
// stills must be taken before the hiding effect is set, or they would come out empty.
void OnboardingView::startAppear()
{
    QWidget* column = findChild<QWidget*>(QStringLiteral("onboardingColumn"));
    // Without a size there is nothing to take a still of; the column then stays plainly visible
    // and no animation runs.
    if (!column || column->width() <= 0)
        return;
    m_appearStill = stillOf(column);
    // The radius grows with the pixel ratio, as the still is in device pixels: 4 at ratio 1 and 8
    // at ratio 2.
    m_appearBlurred = blurred(m_appearStill, appearBlur * m_appearStill.devicePixelRatio() / 2);
    m_appearAt = column->pos();
    // Zero opacity rather than hide(): a hidden widget drops out of its layout and loses the
    // focus, while this one keeps its place and its size.
    auto* hidden = new QGraphicsOpacityEffect(column);
    hidden->setOpacity(0.0);
    column->setGraphicsEffect(hidden);
    m_appearProgress = 0.0;
    m_appearAnimation->start();
}

// Draws one moment of the page change, from 0 (just begun) to 1 (arrived). At 0 the shift is 60
// and the margin 120; at 0.5 they are 30 and 60; at 1 both are 0. paintEvent reads the stored
// progress to place the old page's still.
void OnboardingView::stepPageTransition(double progress)
{
    m_pageProgress = progress;
    const int shift = static_cast<int>(std::lround(pageTravel * (1.0 - progress)));
    // A left margin of twice the shift moves the centred page by the shift.
    m_pageSlot->setContentsMargins(2 * shift, 0, 0, 0);
    if (m_page) {
        // The page may have no effect, as the first one is shown without a fade.
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_page->graphicsEffect()))
            effect->setOpacity(progress);
        // Setting no effect deletes the fade, so the pointer above is not to be used past here.
        // The page then paints directly again.
        if (progress >= 1.0)
            m_page->setGraphicsEffect(nullptr);
    }
    // The old page's still is no longer drawn from here on, so its memory is given back.
    if (progress >= 1.0)
        m_outgoing = {};
    update();
}

// Jumps to the end of whatever is running. A stopped animation sends neither a last value nor
// finished(), so the sky's end is set by hand. The other two are moved to their full duration
// instead, which ends them in the normal way and so runs their cleanup.
void OnboardingView::settle()
{
    if (m_skyAnimation->state() == QAbstractAnimation::Running) {
        m_skyAnimation->stop();
        m_sky = m_skyTo;
    }
    for (QVariantAnimation* animation : {m_pageAnimation, m_appearAnimation})
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->totalDuration());
    update();
}

void OnboardingView::goBack()
{
    // The flow is asked again, so a call made when the button is hidden changes nothing.
    if (!m_flow.canGoBack())
        return;
    m_flow.back();
    showStep();
}

void OnboardingView::goNext()
{
    if (!m_flow.canContinue())
        return;
    m_flow.next();
    showStep();
}

void OnboardingView::finishLater(bool createAlarm)
{
    // Only the first request counts; a second click before the timer fires would otherwise finish
    // twice.
    if (m_finishing)
        return;
    m_finishing = true;
    // Finishing drops this overlay, perhaps at once: run it after the click
    // that asked for it, on copies that outlive the view.
    QTimer::singleShot(0, this, [finish = m_services.finish, this, createAlarm] {
        const OnboardingFlow flow = m_flow;
        if (finish)
            finish(flow, createAlarm);
    });
}

// Brings everything on screen in line with the flow's current step; it runs once from the
// constructor and after each move. The old page is kept as a still, then removed, and the new one
// built from scratch, so anything a page must remember has to live in the flow.
void OnboardingView::showStep()
{
    const int step = m_flow.step();
    const auto levels = OnboardingFlow::skyLevels(step);
    const HomeClock::Sky target{levels.glow, levels.day};
    if (!(target == m_skyTo)) {
        // Starting from the sky as it is drawn now, and not from the last target, keeps quick
        // steps from making it jump.
        m_skyFrom = m_sky;
        m_skyTo = target;
        m_skyAnimation->stop();
        m_skyAnimation->start();
    }

    const bool replacing = m_page != nullptr;
    if (m_page) {
        // A page that was never on screen or has no width gives no useful still, so the new page
        // then comes in without an old one leaving.
        if (isVisible() && m_page->width() > 0) {
            // A fade still under way would leave the still half transparent, so its effect goes
            // first.
            m_page->setGraphicsEffect(nullptr);
            m_outgoing = stillOf(m_page);
            // Taken in the view's coordinates, because paintEvent draws the still on the view
            // itself, and taken before the page leaves its layout.
            m_outgoingAt = m_page->mapTo(this, QPoint(0, 0));
        }
        m_pageSlot->removeWidget(m_page);
        m_page->hide();
        // Hiding works at once, so the old page is gone from the screen even though its deletion
        // waits for the event loop.
        m_page->deleteLater();
    }
    m_page = buildPage();
    m_pageSlot->addWidget(m_page);
    // Stopping midway sends no finished(), so the end of the earlier change is not applied to the
    // page just added.
    m_pageAnimation->stop();
    if (replacing) {
        m_page->setGraphicsEffect(new QGraphicsOpacityEffect(m_page));
        // Puts the new page at its starting place, clear and shifted, before it can be painted
        // once in its final one.
        stepPageTransition(0.0);
        m_pageAnimation->start();
    }

    m_dots->setCurrent(step, OnboardingFlow::daylight(step));
    m_back->setVisible(m_flow.canGoBack());
    m_continue->setVisible(m_flow.canContinue());
    m_finishButton->setVisible(m_flow.isLastStep());
    m_later->setVisible(m_flow.isLastStep());
}

// Makes a new page for the current step without a parent; adding it to m_pageSlot gives it one.
// Steps past 3 all get the setup page, which is the only one not built by textPage.
QWidget* OnboardingView::buildPage()
{
    const bool daylight = OnboardingFlow::daylight(m_flow.step());
    switch (m_flow.step()) {
    case 0:
        return textPage(companion(m_clock, m_animation, 0, DuzavMood::asleep, daylight));
    case 1:
        return textPage(missionsArt());
    case 2:
        return textPage(noWayOutArt());
    case 3:
        return textPage(growthRow());
    default:
        return new QuickSetupPage(m_flow, m_services);
    }
}

// Stacks the given art over the step's title and line, both read from the flow, and takes the art
// into its layout. The step number ends up in the object name, so step 2 gives onboardingPage2.
QWidget* OnboardingView::textPage(QWidget* art)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("onboardingPage%1").arg(m_flow.step()));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(art, 0, Qt::AlignHCenter);
    auto* texts = new QWidget;
    texts->setObjectName(QStringLiteral("onboardingTexts"));
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(8);
    auto* title = label(qtText(m_flow.title()), roundedFont(32, QFont::Black), Qt::white);
    title->setObjectName(QStringLiteral("onboardingTitle"));
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    auto* line = label(qtText(m_flow.line()), uiFont(16, QFont::Medium), whiteAt(0.85));
    line->setObjectName(QStringLiteral("onboardingLine"));
    line->setAlignment(Qt::AlignHCenter);
    line->setWordWrap(true);
    textColumn->addWidget(title);
    textColumn->addWidget(line);
    // The shadow goes on the texts' own widget because the page around them needs its one effect
    // for the fade in showStep.
    if (OnboardingFlow::textShadow(m_flow.step()))
        addShadow(texts);
    column->addWidget(texts);
    return page;
}

QWidget* OnboardingView::missionsArt()
{
    auto* art = new QWidget;
    auto* column = new QVBoxLayout(art);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(companion(m_clock, m_animation, 0, DuzavMood::waking, false), 0, Qt::AlignHCenter);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const auto& chip : onboarding::missionChips)
        chips->addWidget(new MissionChipView(chip));
    column->addLayout(chips);
    return art;
}

// The lid step and the choice card both depend on the flow: the explainer leaves the step out when
// there is no lid, and the second card is added only when the flow offers the choice.
QWidget* OnboardingView::noWayOutArt()
{
    auto* art = new QWidget;
    auto* column = new QVBoxLayout(art);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* explainer = new DOVGlass(20, GlassWeight::regular,
                                   new NoWayOutExplainer(m_flow.hasLid() ? NoWayOutExplainer::LidStep::shown
                                                                         : NoWayOutExplainer::LidStep::omitted));
    explainer->setObjectName(QStringLiteral("noWayOutCard"));
    explainer->setFixedWidth(cardWidth);
    column->addWidget(explainer, 0, Qt::AlignHCenter);
    if (m_flow.offersEscapeChoice()) {
        auto* choice = new DOVGlass(20, GlassWeight::regular, escapeChoice());
        choice->setObjectName(QStringLiteral("escapeCard"));
        choice->setFixedWidth(cardWidth);
        column->addWidget(choice, 0, Qt::AlignHCenter);
    }
    return art;
}

QWidget* OnboardingView::escapeChoice()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);
    column->addWidget(new OnboardingSettingRow(QStringLiteral("lock.laptopcomputer"), QStringLiteral("Razu-Rodaru"),
                                               QStringLiteral("Asks for your password once"), nullptr));
    // Made before the choice, whose handler captures it, though it is added to the column below
    // it. Both belong to the same content widget, so they go away together.
    auto* caption =
        label(qtText(onboarding::escapeLevelCaption(m_flow.escapeLevel)), uiFont(12.5, QFont::Medium), whiteAt(0.8));
    caption->setObjectName(QStringLiteral("escapeCaption"));
    caption->setWordWrap(true);
    SkyChoice<AntiEscapeLevel>::Options options;
    for (const AntiEscapeLevel level : allAntiEscapeLevels)
        options.emplace_back(level, qtText(onboarding::escapeLevelTitle(level)));
    auto* levels =
        new SkyChoice<AntiEscapeLevel>(options, m_flow.escapeLevel, [this, caption](const AntiEscapeLevel& level) {
            // The choice is written straight to the flow, so the selection is there again when
            // this page is rebuilt after stepping away and back.
            m_flow.escapeLevel = level;
            caption->setText(qtText(onboarding::escapeLevelCaption(level)));
        });
    levels->setObjectName(QStringLiteral("escapeChoice"));
    column->addWidget(levels);
    column->addWidget(caption);
    return content;
}

// Four figures of 118 and six gaps of 4 take 496. The column's 620 less its margins leaves 540, so
// the three chevrons share the 44 that remain; larger figures would not fit.
QWidget* OnboardingView::growthRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (int stage = 0; stage <= 3; ++stage) {
        // An arrow goes before every figure but the first, which makes three arrows for four
        // figures.
        if (stage > 0)
            layout->addWidget(new SymbolView(QStringLiteral("chevron.right"), 12, whiteAt(0.6)), 0, Qt::AlignVCenter);
        Duzav duzav;
        duzav.stage = stage;
        duzav.mood = DuzavMood::happy;
        duzav.fills = true;
        duzav.daylight = true;
        auto* figure = new DuzavView(m_clock, m_animation, duzav);
        figure->setObjectName(QStringLiteral("growthStage%1").arg(stage));
        figure->setFixedSize(118, 118);
        layout->addWidget(figure, 0, Qt::AlignVCenter);
    }
    return row;
}

// Paints from back to front: the sky, the still of the page that is leaving, then the entrance
// stills. The live page and controls are child widgets, which Qt paints after this, on top.
void OnboardingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The sky is painted anew only when the size, the pixel ratio or the sky itself has changed. A
    // page change repaints the view for each step, and once the sky has settled those repaints
    // just copy the image.
    if (m_skyStill.size() != pixels || m_skyStill.devicePixelRatio() != ratio || !(m_skyStillFor == m_sky)) {
        m_skyStill = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_skyStill.setDevicePixelRatio(ratio);
        m_skyStill.fill(DOV::C::bgWindow);
        QPainter sky(&m_skyStill);
        // The image knows its pixel ratio, so the sky is painted in the view's own coordinates and
        // comes out at full resolution.
        paintHomeSky(sky, m_sky, rect());
        m_skyStillFor = m_sky;
    }
    painter.drawImage(QPointF(0, 0), m_skyStill);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_outgoing.isNull() && m_pageProgress < 1.0) {
        // The old page mirrors the new one: at progress 0.5 it is half faded and 30 to the left of
        // where it stood.
        painter.setOpacity(1.0 - m_pageProgress);
        painter.drawImage(m_outgoingAt - QPointF(pageTravel * m_pageProgress, 0), m_outgoing);
    }
    if (!m_appearStill.isNull() && m_appearProgress < 1.0) {
        const qreal shown = std::clamp(m_appearProgress, 0.0, 1.0);
        // Grows from 0.96 to full size and is 0.98 halfway.
        const qreal scale = 0.96 + 0.04 * m_appearProgress;
        // Back from device pixels to the view's units: a still of 1240 by 800 pixels at ratio 2 is
        // 620 by 400 here.
        const QSizeF size = QSizeF(m_appearStill.size()) / m_appearStill.devicePixelRatio();
        const QPointF centre = m_appearAt + QPointF(size.width() / 2, size.height() / 2);
        // The origin moves to the column's centre and the target rect is laid around it, so the
        // scaling keeps the centre in place.
        painter.translate(centre);
        painter.scale(scale, scale);
        const QRectF target(QPointF(-size.width() / 2, -size.height() / 2), size);
        // The blur gives way to the sharp still as the column comes in.
        painter.setOpacity(shown * (1.0 - shown));
        painter.drawImage(target, m_appearBlurred);
        // At 0.25 the blurred still is drawn at about 0.19 and the sharp one at 0.06; at 0.75 they
        // are at 0.19 and 0.56. Near the end the blur is gone and the sharp still is almost solid.
        painter.setOpacity(shown * shown);
        painter.drawImage(target, m_appearStill);
    }
}

} // namespace quellora::ui
