/*
 * Supplies the built-in English month names, both arrays in calendar order because they are
 * indexed by month minus one.
 */
#include "core/stats/CalendarNames.h"

namespace quellora::stats {

CalendarNames CalendarNames::english()
{
    return {{"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
             "November", "December"},
            {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};
}

} // namespace quellora::stats
