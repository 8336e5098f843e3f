/*
 * Draws the prayer phase on one display and keeps it in step with the session. The session's
 * change signal runs refresh(), which asks PrayerTiming what belongs on screen at the clock's
 * present time and hands the answer to the light, the words and the Amen button. The view paints
 * the tint, title and countdown itself, and on the interactive display a one-second timer repaints
 * them between signals. A click and Return both lead to amen(), which reports to the session only
 * once the prayer is done. Elsewhere only the light is created, so m_words and m_amen stay null.
 */
#include "ui/ringing/PrayerView.h"

#include "core/engine/RingingActions.h"
#include "core/ringing/PrayerTiming.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/ringing/MonospacedDigits.h"
#include "ui/ringing/PrayerLight.h"
#include "ui/ringing/PrayerWords.h"
#include "ui/ringing/WarmCapsuleButton.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

namespace quellora::ui {

namespace {

constexpr QColor tint = colorFromHex(0x07050E);
constexpr qreal tintOpacity = 0.72;
// The interactive column stacks title, gap, light, gap and box: 34 + 320 + 38 + 56 = 448 plus the
// title's line height.
constexpr qreal lightSide = 320;
constexpr qreal belowTitle = 34;
constexpr qreal aboveBox = 38;
constexpr qreal boxHeight = 56;
constexpr int amenFadeMillis = 300;

QFont titleFont()
{
    QFont font = uiFont(12, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.4);
    return font;
}

QFont countdownFont()
{
    return roundedFont(30, QFont::Thin);
}

qreal titleHeight()
{
    return QFontMetricsF(titleFont()).height();
}

} // namespace

PrayerView::PrayerView(std::shared_ptr<const RingingSession> session, bool isInteractive, const Clock& clock,
                       QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_interactive(isInteractive), m_clock(clock)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(m_interactive ? Qt::StrongFocus : Qt::NoFocus);
    m_light = new PrayerLight(m_clock, this);
    if (m_interactive) {
        m_amen = new WarmCapsuleButton(QStringLiteral("Amen"), {QSizeF(54, 15), false}, this);
        m_amen->setObjectName(QStringLiteral("amen"));
        // Matches m_amenShown, which starts false, so the first fade in refresh() begins from a
        // hidden button.
        m_amen->setOpacity(0);
        connect(m_amen, &QAbstractButton::clicked, this, &PrayerView::amen);
        m_countdown.setInterval(1000);
        connect(&m_countdown, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        m_countdown.start();
    }
    // refresh() uses m_light, and m_amen on the interactive display, without a null check, so both
    // must exist by now.
    m_changed = m_session->changed.connect([this] { refresh(); });
    refresh();
}

PrayerView::~PrayerView() = default;

void PrayerView::refresh()
{
    const auto ends = m_session->prayerEnds();
    const bool done = m_session->prayerDone();
    const auto moment = PrayerTiming::at(m_session->prayerMinutes(), ends, done, m_clock.now());
    m_light->set(moment.ringTotal, ends.value_or(m_clock.now()), done);

    if (m_interactive) {
        if (moment.showsLines && !m_words) {
            // Created the first time there are lines to show, then hidden and shown again instead
            // of rebuilt, so the lines it has chosen are kept.
            m_words = new PrayerWords(m_clock, moment.linesStart, moment.linesTotal, done, this);
            placeChildren();
            // Qt shows existing children together with their parent, but a child added to a
            // visible parent stays hidden until it is shown itself.
            if (isVisible())
                m_words->show();
        } else if (m_words) {
            m_words->set(moment.linesStart, moment.linesTotal, done);
            m_words->setVisible(moment.showsLines);
        }
        // Session signals can come without a change here, so a fade is requested only when the
        // value flips.
        if (moment.showsAmen != m_amenShown) {
            m_amenShown = moment.showsAmen;
            m_amen->fadeTo(m_amenShown, amenFadeMillis);
        }
    }
    update();
}

QRectF PrayerView::contentRect() const
{
    // Centred vertically: with the light alone, a view 1080 high gives a top of (1080 - 320) / 2 =
    // 380. In a view that is too low the top turns negative and the column overhangs equally at
    // both ends.
    const qreal height = m_interactive ? titleHeight() + belowTitle + lightSide + aboveBox + boxHeight : lightSide;
    return QRectF(0, (this->height() - height) / 2, width(), height);
}

void PrayerView::placeChildren()
{
    const QRectF content = contentRect();
    const qreal lightTop = content.top() + (m_interactive ? titleHeight() + belowTitle : 0);
    const QRect square(static_cast<int>(std::lround((width() - lightSide) / 2)), static_cast<int>(std::lround(lightTop)),
                       static_cast<int>(lightSide), static_cast<int>(lightSide));
    m_light->setGeometry(square);
    if (m_words)
        m_words->setGeometry(square);
    if (m_amen) {
        const QSize size = m_amen->sizeHint();
        // The same box paintEvent() uses for the countdown, which is empty once the prayer is
        // done, so the button can take its place.
        const qreal boxTop = lightTop + lightSide + aboveBox;
        m_amen->setGeometry(QRect(QPoint(static_cast<int>(std::lround((width() - size.width()) / 2.0)),
                                         static_cast<int>(std::lround(boxTop + (boxHeight - size.height()) / 2))),
                                  size));
    }
}

void PrayerView::resizeEvent(QResizeEvent*)
{
    placeChildren();
}

void PrayerView::showEvent(QShowEvent*)
{
    if (m_interactive)
        setFocus(Qt::OtherFocusReason);
}

QString PrayerView::countdownText() const
{
    if (!m_interactive || m_session->prayerDone())
        return {};
    const auto now = m_clock.now();
    return QString::fromStdString(PrayerTiming::left(m_session->prayerEnds().value_or(now), now));
}

void PrayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(tint, tintOpacity));
    if (!m_interactive)
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF content = contentRect();
    painter.setFont(titleFont());
    painter.setPen(withOpacity(DOV::C::dawnSun, 0.75));
    painter.drawText(QRectF(0, content.top(), width(), titleHeight()), Qt::AlignCenter, QString::fromLatin1(title));

    const QString countdown = countdownText();
    if (!countdown.isEmpty()) {
        const QRectF box(0, content.bottom() - boxHeight, width(), boxHeight);
        painter.setPen(whiteAt(0.7));
        paintMonospacedDigits(painter, countdownFont(), countdown, box);
    }
}

void PrayerView::keyPressEvent(QKeyEvent* event)
{
    if (m_interactive && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Return is the Amen button's key: nothing until the button is there.
        if (m_amenShown)
            amen();
        // Accepted even when nothing happens, so that the key does not travel on to the parent
        // widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrayerView::amen()
{
    // A click arrives here without passing the m_amenShown test, so the session itself is asked.
    if (!m_session->prayerDone())
        return;
    // This copy keeps the session alive until the call returns, even if the call leads to this
    // view being destroyed.
    const auto session = m_session;
    session->actions().amen(*session);
}

} // namespace quellora::ui
