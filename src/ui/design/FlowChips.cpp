/*
 * Answers Qt's layout queries by handing the chips' sizes to the flow functions in core. Measuring
 * and placing both start from the same filtered list of shown items and their size hints, so a
 * height promised for a width is worked out from the same input as the later placement. Nothing is
 * cached here; each query measures the items again.
 */
#include "ui/design/FlowChips.h"

#include "core/design/FlowLayout.h"

#include <QWidget>

#include <cmath>

namespace quellora::ui {

namespace {
// Hidden chips take no part in the flow: neither room nor the gap after them.
std::vector<QLayoutItem*> shownItems(const std::vector<QLayoutItem*>& items)
{
    std::vector<QLayoutItem*> shown;
    shown.reserve(items.size());
    for (auto* item : items) {
        if (!item->isEmpty())
            shown.push_back(item);
    }
    return shown;
}

std::vector<design::Size> idealSizes(const std::vector<QLayoutItem*>& items)
{
    std::vector<design::Size> sizes;
    sizes.reserve(items.size());
    for (const auto* item : items)
        sizes.push_back({static_cast<double>(item->sizeHint().width()), static_cast<double>(item->sizeHint().height())});
    return sizes;
}
} // namespace

FlowChips::FlowChips(qreal spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns the items still in its list; one handed out by takeAt has left it and is the
// caller's to delete.
FlowChips::~FlowChips()
{
    for (auto* item : m_items)
        delete item;
}

void FlowChips::addItem(QLayoutItem* item) { m_items.push_back(item); }

QLayoutItem* FlowChips::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so a bad index must not reach the
    // vector. Hidden items count here too.
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowChips::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    auto* item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

int FlowChips::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Margins come off the width and go back onto the height: 200 wide with 10 on each side flows
    // in 180. Rounding up keeps a fractional height from cutting the last line.
    const auto size = design::flowSize(idealSizes(shownItems(m_items)), std::max(0, width - m.left() - m.right()), m_spacing);
    return static_cast<int>(std::ceil(size.height)) + m.top() + m.bottom();
}

QSize FlowChips::sizeHint() const
{
    const QMargins m = contentsMargins();
    const auto size = design::flowSize(idealSizes(shownItems(m_items)), std::nullopt, m_spacing);
    return {static_cast<int>(std::ceil(size.width)) + m.left() + m.right(),
            static_cast<int>(std::ceil(size.height)) + m.top() + m.bottom()};
}

QSize FlowChips::minimumSize() const
{
    // As narrow as the widest chip and as low as the tallest; the real
    // height for a width comes from heightForWidth.
    QSize smallest;
    for (const auto* item : shownItems(m_items))
        smallest = smallest.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return smallest + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowChips::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const auto shown = shownItems(m_items);
    const auto sizes = idealSizes(shown);
    const auto corners = design::flowPlacement(
        sizes, {static_cast<double>(inner.x()), static_cast<double>(inner.y()), static_cast<double>(inner.width()),
                static_cast<double>(inner.height())},
        m_spacing);
    // Corner i belongs to shown[i], so hidden items must be left out before placing, not skipped
    // here. Only positions need rounding, since the sizes began as whole numbers.
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(QRect(static_cast<int>(std::lround(corners[i].x)), static_cast<int>(std::lround(corners[i].y)),
                                    static_cast<int>(sizes[i].width), static_cast<int>(sizes[i].height)));
}

} // namespace quellora::ui
