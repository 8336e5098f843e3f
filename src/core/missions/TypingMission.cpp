/*
 * Holds the phrases to type, picks one, and compares what the user has typed with it. Text is cut
 * into visible characters by characters(), which reads code points through decodeAt() and decides
 * which of them stick together; the cut-back, the marks and the counter all rest on that same cut,
 * so they agree on positions. edit() is the one place that changes the typed text and reports
 * success. runs() and counter() work out their answers afresh from that text, so there is no
 * stored progress to keep in step.
 */
#include "core/missions/TypingMission.h"

#include <algorithm>
#include <array>

namespace quellora {

namespace {

constexpr std::array<std::string_view, 8> wakeUpPhrases = {
    "Rise and shine", "Good morning",   "A brand new day", "Time to wake",
    "Up and at it",   "Hello sunshine", "Let us begin",    "Out of bed",
};

constexpr std::array<std::string_view, 8> shortSentences = {
    "The sun is up already", "Make today count",       "Coffee is calling me now",    "Just five more minutes, no",
    "My bed is a trap",      "Stretch and get moving", "The snooze button is a liar", "Today is mine to win",
};

constexpr std::array<std::string_view, 6> sentences = {
    "Discipline beats motivation every single time", "Small steps in the morning build big days",
    "The bed is warm but the dream is warmer",       "Win the morning and you win the day",
    "Stop negotiating with the snooze button",       "A sleepy brain still needs to type this",
};

constexpr std::array<std::string_view, 5> quotes = {
    "A goal without a plan is only a wish, so begin now.",
    "The early bird catches the quiet, golden hours of dawn.",
    "Yesterday you said tomorrow, so move it already, sleepyhead.",
    "Coffee first, regrets later; for now, just get vertical.",
    "The hardest part of any morning is the first ten minutes.",
};

// Adjacent literals with no comma between them join into one entry: the eight quoted pieces here
// make five passages.
constexpr std::array<std::string_view, 5> passages = {
    "Success is the sum of small efforts, repeated day in and day out, until the snooze button finally gives up on "
    "you.",
    "What you do every single morning quietly shapes the person you are slowly, stubbornly, becoming over time.",
    "The 5 a.m. club is brutal, but the version of you that shows up anyway is the one writing the better story.",
    "Discipline is choosing between what you want now (the warm bed) and what you want most (the life you keep "
    "promising yourself).",
    "Wake up, beautiful disaster; the coffee is brewing, the day is waiting, and frankly, the bed has had quite "
    "enough of you.",
};

// One code point of UTF-8 text; a byte that starts no valid sequence stands
// for itself.
struct CodePoint {
    char32_t value;
    std::size_t length;
};

// Needs `at` to be inside the text. The length returned is at least 1, so a caller stepping by it
// always moves on. Bytes C3 A9 decode as 3, then (3 << 6) | 0x29 = 0xE9, with length 2. Where
// decoding fails the value is U+FFFD and the length 1, so the caller can still take the original
// byte from the text.
CodePoint decodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return {lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {0xFFFD, 1};
    }
    // Checked before any continuation byte is read, since the loop below would otherwise run past
    // the end of the view.
    if (at + length > text.size())
        return {0xFFFD, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return {value, length};
}

bool inRange(char32_t c, char32_t low, char32_t high)
{
    return c >= low && c <= high;
}

// Code points that belong to the character before them: combining marks,
// variation selectors, joiners, skin tones and emoji tags.
bool extendsPrevious(char32_t c)
{
    return inRange(c, 0x0300, 0x036F) || inRange(c, 0x0483, 0x0489) || inRange(c, 0x0591, 0x05BD)
           || inRange(c, 0x0610, 0x061A) || inRange(c, 0x064B, 0x065F) || inRange(c, 0x0900, 0x0903)
           || inRange(c, 0x093A, 0x094F) || inRange(c, 0x0E31, 0x0E31) || inRange(c, 0x0E34, 0x0E3A)
           || inRange(c, 0x0E47, 0x0E4E) || inRange(c, 0x1AB0, 0x1AFF) || inRange(c, 0x1DC0, 0x1DFF)
           || inRange(c, 0x200C, 0x200D) || inRange(c, 0x20D0, 0x20FF) || inRange(c, 0x3099, 0x309A)
           || inRange(c, 0xFE00, 0xFE0F) || inRange(c, 0xFE20, 0xFE2F) || inRange(c, 0x1F3FB, 0x1F3FF)
           || inRange(c, 0xE0020, 0xE007F) || inRange(c, 0xE0100, 0xE01EF);
}

bool isPictograph(char32_t c)
{
    return inRange(c, 0x2600, 0x27BF) || inRange(c, 0x1F000, 0x1FAFF);
}

bool isRegionalIndicator(char32_t c)
{
    return inRange(c, 0x1F1E6, 0x1F1FF);
}

// The text cut into the characters a user sees: the common cases of the
// Unicode rules (marks and selectors stay with their base, emoji joined by a
// zero-width joiner and flag pairs are one character, CR LF is one).
std::vector<std::string> characters(std::string_view text)
{
    std::vector<std::string> out;
    char32_t previous = 0;
    bool pairOpen = false; // a regional indicator waiting for its partner
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint point = decodeAt(text, at);
        const std::string_view bytes = text.substr(at, point.length);
        at += point.length;
        // A mark at the very start has nothing to attach to and becomes a character of its own.
        // The joiner U+200D itself attaches through extendsPrevious(); the pictograph after it
        // then attaches because `previous` is the joiner.
        const bool joins =
            !out.empty()
            && (extendsPrevious(point.value) || (previous == 0x200D && isPictograph(point.value))
                || (previous == U'\r' && point.value == U'\n') || (pairOpen && isRegionalIndicator(point.value)));
        if (joins) {
            out.back() += bytes;
            // Closing the pair here makes indicators group in twos: of four in a row, the second
            // joins the first, the third starts a new character and the fourth joins that.
            pairOpen = false;
        } else {
            out.emplace_back(bytes);
            pairOpen = isRegionalIndicator(point.value);
        }
        previous = point.value;
    }
    return out;
}

// Folds A to Z only. Bytes of multi-byte UTF-8 sequences lie outside that range and pass through
// unchanged, so accented letters must match in case as well.
std::string lowercased(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

} // namespace

std::span<const std::string_view> TypingMission::phrases(MissionDifficulty difficulty)
{
    switch (difficulty) {
    case 1:
        return wakeUpPhrases;
    case 2:
        return shortSentences;
    case 3:
        return sentences;
    case 4:
        return quotes;
    default:
        return passages;
    }
}

std::string_view TypingMission::title(MissionDifficulty difficulty)
{
    if (difficulty < 3)
        return "Type to Wake";
    if (difficulty == 3)
        return "Type the Sentence";
    if (difficulty == 4)
        return "Type the Quote";
    return "Type the Passage";
}

std::string_view TypingMission::pickPhrase(MissionDifficulty difficulty, TypingDraw& draw)
{
    const std::span<const std::string_view> list = phrases(difficulty);
    // The draw is asked for a position below the list's size; one beyond it is held to the last
    // phrase. No list is empty, so size() - 1 cannot wrap around.
    return list[std::min(draw.index(list.size()), list.size() - 1)];
}

// m_phrase is declared before m_phraseCharacters and so is filled first. The cut must read the
// member, because the parameter has already been moved from.
TypingMission::TypingMission(std::string phrase, Report onComplete)
    : m_phrase(std::move(phrase)), m_phraseCharacters(characters(m_phrase)), m_onComplete(std::move(onComplete))
{
}

void TypingMission::edit(std::string text)
{
    // Writing typed() back into the field after a cut arrives here as the same text and stops, so
    // it does not report a second time.
    if (text == m_typed)
        return;
    m_typed = std::move(text);
    std::vector<std::string> typedCharacters = characters(m_typed);
    // Cut by whole characters rather than bytes, so a flag or a joined emoji at the limit is kept
    // or dropped as one.
    if (typedCharacters.size() > m_phraseCharacters.size()) {
        typedCharacters.resize(m_phraseCharacters.size());
        m_typed.clear();
        for (const std::string& character : typedCharacters)
            m_typed += character;
    }
    // Comes last, so a receiver that reads typed() sees the text already cut back. With the phrase
    // complete, one more character is cut off again, leaves the text equal to the phrase and
    // reports once more.
    if (lowercased(m_typed) == lowercased(m_phrase) && m_onComplete)
        m_onComplete(MissionOutcome{0});
}

std::vector<TypingRun> TypingMission::runs() const
{
    const std::vector<std::string> typedCharacters = characters(m_typed);
    std::vector<TypingRun> out;
    out.reserve(m_phraseCharacters.size());
    // With the phrase "Good" and "gx" typed, the marks are typedRight, typedWrong, next, ahead.
    // Once every position is typed, none is marked next.
    for (std::size_t i = 0; i < m_phraseCharacters.size(); ++i) {
        TypingMark mark = TypingMark::ahead;
        if (i < typedCharacters.size())
            mark = lowercased(typedCharacters[i]) == lowercased(m_phraseCharacters[i]) ? TypingMark::typedRight
                                                                                       : TypingMark::typedWrong;
        else if (i == typedCharacters.size())
            mark = TypingMark::next;
        out.push_back({m_phraseCharacters[i], mark});
    }
    return out;
}

std::string TypingMission::counter() const
{
    const std::size_t total = m_phraseCharacters.size();
    // Spaces and punctuation count too: "Good" typed towards "Good morning" reads "4 / 12".
    const std::size_t done = std::min(characters(m_typed).size(), total);
    return std::to_string(done) + " / " + std::to_string(total);
}

} // namespace quellora
