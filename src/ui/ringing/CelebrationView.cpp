/*
 * Draws the celebration at the end of a ring: greeting, date, optional forecast, companion on a
 * halo, a line about its evolution or the streak, a progress bar and the button that starts the
 * day. One method, layout(), computes the geometry from the view's size, the session and the time
 * since the reveal began. paintEvent draws from it and placeChildren moves the real child widgets
 * by it, so both must use the same numbers. The first show starts the reveal, and a timer repeats
 * both steps until it ends; later session changes go through refresh().
 */
#include "ui/ringing/CelebrationView.h"

#include "core/design/HomeClock.h"
#include "core/engine/RingingActions.h"
#include "core/ringing/CelebrationText.h"
#include "ui/design/Blur.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/ProgressBar.h"
#include "ui/ringing/MorningWeatherCard.h"
#include "ui/ringing/WarmCapsuleButton.h"
#include "ui/weather/WeatherInfoQt.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

// These sizes are design units. On a display too short for them, contentScale() shrinks them all
// together.
constexpr qreal outerInset = 40;
constexpr qreal stackSpacing = 26;
constexpr qreal headerSpacing = 8;
constexpr qreal blockSpacing = 14;
constexpr QSizeF haloFrame{280, 220};
constexpr qreal companionSide = 180;
constexpr qreal sunMarkSize = 17;
constexpr qreal sunMarkGap = 7;
constexpr QSizeF barSize{240, 8};
// About 60 frames a second, and only while the reveal runs.
constexpr int frameMillis = 16;
constexpr int lastStage = 7;

QFont greetingFont() { return uiFont(54, QFont::Bold); }
QFont dateFont() { return uiFont(16, QFont::Medium); }
QFont evolvedFont() { return uiFont(16, QFont::Bold); }
QFont streakFont() { return uiFont(15, QFont::DemiBold); }

// The length is passed along because a string_view need not end in a null character.
QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A warm sun standing in for a figure nobody supplied.
void paintSunDisc(QPainter& painter, const QRectF& rect)
{
    // The disc is sized by the shorter side, so it stays round and inside the rectangle whatever
    // its shape.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QRadialGradient fill(rect.center() - QPointF(0, radius * 0.3), radius * 1.2);
    fill.setColorAt(0, colorFromHex(0xFFE08A));
    fill.setColorAt(1, colorFromHex(0xFF8A3C));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(rect.center(), radius, radius);
    painter.restore();
}

qreal lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

} // namespace

// The places of all parts for one moment, in design units. A rectangle has to be multiplied by
// scale to get view pixels: paintEvent does it through the painter, placeChildren by hand.
// Greeting and date already include their offset during the reveal.
struct CelebrationView::Layout {
    qreal scale = 1; // what the rectangles below are drawn at
    QRectF greeting;
    QRectF date;
    QRectF card; // empty without a forecast
    QRectF halo;
    QRectF companion;
    QRectF line;
    QRectF bar;
    QRectF button;
};

CelebrationView::CelebrationView(std::shared_ptr<const RingingSession> session, const Clock& clock,
                                 CelebrationLook look, CelebrationFigures figures, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_clock(clock), m_look(look), m_figures(std::move(figures))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Stage and evolution are read once here and pick the figures, which stay the same for the
    // life of the view. A stage outside 0 to 7 is pulled to the nearer end, so 9 becomes 7.
    m_displayedStage = std::clamp(m_session->newStage(), 0, lastStage);
    m_evolved = m_session->didEvolve();

    // Both the factory and the widget it returns may be null. The pointer then stays null and
    // paintEvent draws a sun disc in that place.
    if (m_figures.companion)
        if ((m_companion = m_figures.companion(m_displayedStage, m_evolved)))
            m_companion->setParent(this);
    // The small sun belongs to the streak line only, so it is not created when the companion
    // evolved.
    if (!m_evolved && m_figures.sunMark)
        if ((m_sunMark = m_figures.sunMark(sunMarkSize)))
            m_sunMark->setParent(this);

    m_start = new WarmCapsuleButton(fromView(CelebrationText::startButton), {QSizeF(44, 15), true}, this);
    m_start->setObjectName(QStringLiteral("startMyDay"));
    m_start->setOpacity(0);
    connect(m_start, &QAbstractButton::clicked, this, [this] {
        // Held: the answer may end the ring and drop this screen.
        const auto held = m_session;
        held->actions().startDay(*held);
    });

    // The check for the end comes last, so the tick that stops the timer has still placed the
    // children and asked for a repaint.
    m_frames.setInterval(frameMillis);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        placeChildren();
        update();
        if (!revealing())
            m_frames.stop();
    });
    m_changed = m_session->changed.connect([this] { refresh(); });
    // Must follow the creation of m_start, because placing and measuring both use the button
    // without a null check.
    refresh();
}

