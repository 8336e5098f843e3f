/*
 * Decodes JSON values into typed fields and reports failures as a Status with a path instead of
 * throwing. Each decode overload checks the JSON type before it fetches the value, because the
 * library's getters throw on a wrong type. The output is assigned only on success, so a failed
 * decode leaves the caller's value alone. Paths grow on the way down through childPath and
 * elementPath, and failure puts the path in front of the problem.
 */
#include "core/json/JsonReader.h"

#include "core/json/JsonDate.h"

#include <cmath>
#include <limits>

namespace quellora::json {

// A top-level key gets no leading dot: "" and "alarms" give "alarms", while "alarms[2]" and
// "sound" give "alarms[2].sound".
std::string childPath(std::string_view parent, std::string_view key)
{
    if (parent.empty())
        return std::string(key);
    std::string path(parent);
    path.push_back('.');
    path.append(key);
    return path;
}

std::string elementPath(std::string_view parent, std::size_t index)
{
    std::string path(parent);
    path.push_back('[');
    path.append(std::to_string(index));
    path.push_back(']');
    return path;
}

Status failure(std::string_view path, std::string_view problem)
{
    // An empty path means the root value, which has no name of its own, so the message says
    // "document".
    std::string message(path.empty() ? std::string_view("document") : path);
    message.append(": ");
    message.append(problem);
    return Status::failure(std::move(message));
}

Status typeMismatch(const Json& value, std::string_view path, std::string_view expected)
{
    std::string problem = "expected ";
    problem.append(expected);
    problem.append(", found ");
    // The library calls integers and floats alike "number", so floats get their own word;
    // otherwise 7.5 would read "expected an integer, found number".
    problem.append(value.is_number_float() ? "a fraction" : value.type_name());
    return failure(path, problem);
}

Status decode(const Json& value, bool& out, std::string_view path)
{
    if (!value.is_boolean())
        return typeMismatch(value, path, "a boolean");
    out = value.get<bool>();
    return Status::success();
}

Status decode(const Json& value, std::int64_t& out, std::string_view path)
{
    // Comes first because is_number_integer is also true for unsigned values. The parser stores 7
    // as unsigned and -7 as signed, so this branch takes the non-negative ones.
    // 9223372036854775807 still fits; one more fails here instead of wrapping to a negative.
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return failure(path, "integer out of range");
        out = static_cast<std::int64_t>(raw);
        return Status::success();
    }
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return Status::success();
    }
    if (value.is_number_float()) {
        const double raw = value.get<double>();
        // 2^63 is the first double past the range of a 64-bit integer.
        if (std::isfinite(raw) && std::trunc(raw) == raw && raw >= -9223372036854775808.0
            && raw < 9223372036854775808.0) {
            // The checks above make this cast defined: 7.0 becomes 7, while 7.5 falls through to
            // the mismatch. The lower bound is inclusive because -2^63 is both an exact double and
            // a valid integer.
            out = static_cast<std::int64_t>(raw);
            return Status::success();
        }
    }
    return typeMismatch(value, path, "an integer");
}

Status decode(const Json& value, double& out, std::string_view path)
{
    if (!value.is_number())
        return typeMismatch(value, path, "a number");
    // Whole numbers are accepted too; integers beyond 2^53 may be rounded to the nearest double.
    out = value.get<double>();
    return Status::success();
}

Status decode(const Json& value, std::string& out, std::string_view path)
{
    if (!value.is_string())
        return typeMismatch(value, path, "a string");
    out = value.get<std::string>();
    return Status::success();
}

Status decode(const Json& value, TimePoint& out, std::string_view path)
{
    if (!value.is_string())
        return typeMismatch(value, path, "a date string");
    const auto moment = parseDate(value.get_ref<const std::string&>());
    if (!moment)
        return failure(path, "not a date of the form 2025-03-09T06:00:00Z");
    out = *moment;
    return Status::success();
}

Status decode(const Json& value, Uuid& out, std::string_view path)
{
    if (!value.is_string())
        return typeMismatch(value, path, "a UUID string");
    const auto id = Uuid::parse(value.get_ref<const std::string&>());
    if (!id)
        return failure(path, "not a UUID");
    out = *id;
    return Status::success();
}

// Keeps a pointer to the value, not a copy, so the value has to outlive the reader. The body uses
// m_path because `path` has already been moved from.
ObjectReader::ObjectReader(const Json& value, std::string path) : m_object(&value), m_path(std::move(path))
{
    if (!value.is_object())
        m_status = typeMismatch(value, m_path, "an object");
}

// Returns null for an absent key, but a real pointer for a key holding JSON null; required and
// optional test for both. The pointer refers into the document.
const Json* ObjectReader::find(std::string_view key) const
{
    const auto it = m_object->find(std::string(key));
    return it == m_object->end() ? nullptr : &*it;
}

Status decode(const Json& value, ByteArray& out, std::string_view path)
{
    if (!value.is_string())
        return typeMismatch(value, path, "a Base64 string");
    auto bytes = base64Decode(value.get_ref<const std::string&>());
    if (!bytes)
        return failure(path, "not Base64 text");
    out = std::move(*bytes);
    return Status::success();
}

Result<Json> parse(std::string_view text)
{
    // The last argument turns exceptions off, so a syntax error yields a discarded value. Empty
    // text and extra text after the first value fail as well.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return Result<Json>::failure("not valid JSON text");
    return value;
}

std::string dumpPretty(const Json& value)
{
    auto text = value.dump(2, ' ', false, Json::error_handler_t::replace);
    text.push_back('\n');
    return text;
}

std::string dumpCompact(const Json& value)
{
    // An indent of -1 selects the single-line form, so the newline added below is the only line
    // break.
    auto text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    text.push_back('\n');
    return text;
}

} // namespace quellora::json
