#pragma once

#include <span>

namespace pk {

class TElem;
class TWHour;
class TBanWHour;

// One element week-hour: an element's lesson slot in one week of the cycle at
// one period offset, the smallest thing the engine places. Every element owns
// one per week and period index of the calendar; patterns only point at them.
struct TElean {
    TElem *Elem = nullptr;
    // The calendar's week-period: the week and the period index, read as an
    // offset from a lesson's first period.
    TWHour *WHour = nullptr;
    signed char W = 0;
    signed char H = 0;

    // The class week-period cell of each of the element's classes at this
    // week and offset, in class order.
    std::span<TBanWHour *const> Beans() const { return {FBeans, FBeanCount}; }
    // Fills Beans from the classes' cells (into storage the element gives).
    void GetBeans(TBanWHour **storage);
    // The element's week-hour at week w and offset h.
    static TElean *GetItem(const TElem *elem, int w, int h);

private:
    TBanWHour **FBeans = nullptr;
    std::size_t FBeanCount = 0;
};

using PElean = TElean *;

} // namespace pk