CelebrationView::~CelebrationView() = default;

void CelebrationView::refresh()
{
    placeChildren();
    update();
}

void CelebrationView::showEvent(QShowEvent*)
{
    startReveal();
}

// Runs once: showing the view again after it was hidden does not replay the reveal.
void CelebrationView::startReveal()
{
    if (m_revealStarted)
        return;
    m_revealStarted = true;
    m_reveal.start();
    m_frames.start();
}

// Stays at 0 until the reveal starts, so a layout made before the first show uses the opening
// state and the timer is not read before it runs.
double CelebrationView::revealSeconds() const
{
    return m_revealStarted ? static_cast<double>(m_reveal.elapsed()) / 1000.0 : 0.0;
}

// Also true before the start, when the opening state is still waiting to be played.
bool CelebrationView::revealing() const
{
    return !m_revealStarted || CelebrationReveal::running(revealSeconds());
}

QString CelebrationView::dateText() const
{
    // The count is used as milliseconds, so the clock's time points must tick in that unit. The
    // date is then taken in the local time zone.
    const auto millis = m_clock.now().time_since_epoch().count();
    const QDate date = QDateTime::fromMSecsSinceEpoch(millis).date();
    // The system locale supplies the names of day and month, but their order is fixed by the
    // pattern.
    return QLocale::system().toString(date, QStringLiteral("dddd, MMMM d"));
}

QString CelebrationView::companionLine() const
{
    return QString::fromStdString(m_evolved ? CelebrationText::evolvedLine(m_session->newStage())
                                            : CelebrationText::streakLine(m_session->streak()));
}

// Built anew on each call from the session's forecast and the current hour. Measuring, layout and
// painting each ask for it, and without a forecast each leaves the card out.
std::optional<MorningWeatherCard> CelebrationView::weatherCard() const
{
    const auto& weather = m_session->weather();
    if (!weather)
        return std::nullopt;
    const int hour = static_cast<int>(HomeClock::hour(m_clock.now()));
    return MorningWeatherCard::make(*weather, hour, m_look.use24Hour, m_look.fahrenheit);
}

bool CelebrationView::showsWeatherCard() const
{
    return m_session->weather() != nullptr;
}

// Adds up the unscaled height of the whole column for a given width. The fixed parts come to 316:
// gaps of 8, 26, 14, 14 and 26, the halo's 220 and the bar's 8. The text rows, the button and,
// with a forecast, the card plus another 26 come on top. The order and gaps must match layout(),
// or the column is no longer centred.
qreal CelebrationView::designHeight(qreal areaWidth) const
{
    const auto card = weatherCard();
    const QMargins shadow = m_start->shadowMargins();
    // The button reports its size at its current scale and with its shadow. Taking off the shadow
    // and dividing by the scale gives the design height; otherwise the last scale would feed into
    // the next one.
    const qreal buttonHeight = (m_start->sizeHint().height() - shadow.top() - shadow.bottom()) / m_start->scale();
    const qreal lineRow = m_evolved ? lineHeight(evolvedFont()) : std::max(sunMarkSize, lineHeight(streakFont()));
    const qreal header = lineHeight(greetingFont()) + headerSpacing + lineHeight(dateFont());
    const qreal block = haloFrame.height() + blockSpacing + lineRow + blockSpacing + barSize.height();
    qreal total = header + stackSpacing + block + stackSpacing + buttonHeight;
    if (card)
        total += card->size(areaWidth).height() + stackSpacing;
    return total;
}

