#pragma once

#include "core/calen_arrays.h"

namespace pk {

template <typename T1, typename T2>
struct TF2 {
    T1 Field1{};
    T2 Field2{};

    static TF2 Create(const T1 &f1, const T2 &f2) { return TF2{f1, f2}; }
    void SetValue(const T1 &f1, const T2 &f2)
    {
        Field1 = f1;
        Field2 = f2;
    }
};

template <typename T1, typename T2, typename T3, typename T4, typename T5, typename T6>
struct TF6 {
    T1 Field1{};
    T2 Field2{};
    T3 Field3{};
    T4 Field4{};
    T5 Field5{};
    T6 Field6{};

    static TF6 Create(const T1 &f1, const T2 &f2, const T3 &f3, const T4 &f4, const T5 &f5, const T6 &f6)
    {
        return TF6{f1, f2, f3, f4, f5, f6};
    }
    void SetValue(const T1 &f1, const T2 &f2, const T3 &f3, const T4 &f4, const T5 &f5, const T6 &f6)
    {
        *this = Create(f1, f2, f3, f4, f5, f6);
    }
};

// A column's left edge and width, a row's top edge and height, in pixels.
struct TLeftWidth {
    int Left = 0;
    int Width = 0;
    friend bool operator==(const TLeftWidth &, const TLeftWidth &) = default;
};

struct TTopHeight {
    int Top = 0;
    int Height = 0;
    friend bool operator==(const TTopHeight &, const TTopHeight &) = default;
};

// A main and a secondary value of one kind.
template <typename T>
struct TMainSub {
    T Main{};
    T Sub{};

    static TMainSub Create(const T &main, const T &sub) { return TMainSub{main, sub}; }
};

// A value before and after a move.
template <typename T>
struct TBeforeAfter {
    T Before{};
    T After{};

    static TBeforeAfter Create(const T &before, const T &after) { return TBeforeAfter{before, after}; }
};

// A total with its split by lesson kind, indexed by QType (正, 补, 早, 晚).
template <typename T>
struct TQTAS {
    T Total{};
    TQArray<T> Seprs{};
};

} // namespace pk
