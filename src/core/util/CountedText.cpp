/*
 * Joins a number to its noun; exactly 1 takes the singular, so -1 reads as plural.
 */
#include "core/util/CountedText.h"

namespace quellora {

std::string counted(std::int64_t count, std::string_view singular, std::string_view plural)
{
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

} // namespace quellora
