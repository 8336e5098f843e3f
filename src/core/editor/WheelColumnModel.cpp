/*
 * Runs one wheel drum as a continuous position from which a value row is derived. Scrolling and
 * dragging move the position freely and only give feedback; snap() then settles on a whole row and
 * selects it. Taps, keys and typed digits select directly. On a looping drum the position may run
 * past either end, and wrap() folds it back to a value row. Selections made by the wheel pass
 * through select(), which reports real changes only.
 */
#include "core/editor/WheelColumnModel.h"

#include <algorithm>
#include <cmath>

namespace quellora::editor {

std::int64_t nearestRow(double position)
{
    return static_cast<std::int64_t>(std::llround(position));
}

WheelColumnModel::WheelColumnModel(Spec spec, int index, const Clock& clock, TimerService& timers, Effects effects)
    : m_spec(std::move(spec))
    , m_index(index)
    , m_clock(clock)
    , m_timers(timers)
    , m_effects(std::move(effects))
    , m_position(index)
{
    // At least one row is needed: wrap() divides by the count, and the clamps need an upper bound
    // of 0 or more.
    m_spec.count = std::max(m_spec.count, 1);
}

int WheelColumnModel::wrap(std::int64_t row) const
{
    const std::int64_t count = m_spec.count;
    // C++ remainders keep the sign of the row, so the count is added and folded again: with 60
    // rows, -1 gives 59.
    if (m_spec.loop)
        return static_cast<int>(((row % count) + count) % count);
    return static_cast<int>(std::clamp<std::int64_t>(row, 0, count - 1));
}

std::int64_t WheelColumnModel::nearestPosition(int valueRow) const
{
    if (!m_spec.loop)
        return valueRow;
    const std::int64_t count = m_spec.count;
    const std::int64_t from = nearestRow(m_position);
    // The forward distance, from 0 to count - 1. With 60 rows at position 58, value 2 is 4 ahead,
    // giving 62, so the drum rolls on over the end. Value 50 is 52 ahead, more than 30, so it
    // becomes 8 back.
    std::int64_t distance = ((valueRow - wrap(from)) % count + count) % count;
    // Exactly half way round turns forwards.
    if (distance > count / 2)
        distance -= count;
    return from + distance;
}

double WheelColumnModel::clampIfEnds(double position) const
{
    if (m_spec.loop)
        return position;
    return std::clamp(position, 0.0, static_cast<double>(m_spec.count - 1));
}

void WheelColumnModel::scrollBy(double rows)
{
    m_position = clampIfEnds(m_position + rows);
    liveUpdate();
}

void WheelColumnModel::pressDown()
{
    m_focused = true;
    m_dragStart = m_position;
}

void WheelColumnModel::dragBy(double dy)
{
    // `dy` is the whole distance since pressDown(), not the last step. Dragging down moves to
    // earlier rows: 100 down at row height 50 is two rows back.
    m_position = clampIfEnds(m_dragStart - dy / m_spec.rowHeight);
    liveUpdate();
}

void WheelColumnModel::tap(double y)
{
    m_focused = true;
    const double band = m_spec.visibleRows * m_spec.rowHeight / 2;
    // Counts rows from the middle of the drum: with five rows of 50 the middle is 125, so a tap at
    // 180 gives 1.1 and moves one row on.
    const std::int64_t rows = nearestRow((y - band) / m_spec.rowHeight);
    setValueRow(nearestRow(m_position) + rows);
}

void WheelColumnModel::step(int direction)
{
    // Wrapping first lets a looping drum pass from its last row to its first, while one with ends
    // stays put there.
    setValue(wrap(nearestRow(m_position) + direction));
}

void WheelColumnModel::snap()
{
    m_position = static_cast<double>(nearestRow(m_position));
    if (m_effects.animate)
        m_effects.animate();
    select(wrap(nearestRow(m_position)));
}

void WheelColumnModel::setValueRow(std::int64_t row)
{
    if (!m_spec.loop)
        row = std::clamp<std::int64_t>(row, 0, m_spec.count - 1);
    m_position = static_cast<double>(row);
    if (m_effects.animate)
        m_effects.animate();
    select(wrap(row));
}

void WheelColumnModel::setValue(int valueRow)
{
    m_position = static_cast<double>(nearestPosition(valueRow));
    if (m_effects.animate)
        m_effects.animate();
    select(valueRow);
}

void WheelColumnModel::select(int valueRow)
{
    if (valueRow == m_index)
        return;
    // The index is stored before the callback, so a listener that sets the same value back finds
    // nothing to move.
    m_index = valueRow;
    if (m_effects.indexChanged)
        m_effects.indexChanged(valueRow);
}

void WheelColumnModel::indexSetFromOutside(int index)
{
    // indexChanged is not raised, since the change came from its receiver's side. The drum stays
    // still if it already rests nearest that row.
    m_index = index;
    if (index == wrap(nearestRow(m_position)))
        return;
    m_position = static_cast<double>(nearestPosition(index));
    if (m_effects.animate)
        m_effects.animate();
}

bool WheelColumnModel::handleDigits(const std::string& characters)
{
    if (characters.size() != 1 || characters[0] < '0' || characters[0] > '9')
        return false;
    // A drum that maps neither 0 nor 1 takes no typing, and the key is left to others.
    if (!m_spec.digitToIndex || (!m_spec.digitToIndex(0) && !m_spec.digitToIndex(1)))
        return false;
    m_focused = true;
    const TimePoint now = m_clock.now();
    if (!m_lastType || now - *m_lastType > typingGap || m_typeBuffer.size() >= 2)
        m_typeBuffer.clear();
    m_lastType = now;
    m_typeBuffer += characters;
    m_commit.reset();
    // A single digit waits, as a second may follow; two digits are complete and commit at once.
    if (m_typeBuffer.size() < 2)
        m_commit = m_timers.once(commitDelay, [this] { commitTyped(); });
    else
        commitTyped();
    return true;
}

void WheelColumnModel::commitTyped()
{
    m_commit.reset();
    if (m_typeBuffer.size() >= 2) {
        const int number = std::stoi(m_typeBuffer.substr(m_typeBuffer.size() - 2));
        if (const auto row = m_spec.digitToIndex(number)) {
            setValue(*row);
            m_typeBuffer.clear();
            return;
        }
    }
    // A pair that names no row falls back to its last digit: if 75 has no row, 5 is tried.
    if (!m_typeBuffer.empty()) {
        const int digit = m_typeBuffer.back() - '0';
        if (const auto row = m_spec.digitToIndex(digit))
            setValue(*row);
    }
    m_typeBuffer.clear();
}

void WheelColumnModel::liveUpdate()
{
    const std::int64_t rounded = nearestRow(m_position);
    // Feedback comes once per row crossed, not per movement. Haptics follow each reported
    // crossing, while ticks are also spaced by time so a fast spin does not pile them up.
    if (rounded == m_lastRounded)
        return;
    m_lastRounded = rounded;
    if (m_effects.haptic)
        m_effects.haptic();
    const TimePoint now = m_clock.now();
    if (!m_lastTick || now - *m_lastTick > tickInterval) {
        m_lastTick = now;
        if (m_effects.tick)
            m_effects.tick();
    }
}

} // namespace quellora::editor