qreal CelebrationView::contentScale() const
{
    // Where the design is taller than the display, all of it shrinks by one factor.
    const qreal needed = designHeight(width() - 2 * outerInset) + 2 * outerInset;
    // Shrinks but never enlarges: a need of 750 in a height of 600 gives 0.8, and a need of 500
    // gives 1. The floor of 0.1 keeps the divisions by the scale in layout() sane, and a view
    // without height yet counts as 1.
    return needed > height() && height() > 0 ? std::max(0.1, height() / needed) : 1.0;
}

CelebrationView::Layout CelebrationView::layout() const
{
    // Laid out at the design size in a space `scale` times the view's, then drawn shrunk.
    const qreal scale = contentScale();
    // At a scale of 0.8, a view 600 high becomes a design space 750 high, and the outer inset of
    // 40 is taken off each side of that.
    const QRectF area =
        QRectF(0, 0, width() / scale, height() / scale).adjusted(outerInset, outerInset, -outerInset, -outerInset);
    const auto card = weatherCard();
    const QSizeF cardSize = card ? card->size(area.width()) : QSizeF();
    const QSizeF buttonSize = QSizeF(m_start->sizeHint()) / m_start->scale();
    const QMarginsF shadow = QMarginsF(m_start->shadowMargins()) / m_start->scale();
    const qreal lineRow = m_evolved ? lineHeight(evolvedFont()) : std::max(sunMarkSize, lineHeight(streakFont()));
    const qreal total = designHeight(area.width());

    const qreal middle = area.center().x();
    const auto centred = [middle](qreal top, QSizeF size) {
        return QRectF(middle - size.width() / 2, top, size.width(), size.height());
    };
    Layout layout;
    layout.scale = scale;
    // Half the spare height goes above the column, which centres it vertically.
    qreal y = area.top() + (area.height() - total) / 2;
    // Moves only the greeting and the date, from the full headerDrop when the content value is 0
    // to none at 1. The running y leaves it out, so the parts below stay still.
    const qreal drop = CelebrationReveal::headerDrop * (1 - CelebrationReveal::content(revealSeconds()));
    layout.greeting = QRectF(area.left(), y + drop, area.width(), lineHeight(greetingFont()));
    y += layout.greeting.height() + headerSpacing;
    layout.date = QRectF(area.left(), y + drop, area.width(), lineHeight(dateFont()));
    y += layout.date.height() + stackSpacing;
    if (card) {
        layout.card = centred(y, cardSize);
        y += cardSize.height() + stackSpacing;
    }
    layout.halo = centred(y, haloFrame);
    // A square of 180 centred in the 280 by 220 halo leaves 50 at each side and 20 above and
    // below.
    layout.companion = QRectF(layout.halo.center() - QPointF(companionSide / 2, companionSide / 2),
                              QSizeF(companionSide, companionSide));
    y += haloFrame.height() + blockSpacing;
    layout.line = QRectF(area.left(), y, area.width(), lineRow);
    y += lineRow + blockSpacing;
    layout.bar = centred(y, barSize);
    y += barSize.height() + stackSpacing;
    // The button's size includes its shadow margins, so it starts higher by the top margin and the
    // visible capsule begins exactly at y.
    layout.button = centred(y - shadow.top(), buttonSize);
    return layout;
}

// Moves the child widgets to where layout() puts them and fades the button in. It has to run after
// whatever changes the size, the session's content or the reveal time, since the children do not
// follow the painter's scale.
void CelebrationView::placeChildren()
{
    // The scale is set first because the button's sizeHint, used for its geometry below, depends
    // on it.
    m_start->setScale(contentScale());
    const Layout parts = layout();
    const auto shown = [&parts](const QRectF& rect) {
        return QRectF(rect.topLeft() * parts.scale, rect.size() * parts.scale).toRect();
    };
    if (m_companion)
        m_companion->setGeometry(shown(parts.companion));
    m_start->setGeometry(QRect(shown(parts.button).topLeft(), m_start->sizeHint()));
    m_start->setOpacity(CelebrationReveal::content(revealSeconds()));
    if (m_sunMark) {
        const QFontMetricsF metrics(streakFont());
        // The same sum as in paintEvent, and the two must stay equal. With text 100 wide the row
        // is 17 + 7 + 100 = 124; around a centre at 500 the sun starts at 438 and the text at 462.
        const qreal rowWidth = sunMarkSize + sunMarkGap + metrics.horizontalAdvance(companionLine());
        const qreal left = parts.line.center().x() - rowWidth / 2;
        m_sunMark->setGeometry(
            shown(QRectF(left, parts.line.center().y() - sunMarkSize / 2, sunMarkSize, sunMarkSize)));
    }
}

