/*
 * Makes arithmetic problems for a difficulty and judges the answers typed to them. Each level has
 * its own recipe, which returns the prompt together with its answer, so the prompt is never
 * parsed. Each accepted digit is judged at once against the current problem: the entry waits, is
 * cleared as wrong, or moves the mission on. The last problem stays current after it is solved,
 * and the callback takes over from there.
 */
#include "core/missions/MathMission.h"

#include "core/ports/EffectSounds.h"

#include <algorithm>
#include <charconv>

namespace quellora {

namespace {

constexpr std::string_view plusSign = " + ";
constexpr std::string_view minusSign = " \u2212 ";
constexpr std::string_view timesSign = " \u00D7 ";

std::string product(int a, int b)
{
    return std::to_string(a) + std::string(timesSign) + std::to_string(b);
}

MathProblem sum(int a, int b)
{
    return {std::to_string(a) + std::string(plusSign) + std::to_string(b), a + b};
}

MathProblem smallSumOrDifference(MathDraw& draw)
{
    const int a = draw.number(10, 30);
    // The upper bound of a keeps a difference from going below zero; 10 and 10 give 0.
    const int b = draw.number(1, a);
    if (draw.coin())
        return sum(a, b);
    return {std::to_string(a) + std::string(minusSign) + std::to_string(b), a - b};
}

MathProblem times(MathDraw& draw)
{
    // Draws go into named locals because C++ leaves the evaluation order of function arguments
    // open, and a seeded or scripted draw must meet its numbers in a fixed order.
    const int a = draw.number(3, 13);
    const int b = draw.number(3, 13);
    return {product(a, b), a * b};
}

MathProblem productPlusOrMinus(MathDraw& draw)
{
    // The smallest product, 13 * 4 = 52, exceeds the largest c, 40, so the difference is at least
    // 12 and needs no swap. Widening these ranges could bring negative answers, which cannot be
    // typed.
    const int a = draw.number(13, 29);
    const int b = draw.number(4, 9);
    const int c = draw.number(6, 40);
    if (draw.coin())
        return {product(a, b) + std::string(plusSign) + std::to_string(c), a * b + c};
    return {product(a, b) + std::string(minusSign) + std::to_string(c), a * b - c};
}

MathProblem twoProducts(MathDraw& draw)
{
    const int a = draw.number(12, 29);
    const int b = draw.number(4, 12);
    const int c = draw.number(6, 19);
    const int d = draw.number(3, 9);
    // With 12, 4, 19 and 9 the products are 48 and 171; a difference is then written as 19 × 9 −
    // 12 × 4, with the answer 123.
    const int left = a * b;
    const int right = c * d;
    if (draw.coin())
        return {product(a, b) + std::string(plusSign) + product(c, d), left + right};
    // The larger product comes first, so the answer is never negative.
    if (left >= right)
        return {product(a, b) + std::string(minusSign) + product(c, d), left - right};
    return {product(c, d) + std::string(minusSign) + product(a, b), right - left};
}

std::size_t decimalDigits(int value)
{
    std::size_t digits = 1;
    // Widening before the negation keeps the lowest int from overflowing. Counting starts at 1, so
    // 0 has one digit, and a minus sign is not counted.
    for (long long rest = value < 0 ? -static_cast<long long>(value) : value; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

} // namespace

std::vector<MathProblem> MathProblem::make(int count, MissionDifficulty difficulty, MathDraw& draw)
{
    std::vector<MathProblem> problems;
    for (int i = 0; i < count; ++i)
        problems.push_back(single(difficulty, draw));
    return problems;
}

MathProblem MathProblem::single(MissionDifficulty difficulty, MathDraw& draw)
{
    switch (difficulty.level()) {
    case MissionDifficulty::Level::veryEasy: {
        const int a = draw.number(1, 9);
        const int b = draw.number(1, 9);
        return sum(a, b);
    }
    case MissionDifficulty::Level::easy:
        return smallSumOrDifference(draw);
    case MissionDifficulty::Level::medium:
        return times(draw);
    case MissionDifficulty::Level::hard:
        return productPlusOrMinus(draw);
    case MissionDifficulty::Level::brutal:
        break;
    }
    // Brutal leaves the switch by its break and is served here, so every path returns a problem.
    return twoProducts(draw);
}

MathVerdict judgeMathEntry(std::string_view entry, int answer)
{
    if (entry.empty() || !std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return MathVerdict::waiting;
    // Digits too many for an int are too many for any answer as well.
    int value = 0;
    // When the number overflows, value stays 0, so the error code must be checked too, or a long
    // entry would match an answer of 0.
    const std::from_chars_result parsed = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    if (parsed.ec == std::errc() && value == answer)
        return MathVerdict::solved;
    // Only the length decides when a mismatch is final. For 42, a typed 5 still waits although it
    // can no longer fit, 53 is wrong, and 04 is wrong as well.
    return entry.size() >= decimalDigits(answer) ? MathVerdict::wrong : MathVerdict::waiting;
}

int MathMission::problemCount(MissionDifficulty difficulty)
{
    return difficulty.value() + 1;
}

std::vector<MathProblem> MathMission::problemsFor(MissionDifficulty difficulty, MathDraw& draw)
{
    return MathProblem::make(problemCount(difficulty), difficulty, draw);
}

MathMission::MathMission(std::vector<MathProblem> problems, EffectSounds& sounds, Report onComplete)
    : m_problems(std::move(problems)), m_sounds(sounds), m_onComplete(std::move(onComplete))
{
}

const MathProblem* MathMission::current() const
{
    // The index never moves past the last problem, so null means the list is empty.
    return m_index < m_problems.size() ? &m_problems[m_index] : nullptr;
}

void MathMission::typeDigit(int digit)
{
    // Answers made by the recipes above have at most three digits and clear the entry by then; the
    // cap matters for longer answers or an empty problem list, where judging clears nothing.
    if (digit < 0 || digit > 9 || m_entry.size() >= maxEntryLength)
        return;
    m_entry.push_back(static_cast<char>('0' + digit));
    judge();
}

void MathMission::deleteLast()
{
    if (!m_entry.empty())
        m_entry.pop_back();
}

void MathMission::clear()
{
    m_entry.clear();
}

bool MathMission::keyPressed(std::string_view text, MathKey key)
{
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
        typeDigit(text[0] - '0');
        return true;
    }
    // Both erase keys remove the last digit, as there is no cursor. The press counts as handled
    // even when the entry is empty.
    if (key != MathKey::other || text == "\x7f") {
        deleteLast();
        return true;
    }
    return false;
}

void MathMission::judge()
{
    const MathProblem* problem = current();
    if (!problem)
        return;
    switch (judgeMathEntry(m_entry, problem->answer)) {
    case MathVerdict::waiting:
        return;
    case MathVerdict::wrong:
        m_sounds.play(AppSound::wrong, 1.0f);
        m_shake = !m_shake;
        m_entry.clear();
        return;
    case MathVerdict::solved:
        // The entry is cleared before the index moves or the callback runs, so neither the next
        // problem nor the receiver sees old digits.
        m_entry.clear();
        if (m_index + 1 < m_problems.size()) {
            m_sounds.playAnswerChime();
            ++m_index;
        } else if (m_onComplete) {
            m_onComplete(MissionOutcome{0});
        }
        return;
    }
}

} // namespace quellora
