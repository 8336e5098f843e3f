/*
 * Supplies the parts the settings cards are put together from: styled labels, dividers, columns
 * without margins, switch rows, a labelled menu and two buttons that paint themselves. The
 * functions that make a widget return it without a parent, so the caller has to put it into a
 * layout that takes it over. What the user does in a switch row or menu leaves through a callback,
 * while the menu's setters change what is shown without calling back.
 */
#include "ui/settings/SettingsControls.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/TextStyle.h"
#include "ui/design/Toggle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPainter>
#include <QSignalBlocker>

namespace quellora::ui {

QLabel* settingsLabel(const QString& text, qreal size, QFont::Weight weight, const QColor& colour)
{
    auto* label = new QLabel;
    // Otherwise QLabel guesses the format, and a text with a tag such as <b> in it would be shown
    // as rich text instead of as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    styleLabel(label, uiFont(size, weight), colour);
    return label;
}

QWidget* settingsDivider()
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("settingsDivider"));
    line->setFixedHeight(1);
    // A plain child QWidget paints no background by itself; this makes Qt fill it with the
    // palette's Window colour, which is set below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, DOV::C::glassBorder);
    line->setPalette(palette);
    return line;
}

QVBoxLayout* settingsColumn(QWidget* owner, int spacing)
{
    // Given the owner, the layout installs itself on it, so the owner must not have a layout yet.
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The callback has to hold a function, since a click calls it without a test. It is stored in a
// connection tied to the row and goes away with it.
DOVSwitchRow* settingsSwitch(const QString& label, std::function<void(bool)> changed, DOVSwitchStyle style)
{
    auto* text = settingsLabel(label, 13, QFont::Normal, DOV::C::fg1);
    text->setWordWrap(true);
    auto* row = new DOVSwitchRow(text, label, false, style);
    // Only a flip by the user writes; the screen sets the shown value itself.
    QObject::connect(row->toggle(), &QAbstractButton::clicked, row,
                     [changed = std::move(changed)](bool on) { changed(on); });
    return row;
}

void styleMenu(QComboBox* menu)
{
    menu->setFont(uiFont(12.5));
    menu->setCursor(Qt::PointingHandCursor);
    menu->setStyleSheet(
        QStringLiteral("QComboBox { color: rgba(255,255,255,0.96); background: rgba(255,255,255,0.07);"
                       " border: 1px solid rgba(255,255,255,0.12); border-radius: 6px; padding: 3px 10px; }"
                       "QComboBox::drop-down { border: none; width: 16px; }"
                       "QComboBox QAbstractItemView { color: rgba(255,255,255,0.96); background: #231d33;"
                       " selection-background-color: #FF9A4D; selection-color: #1a1326; border: 1px solid #3a3348; }"));
}

SettingsMenu::SettingsMenu(const QString& label, std::function<void(int)> chosen, QWidget* parent)
    : QWidget(parent), m_chosen(std::move(chosen))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(settingsLabel(label, 13, QFont::Normal, DOV::C::fg1));
    row->addStretch(1);
    m_menu = new QComboBox;
    m_menu->setAccessibleName(label);
    styleMenu(m_menu);
    row->addWidget(m_menu);
    // activated comes only from a choice by the user, also when the same entry is picked again.
    // Setting the index from code does not emit it.
    connect(m_menu, &QComboBox::activated, this, [this](int index) {
        if (m_chosen)
            m_chosen(index);
    });
}

void SettingsMenu::setEntries(const QStringList& titles, int current)
{
    // Clearing and filling move the current index; the blocker keeps these steps from being
    // signalled.
    const QSignalBlocker quiet(m_menu);
    QStringList shown;
    for (int i = 0; i < m_menu->count(); ++i)
        shown << m_menu->itemText(i);
    // With the same titles as before the items stay as they are and only the current entry is set.
    if (shown != titles) {
        m_menu->clear();
        m_menu->addItems(titles);
    }
    // Has to come after the filling, because an empty QComboBox selects its first entry when items
    // are added; -1 leaves none selected.
    m_menu->setCurrentIndex(current);
}

void SettingsMenu::setCurrent(int index)
{
    const QSignalBlocker quiet(m_menu);
    m_menu->setCurrentIndex(index);
}

SmallButton::SmallButton(const QString& title, QWidget* parent) : QAbstractButton(parent)
{
    setText(title);
    setFont(uiFont(11.5, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SmallButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Leaves ten pixels on each side of the text: a title 60 wide gives a button of 80 by 24. The
    // fixed size policy makes this the real size.
    return {metrics.horizontalAdvance(text()) + 20, 24};
}

void SmallButton::setProminent(const QColor& tint)
{
    m_tint = tint;
    update();
}

void SmallButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide is centred on the edge it draws. Moved in by half a pixel, the outline
    // of an 80 by 24 button covers whole pixels and is not cut off at the border.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A tint, once set, gives the filled look without an outline; without one the button is drawn
    // as outlined glass.
    if (m_tint) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? m_tint->darker(115) : *m_tint);
    } else {
        painter.setPen(QPen(DOV::C::glassBorderHi, 1));
        painter.setBrush(isDown() ? DOV::C::glass3 : DOV::C::glass2);
    }
    painter.drawRoundedRect(bounds, 6, 6);
    if (m_tint)
        painter.setPen(isEnabled() ? QColor(Qt::white) : whiteAt(0.6));
    else
        painter.setPen(isEnabled() ? DOV::C::fg1 : DOV::C::fg3);
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter, text());
}

LinkText::LinkText(const QString& title, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), m_colour(colour)
{
    setText(title);
    setFont(uiFont(11, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkText::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2, metrics.height() + 2};
}

void LinkText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    // The text has no background to darken, so a press shows as the colour fading to 70 percent.
    painter.setPen(isDown() ? withOpacity(m_colour, 0.7) : m_colour);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace quellora::ui
