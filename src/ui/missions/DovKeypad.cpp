/*
 * Lays out rows of digit buttons above a fixed bottom row and reports each click through one of
 * three callbacks. The constructor builds the keys through addKey(), which ties a label, its
 * painting and an action together, and stores them by row in m_rows. That table then drives
 * lookup, the size hint and placement, so a key has to be in it to be found or positioned.
 */
#include "ui/missions/DovKeypad.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/missions/MissionButton.h"

#include <QPainter>

#include <algorithm>

namespace quellora::ui {

namespace {

// Paints the fill, then the outline, then the label. The opacity is set first and applies to all
// three, so the whole key dims when held.
void paintKey(QPainter& painter, const QRectF& rect, bool down, const QString& label, bool secondary)
{
    // A plain button dims while held, as the platform's plain style does.
    painter.setOpacity(down ? 0.7 : 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(secondary ? DOV::C::glass2 : DOV::C::glass3);
    painter.drawPath(continuousRoundedRect(rect, 16));
    painter.setPen(QPen(whiteAt(0.08), 1));
    painter.setBrush(Qt::NoBrush);
    // The 1-point outline is inset by half its width and its radius falls from 16 to 15.5 with it,
    // so it follows the fill's edge from inside.
    painter.drawPath(continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 15.5));
    painter.setPen(Qt::white);
    painter.setFont(roundedFont(26, QFont::DemiBold));
    painter.drawText(rect, Qt::AlignCenter, label);
}

} // namespace

DovKeypad::DovKeypad(std::function<void(int)> onDigit, std::function<void()> onDelete, std::function<void()> onClear,
                     std::vector<std::vector<int>> rows, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    for (const auto& row : rows) {
        std::vector<MissionButton*> keys;
        for (const int digit : row)
            keys.push_back(addKey(QString::number(digit), false, [onDigit, digit] {
                // Each callback may be left empty, and calling an empty std::function throws, so
                // it is tested at the moment of the click.
                if (onDigit)
                    onDigit(digit);
            }));
        m_rows.push_back(std::move(keys));
    }
    // Goes in after the digit rows, which makes it the lowest row on screen.
    m_rows.push_back({
        addKey(QStringLiteral("C"), true,
               [onClear] {
                   if (onClear)
                       onClear();
               }),
        addKey(QStringLiteral("0"), false,
               [onDigit] {
                   if (onDigit)
                       onDigit(0);
               }),
        addKey(QStringLiteral("\u232B"), true,
               [onDelete] {
                   if (onDelete)
                       onDelete();
               }),
    });
    // Gives the keys their positions before the first resize event arrives.
    placeKeys();
}

// The new key is a child of the keypad, which deletes it; m_rows holds plain pointers. The caller
// must add the returned key to a row, or it is never placed.
MissionButton* DovKeypad::addKey(const QString& label, bool secondary, std::function<void()> action)
{
    auto* key = new MissionButton(
        QSize(keyWidth, keyHeight),
        [label, secondary](QPainter& painter, const QRectF& rect, bool down) {
            paintKey(painter, rect, down, label, secondary);
        },
        this);
    // key() searches by this text. The visible label is drawn by the paint callback from its own
    // copy.
    key->setText(label);
    // The erase glyph gets a spoken name, while the other keys are announced by their label.
    key->setAccessibleName(label == QStringLiteral("\u232B") ? QStringLiteral("Delete") : label);
    // Keyboard entry belongs to the mission, never to a key.
    key->setFocusPolicy(Qt::NoFocus);
    connect(key, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    return key;
}

// Returns the first match from the top row down, or null when no key has the label.
MissionButton* DovKeypad::key(const QString& label) const
{
    for (const auto& row : m_rows)
        for (MissionButton* key : row)
            if (key->text() == label)
                return key;
    return nullptr;
}

// The widest row sets the width. Three columns and four rows need 3 * 74 + 2 * 10 = 242 by 4 * 60
// + 3 * 10 = 270 points.
QSize DovKeypad::sizeHint() const
{
    std::size_t widest = 0;
    for (const auto& row : m_rows)
        widest = std::max(widest, row.size());
    const int columns = static_cast<int>(widest);
    const int lines = static_cast<int>(m_rows.size());
    return {columns * keyWidth + std::max(0, columns - 1) * spacing,
            lines * keyHeight + std::max(0, lines - 1) * spacing};
}

void DovKeypad::resizeEvent(QResizeEvent*)
{
    placeKeys();
}

void DovKeypad::placeKeys()
{
    const QSize hint = sizeHint();
    // In a widget that is too short the rows start at the top, so the overflow is at the bottom.
    const int top = std::max(0, (height() - hint.height()) / 2);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const auto& row = m_rows[r];
        const int count = static_cast<int>(row.size());
        const int rowWidth = count * keyWidth + std::max(0, count - 1) * spacing;
        // Rows are centred one by one: in a 242-point width, a row of two keys is 158 wide and
        // starts at 42.
        const int left = (width() - rowWidth) / 2;
        for (int k = 0; k < count; ++k)
            row[static_cast<std::size_t>(k)]->move(left + k * (keyWidth + spacing),
                                                   top + static_cast<int>(r) * (keyHeight + spacing));
    }
}

} // namespace quellora::ui
