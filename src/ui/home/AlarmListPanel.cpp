/*
 * Shows the alarms as a scrolling column of rows below a painted header, or one placeholder widget
 * when there are none. setAlarms compares the new list with the one it holds and, on a difference,
 * discards all the rows and builds new ones with fresh callbacks. The header is painted by the
 * panel itself, so the scroll area is placed beneath it by the same height that preferredHeight
 * counts.
 */
#include "ui/home/AlarmListPanel.h"

#include "core/home/HomeRules.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/home/HomePainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quellora::ui {

namespace {

constexpr int headerTop = 20;
constexpr int headerBottom = 12;
constexpr int rowGap = 10;
// Comes to 146: the paddings, symbol, two text lines and gaps that NoAlarms paints from top to
// bottom. Change the two together, or the text will sit off centre or be cut.
constexpr int emptyHeight = 34 + 26 + 6 + 22 + 6 + 18 + 34;

int headerHeight()
{
    // Adding 0.5 before the cast rounds to the nearest pixel: a font height of 13.6 gives 20 + 14
    // + 12 = 46.
    return headerTop + static_cast<int>(QFontMetricsF(eyebrowFont()).height() + 0.5) + headerBottom;
}

// The list's empty state.
class NoAlarms final : public QWidget {
public:
    explicit NoAlarms(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("noAlarms"));
        setFixedHeight(emptyHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        double y = 34;
        paintSymbol(painter, QStringLiteral("moon.zzz.fill"), QRectF(width() / 2.0 - 13, y, 26, 26), DOV::C::fg3);
        y += 26 + 6;
        paintLine(painter, QStringLiteral("No alarms yet"), QRectF(0, y, width(), 22), uiFont(16, QFont::DemiBold),
                  DOV::C::fg2, Qt::AlignCenter);
        y += 22 + 6;
        paintLine(painter, QStringLiteral("No alarm yet."), QRectF(0, y, width(), 18), uiFont(13), DOV::C::fg3,
                  Qt::AlignCenter);
    }
};

} // namespace

AlarmListPanel::AlarmListPanel(RowCallbacks callbacks, const Clock& clock, std::function<Calendar()> calendar,
                               QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_clock(clock)
    , m_calendar(std::move(calendar))
    , m_scroll(new QScrollArea(this))
    , m_list(new QWidget)
    , m_layout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("alarmPanel"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(16, 0, 16, 16);
    m_layout->setSpacing(rowGap);
    // The list is made without a parent; from here the scroll area owns it and deletes it.
    m_scroll->setWidget(m_list);
}

void AlarmListPanel::setAlarms(const std::vector<Alarm>& alarms, bool use24Hour)
{
    // m_built lets the first call through. Without it an empty first list would equal the empty
    // m_alarms, and the placeholder would never be made.
    if (m_built && alarms == m_alarms && use24Hour == m_use24Hour)
        return;
    m_built = true;
    m_alarms = alarms;
    m_use24Hour = use24Hour;
    m_counts = QString::fromStdString(home::alarmCounts(alarms));
    // A row may be rebuilt from inside its own switch's click: it goes later.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The widget lives on until the event loop deletes it, so it is hidden now to keep it
            // from showing through the new rows.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (alarms.empty()) {
        m_layout->addWidget(new NoAlarms(m_list));
    } else {
        for (const Alarm& alarm : alarms) {
            auto* row = new AlarmRow(alarm, use24Hour, m_callbacks(alarm), m_clock, m_calendar, m_list);
            row->setFixedHeight(row->sizeHint().height());
            m_layout->addWidget(row);
        }
    }
    // The stretch takes up the spare height, which keeps a short list at the top.
    m_layout->addStretch(1);
    update();
}

std::vector<AlarmRow*> AlarmListPanel::rows() const
{
    std::vector<AlarmRow*> out;
    for (int i = 0; i < m_layout->count(); ++i) {
        // The cast gives null for the placeholder and for the stretch, which has no widget, so
        // both are left out.
        if (auto* row = qobject_cast<AlarmRow*>(m_layout->itemAt(i)->widget()))
            out.push_back(row);
    }
    return out;
}

int AlarmListPanel::preferredHeight(int, int maxHeight) const
{
    int content = emptyHeight + 16;
    if (!m_alarms.empty()) {
        // A throwaway row with a blank alarm supplies the height that is counted for every alarm.
        // Three alarms with rows 60 high need 3 * 70 - 10 + 16 = 216: no gap after the last row,
        // then the bottom margin.
        const int rowHeight = AlarmRow(Alarm{}, false, {}, m_clock, {}).sizeHint().height();
        content = static_cast<int>(m_alarms.size()) * (rowHeight + rowGap) - rowGap + 16;
    }
    return std::min(headerHeight() + content, maxHeight);
}

void AlarmListPanel::resizeEvent(QResizeEvent*)
{
    m_scroll->setGeometry(0, headerHeight(), width(), height() - headerHeight());
}

void AlarmListPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintHomePanel(painter, QRectF(rect()));
    const QString title = QStringLiteral("Your alarms");
    const double h = QFontMetricsF(eyebrowFont()).height();
    // Adds 1.5 per character to the measured title, so the counts, 8 further on, start clear of
    // it.
    const double titleW = textWidth(title, eyebrowFont()) + title.size() * 1.5;
    paintEyebrow(painter, title, QRectF(20, headerTop, titleW + 2, h), DOV::C::fg3);
    paintLine(painter, m_counts, QRectF(20 + titleW + 8, headerTop, width() - 40 - titleW - 8, h), uiFont(11),
              DOV::C::fg3);
}

} // namespace quellora::ui
