/*
 * Shows the readiness checks in two forms: a pill that sums them up by the number left to fix, and
 * a panel that lists them row by row, some with a fix button. The panel paints its texts and
 * symbols itself, while the buttons are child widgets rebuilt whenever the list changes. Both walk
 * the rows with the same measures, and m_buttons holds one entry per item, so painting can find a
 * row's button by its index. A click hands the row's fix to the action given at construction.
 */
#include "ui/home/ReadinessViews.h"

#include "ui/design/Button.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"
#include "ui/home/HomePainting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quellora::ui {

namespace {

using Level = home::ReadinessItem::Level;

// heightForWidth, layOutButtons and paintEvent each add up these measures on their own; a change
// to the row pattern has to be made in all three.
constexpr int panelPad = 20;
constexpr int rowGap = 12;
constexpr int readinessRowHeight = 28;
constexpr int fixHeight = 28;

QColor levelColour(Level level)
{
    switch (level) {
    case Level::ok:
        return DOV::C::success;
    case Level::info:
        return DOV::C::fg3;
    case Level::warn:
        return DOV::C::amberText;
    }
    return DOV::C::fg3;
}

int headingHeight()
{
    // Rounded to the nearest whole pixel, as the buttons are placed on whole pixels and the
    // painted rows must line up with them.
    return static_cast<int>(QFontMetricsF(eyebrowFont()).height() + 0.5);
}

} // namespace

ReadinessPill::ReadinessPill(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("readinessPill"));
    setCursor(Qt::PointingHandCursor);
}

void ReadinessPill::setItems(const std::vector<home::ReadinessItem>& items, bool open)
{
    const int toFix = home::itemsToFix(items);
    // An empty tooltip means that no texts were set yet, so the first call goes through even if
    // count and state equal the starting values. Only the count matters here: other items with the
    // same count change nothing on the pill.
    if (toFix == m_toFix && open == m_open && !toolTip().isEmpty())
        return;
    m_toFix = toFix;
    m_open = open;
    setText(QString::fromStdString(home::pillText(m_toFix)));
    setToolTip(QString::fromStdString(home::pillTooltip(m_toFix)));
    setAccessibleName(QString::fromStdString(home::pillAccessibility(m_toFix)));
    updateGeometry();
    update();
}

QSize ReadinessPill::sizeHint() const
{
    // Pad, icon, gap, text and pad, as paintEvent lays them out. The 1 added below makes up for
    // the cast: a text 80.4 wide gives 128.4 and so 129.
    const double w = 13 + 15 + 7 + textWidth(text(), uiFont(13, QFont::DemiBold)) + 13;
    return {static_cast<int>(w + 1), 36};
}

void ReadinessPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    painter.fillPath(capsule(r), m_open ? DOV::C::glassHi : DOV::C::glass2);
    painter.setPen(QPen(DOV::C::glassBorder, 0.5));
    // The painter is new and has no brush, and fillPath sets none, so this draws the rim alone.
    painter.drawPath(capsule(r.adjusted(0.25, 0.25, -0.25, -0.25)));
    const bool problems = m_toFix > 0;
    const QRectF icon(13, (r.height() - 15) / 2, 15, 15);
    paintSymbol(painter,
                problems ? QStringLiteral("exclamationmark.circle.fill") : QStringLiteral("checkmark.circle.fill"),
                icon, problems ? DOV::C::amberText : DOV::C::success);
    paintLine(painter, text(), QRectF(icon.right() + 7, 0, r.width() - icon.right() - 7, r.height()),
              uiFont(13, QFont::DemiBold), DOV::C::fg1);
}

ReadinessPanel::ReadinessPanel(FixAction fix, QWidget* parent) : QWidget(parent), m_fix(std::move(fix))
{
    setObjectName(QStringLiteral("readinessPanel"));
}

void ReadinessPanel::setContent(const QString& title, const std::vector<home::ReadinessItem>& items)
{
    // An unchanged list keeps its buttons, and with them the focus or a press under way.
    if (title == m_title && items == m_items)
        return;
    m_title = title;
    m_items = items;
    // The list changes from inside a fix button's click: the old buttons go later.
    for (QWidget* button : m_buttons) {
        if (button) {
            button->hide();
            // The old button lives on until the event loop deletes it. Without its name, a search
            // by object name finds only the new one.
            button->setObjectName(QString());
            button->deleteLater();
        }
    }
    m_buttons.clear();
    for (const auto& item : m_items) {
        if (!item.fix) {
            // A row without a fix still takes an entry, which keeps m_buttons in step with
            // m_items.
            m_buttons.push_back(nullptr);
            continue;
        }
        auto* button = new DOVButton(QString::fromStdString(home::fixLabel(*item.fix)), DOVButton::Style::secondary,
                                     DOVButton::Sizing::fitLabel, this);
        button->setObjectName(QStringLiteral("readinessFix_") + QString::fromStdString(item.id));
        // A copy, because the action may lead back into setContent, which replaces m_items while
        // the click is still running.
        const home::ReadinessFix fix = *item.fix;
        connect(button, &QAbstractButton::clicked, this, [this, fix] {
            if (m_fix)
                m_fix(fix);
        });
        // A child added to a parent already on screen stays hidden until it is shown.
        button->show();
        m_buttons.push_back(button);
    }
    // A new list with as many rows keeps the panel's height, so no resize would come to place the
    // new buttons.
    layOutButtons();
    updateGeometry();
    update();
}

int ReadinessPanel::heightForWidth(int) const
{
    const int rows = static_cast<int>(m_items.size());
    // The width does not matter, as texts are cut and not wrapped. Each row brings the gap above
    // it: a heading of 14 and three rows give 20 + 14 + 3 * 40 + 20 = 174.
    return panelPad + headingHeight() + rows * (rowGap + readinessRowHeight) + panelPad;
}

QSize ReadinessPanel::sizeHint() const
{
    return {460, heightForWidth(460)};
}

void ReadinessPanel::resizeEvent(QResizeEvent*)
{
    layOutButtons();
}

void ReadinessPanel::layOutButtons()
{
    int y = panelPad + headingHeight() + rowGap;
    for (QWidget* button : m_buttons) {
        if (button) {
            const int w = button->sizeHint().width();
            button->setGeometry(width() - panelPad - w, y + (readinessRowHeight - fixHeight) / 2, w, fixHeight);
        }
        // Rows without a button move y on too, so the later buttons stay beside their own texts.
        y += readinessRowHeight + rowGap;
    }
}

void ReadinessPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintEyebrow(painter, m_title, QRectF(panelPad, panelPad, width() - 2 * panelPad, headingHeight()),
                 withOpacity(DOV::C::dawnSun, 0.85));
    double y = panelPad + headingHeight() + rowGap;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& item = m_items[i];
        const QRectF row(panelPad, y, width() - 2 * panelPad, readinessRowHeight);
        paintSymbol(painter, QString::fromStdString(item.symbol), QRectF(row.left() + 3, row.center().y() - 6, 12, 12),
                    levelColour(item.level));
        double right = row.right();
        // The text stops 8 short of the button. In a panel 460 wide, a button of 60 stands at x =
        // 380, so the text runs from 48 to 372.
        if (m_buttons[i])
            right = m_buttons[i]->x() - 8;
        paintLine(painter, QString::fromStdString(item.text),
                  QRectF(row.left() + 18 + 10, row.top(), right - row.left() - 28, row.height()), uiFont(13),
                  item.level == Level::warn ? DOV::C::fg1 : DOV::C::fg2);
        y += readinessRowHeight + rowGap;
    }
}

} // namespace quellora::ui
