/*
 * Parses a request's text into a RequestRecord, accepting one flat JSON object and nothing around
 * it but white space. parseRequestRecord() checks the size and hands the text to a RecordReader,
 * whose methods share one position, m_at, and move it forward over what they accept. A failure in
 * any of them makes read() return nothing, so a half-filled record never gets out. A reader serves
 * for one read(), since the position is not set back.
 */
#include "RequestRecord.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace quellora::lidguard {

namespace {

// Bounds the work and memory that a single string can cost, names and ignored values included.
constexpr std::size_t maxStringBytes = 256;
constexpr std::size_t maxMembers = 32;

// A recursive-descent reader over the one flat object the record is.
class RecordReader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit RecordReader(std::string_view text) : m_text(text) {}

    // Members with unknown names are checked for form and ignored; each of the four known ones
    // must appear exactly once.
    std::optional<RequestRecord> read()
    {
        RequestRecord record;
        bool seenPid = false, seenUid = false, seenHeartbeat = false, seenSession = false;
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        skipSpace();
        std::size_t members = 0;
        // An empty object skips the loop and then fails below, because none of the four members
        // was seen.
        if (!take('}')) {
            for (;;) {
                // Unknown members count too: the 32nd is still read, the 33rd ends the parse.
                if (++members > maxMembers)
                    return std::nullopt;
                std::string name;
                skipSpace();
                if (!readString(name))
                    return std::nullopt;
                skipSpace();
                if (!take(':'))
                    return std::nullopt;
                skipSpace();
                bool ok = false;
                // std::exchange() sets the flag and returns its old value, so a second "pid" makes
                // `ok` false before its value is read. Without this a later duplicate would
                // silently replace the first.
                if (name == "pid")
                    ok = !std::exchange(seenPid, true) && readInteger(record.pid);
                else if (name == "uid")
                    ok = !std::exchange(seenUid, true) && readInteger(record.uid);
                else if (name == "heartbeat")
                    ok = !std::exchange(seenHeartbeat, true) && readDouble(record.heartbeat);
                else if (name == "sessionID")
                    ok = !std::exchange(seenSession, true) && readString(record.sessionID)
                         && isCanonicalUuid(record.sessionID);
                else
                    ok = skipPlainValue();
                if (!ok)
                    return std::nullopt;
                skipSpace();
                if (take('}'))
                    break;
                // After a comma the loop demands another name, so a trailing comma before the
                // closing brace is refused.
                if (!take(','))
                    return std::nullopt;
            }
        }
        skipSpace();
        // Anything but white space after the closing brace leaves m_at short of the end and fails
        // the record.
        if (m_at != m_text.size() || !(seenPid && seenUid && seenHeartbeat && seenSession))
            return std::nullopt;
        return record;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    // At the end this gives '\0', which none of the characters tested for equals, so callers can
    // look ahead without a check of their own.
    char peek() const { return atEnd() ? '\0' : m_text[m_at]; }

    bool take(char expected)
    {
        if (atEnd() || m_text[m_at] != expected)
            return false;
        ++m_at;
        return true;
    }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    // Returns -1 for a character that is no hex digit, so 0 stays a real value.
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Escapes of characters beyond ASCII become one byte that no name or UUID
    // holds: only ASCII text is ever compared.
    bool readString(std::string& out)
    {
        out.clear();
        if (!take('"'))
            return false;
        for (;;) {
            // Tested before each character: a string of 256 bytes can still reach its closing
            // quote, while a 257th byte fails on the next round.
            if (atEnd() || out.size() > maxStringBytes)
                return false;
            const auto c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"')
                return true;
            // JSON allows control characters in a string only as escapes.
            if (c < 0x20)
                return false;
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (atEnd())
                return false;
            switch (m_text[m_at++]) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                // m_at never passes the end, so the subtraction cannot wrap; with four characters
                // left the loop below needs no end check.
                if (m_text.size() - m_at < 4)
                    return false;
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(m_text[m_at++]);
                    if (digit < 0)
                        return false;
                    // For the digits 0041 the code runs 0, 0, 4, 4 * 16 + 1 = 65, which is "A".
                    code = code * 16 + digit;
                }
                out.push_back(code < 0x80 ? static_cast<char>(code) : '\xff');
                break;
            }
            default:
                return false;
            }
        }
    }

    // The JSON number grammar; its text, or empty when none stands here.
    std::string_view readNumberText()
    {
        // Each failure puts m_at back here, so an empty result means that nothing was consumed.
        const std::size_t start = m_at;
        take('-');
        // A leading zero stands alone: in "012" the number ends after the 0, and the caller then
        // fails on the 1, where it expects a comma or a brace.
        if (take('0')) {
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++m_at;
        } else {
            m_at = start;
            return {};
        }
        if (take('.')) {
            if (!(peek() >= '0' && peek() <= '9')) {
                m_at = start;
                return {};
            }
            while (peek() >= '0' && peek() <= '9')
                ++m_at;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (!(peek() >= '0' && peek() <= '9')) {
                m_at = start;
                return {};
            }
            while (peek() >= '0' && peek() <= '9')
                ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }

    template <typename Integer>
    bool readInteger(Integer& out)
    {
        // Copied because strtoll() needs a terminating null, which a view into the text does not
        // have.
        const std::string text(readNumberText());
        // A sign and 19 digits are the most a long long needs. Fractions and exponents are refused
        // even when the value is whole, as in 1e3.
        if (text.empty() || text.size() > 20 || text.find_first_of(".eE") != std::string::npos)
            return false;
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (errno != 0 || end != text.c_str() + text.size())
            return false;
        // Checked before the cast, which would otherwise wrap: for an unsigned 32-bit target -1
        // would turn into 4294967295.
        if (value < static_cast<long long>(std::numeric_limits<Integer>::min())
            || value > static_cast<long long>(std::numeric_limits<Integer>::max()))
            return false;
        out = static_cast<Integer>(value);
        return true;
    }

    bool readDouble(double& out)
    {
        const std::string text(readNumberText());
        if (text.empty() || text.size() > 64)
            return false;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // The grammar lets 1e999 through, but strtod() makes it infinite, and an infinite
        // heartbeat could not be compared usefully with the clock.
        if (end != text.c_str() + text.size() || !std::isfinite(value))
            return false;
        out = value;
        return true;
    }

    // The position moves only on a full match, so the next word can be tried at the same place.
    bool takeWord(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    // Objects and arrays are refused even under unknown names, so the reader never nests, however
    // the input is built.
    bool skipPlainValue()
    {
        std::string ignored;
        if (peek() == '"')
            return readString(ignored);
        if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
            return !readNumberText().empty();
        return takeWord("true") || takeWord("false") || takeWord("null");
    }

    // Takes the 8-4-4-4-12 form with upper-case hex digits only; the same id in lower case is
    // refused. The dashes stand at 8, 13, 18 and 23, counted from 0.
    static bool isCanonicalUuid(const std::string& text)
    {
        if (text.size() != 36)
            return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                if (c != '-')
                    return false;
            } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
                return false;
            }
        }
        return true;
    }

    std::string_view m_text;
    // Index of the next unread character; it equals the text's size once everything is consumed.
    std::size_t m_at = 0;
};

} // namespace

std::optional<RequestRecord> parseRequestRecord(std::string_view text)
{
    // Tested here as well as in checkRequest(), so the bound holds for text from any caller.
    if (text.size() > maxRequestBytes)
        return std::nullopt;
    return RecordReader(text).read();
}

} // namespace quellora::lidguard