void CelebrationView::resizeEvent(QResizeEvent*)
{
    placeChildren();
}

void CelebrationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Layout parts = layout();
    // From here on all drawing is in design units, so fonts and rectangles shrink by the same
    // factor.
    painter.scale(parts.scale, parts.scale);
    const double seconds = revealSeconds();
    const double content = CelebrationReveal::content(seconds);

    painter.save();
    // The opacity covers greeting, date and forecast card; the restore below ends it before the
    // halo.
    painter.setOpacity(content);
    painter.setFont(greetingFont());
    painter.setPen(Qt::white);
    painter.drawText(parts.greeting, Qt::AlignCenter, fromView(CelebrationText::greeting));
    painter.setFont(dateFont());
    painter.setPen(DOV::C::fg2);
    painter.drawText(parts.date, Qt::AlignCenter, dateText());
    if (const auto card = weatherCard())
        card->paint(painter, parts.card);
    painter.restore();

    // The warm halo behind the companion, cut to its frame.
    painter.save();
    painter.setClipRect(parts.halo);
    // The radius of 150 reaches past the frame, so the glow is not yet gone at its edges: 110
    // above the centre its opacity is still 0.4 × (1 − 110/150), about 0.11.
    QRadialGradient halo(parts.halo.center(), 150);
    halo.setColorAt(0, withOpacity(DOV::C::orange, 0.4));
    halo.setColorAt(1, withOpacity(DOV::C::orange, 0));
    painter.fillRect(parts.halo, halo);
    painter.restore();
    // The inset of 40 turns the square of 180 into one of 100, a disc with radius 50.
    if (!m_companion)
        paintSunDisc(painter, parts.companion.adjusted(40, 40, -40, -40));

    const QString line = companionLine();
    if (m_evolved) {
        // The evolution line grows from nothing as it fades in.
        painter.save();
        painter.setOpacity(content);
        painter.translate(parts.line.center());
        // The moves before and after make the line grow around its own centre instead of the
        // view's corner. The tiny minimum avoids a scale of zero, which gives a transform that
        // cannot be inverted.
        painter.scale(std::max(content, 0.00001), std::max(content, 0.00001));
        painter.translate(-parts.line.center());
        painter.setFont(evolvedFont());
        painter.setPen(DOV::C::dawnSun);
        painter.drawText(parts.line, Qt::AlignCenter, line);
        painter.restore();
    } else {
        const QFontMetricsF metrics(streakFont());
        const qreal rowWidth = sunMarkSize + sunMarkGap + metrics.horizontalAdvance(line);
        const qreal left = parts.line.center().x() - rowWidth / 2;
        if (!m_sunMark)
            paintSunDisc(painter, QRectF(left, parts.line.center().y() - sunMarkSize / 2, sunMarkSize, sunMarkSize)
                                      .adjusted(2, 2, -2, -2));
        // White on a soft dark shadow: amber text vanishes into the sunrise's orange.
        const QRectF textBox(left + sunMarkSize + sunMarkGap, parts.line.top(), rowWidth, parts.line.height());
        const QFont font = streakFont();
        QPainterPath glyphs;
        // addText places text by its baseline. Half of ascent minus descent below the middle
        // centres it: with 14 and 4 the baseline lies 5 below, and the text spans 9 up and 9 down.
        // A path is used so that shadow and fill share one shape.
        glyphs.addText(QPointF(textBox.left(), textBox.center().y() + (metrics.ascent() - metrics.descent()) / 2), font,
                       line);
        paintShadow(painter, glyphs, QColor(0, 0, 0, 110), 6, QPointF(0, 1));
        painter.fillPath(glyphs, DOV::C::fg1);
    }
    // The fill shown depends on the reveal time as well as the session's progress, so the bar is
    // animated by the same repaints as the rest.
    paintProgressBar(painter, parts.bar, CelebrationReveal::bar(seconds, m_session->progress()));
}

} // namespace quellora::ui
