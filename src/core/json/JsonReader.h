#pragma once

#include "core/ports/Clock.h"
#include "core/util/Base64.h"
#include "core/util/Result.h"
#include "core/util/Uuid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Strict decoding of JSON documents into records. Every value must have its
// exact JSON type (a bool is not a number, a fraction is not an Int, a number
// is not a String); a required key must be present and not null; null counts
// as absent for optional keys; keys that a record does not know are ignored.
// Failures name the path of the offending value: "alarms[2].sound.kind: ...".
namespace quellora::json {

using Json = nlohmann::json;

std::string childPath(std::string_view parent, std::string_view key);
std::string elementPath(std::string_view parent, std::size_t index);
Status failure(std::string_view path, std::string_view problem);
Status typeMismatch(const Json& value, std::string_view path, std::string_view expected);

Status decode(const Json& value, bool& out, std::string_view path);
// Integers; a number with a fraction fails, a whole one written as 7.0 reads.
Status decode(const Json& value, std::int64_t& out, std::string_view path);
Status decode(const Json& value, double& out, std::string_view path);
Status decode(const Json& value, std::string& out, std::string_view path);
// A date in the form of formatDate (JsonDate.h).
Status decode(const Json& value, TimePoint& out, std::string_view path);
// An identifier in its 36-character text form.
Status decode(const Json& value, Uuid& out, std::string_view path);
// Binary data as standard Base64 text.
Status decode(const Json& value, ByteArray& out, std::string_view path);

template <typename T>
Status decode(const Json& value, std::vector<T>& out, std::string_view path)
{
    if (!value.is_array())
        return typeMismatch(value, path, "an array");
    std::vector<T> items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        T item{};
        if (auto status = decode(value[i], item, elementPath(path, i)); !status)
            return status;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return Status::success();
}

// Reads the members of one JSON object in order and stops at the first
// failure: after one, further reads do nothing and status() holds it.
//
//     auto reader = ObjectReader::open(value, path);
//     reader.required("hour", alarm.hour).optional("label", alarm.label);
//     return reader.status();
class ObjectReader {
public:
    // When `value` is not an object the reader starts out failed.
    ObjectReader(const Json& value, std::string path);
    static ObjectReader open(const Json& value, std::string_view path) { return ObjectReader(value, std::string(path)); }

    const std::string& path() const { return m_path; }
    const Status& status() const { return m_status; }
    bool ok() const { return m_status.ok(); }

    // A key that must be present with a non-null value.
    template <typename T>
    ObjectReader& required(std::string_view key, T& out)
    {
        if (!m_status)
            return *this;
        const Json* value = find(key);
        if (!value || value->is_null())
            m_status = failure(childPath(m_path, key), "required key is missing");
        else
            m_status = decode(*value, out, childPath(m_path, key));
        return *this;
    }

    // A key that may be missing or null, which leaves `out` absent.
    template <typename T>
    ObjectReader& optional(std::string_view key, std::optional<T>& out)
    {
        if (!m_status)
            return *this;
        const Json* value = find(key);
        if (!value || value->is_null()) {
            out.reset();
            return *this;
        }
        T item{};
        m_status = decode(*value, item, childPath(m_path, key));
        if (m_status)
            out = std::move(item);
        return *this;
    }

private:
    const Json* find(std::string_view key) const;

    const Json* m_object;
    std::string m_path;
    Status m_status;
};

// Parses JSON text without throwing; a syntax error becomes a failure.
Result<Json> parse(std::string_view text);
// Pretty-printed text with sorted keys, two spaces of indent and a final
// newline. Invalid UTF-8 in strings is replaced, never thrown.
std::string dumpPretty(const Json& value);
// The same on one line, without the spaces of the indent.
std::string dumpCompact(const Json& value);

} // namespace quellora::json
