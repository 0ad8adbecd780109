#pragma once

#include "core/enums.h"
#include "core/generic_records.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pk {

// Objects: membership by identity (the containers hold pointers).

template <typename P, typename Container>
bool CheckObjInArray(const P &obj, const Container &objects)
{
    return std::find(std::begin(objects), std::end(objects), obj) != std::end(objects);
}

template <typename P, typename List>
bool CheckObjInList(const P &obj, const List &list)
{
    return CheckObjInArray(obj, list);
}

template <typename A, typename B>
bool CheckArraysIntersect(const A &a, const B &b)
{
    for (const auto &x : a)
        if (CheckObjInArray(x, b))
            return true;
    return false;
}

template <typename A, typename B>
bool CheckListsIntersect(const A &a, const B &b)
{
    return CheckArraysIntersect(a, b);
}

// Same length and every element of a is in b; b is not checked against a
// and repeats are not counted.
template <typename A, typename B>
bool CheckSameObjArrays(const A &a, const B &b)
{
    if (std::size(a) != std::size(b))
        return false;
    for (const auto &x : a)
        if (!CheckObjInArray(x, b))
            return false;
    return true;
}

template <typename Container>
Container CopyObjArray(const Container &objects)
{
    return objects;
}

// Numbers.

std::vector<std::int32_t> MakeFilledIntArray(int n, std::int32_t value);
std::int32_t SumOfInts(const std::vector<std::int32_t> &values);
std::int8_t GetMaxOfShortInt(std::int8_t a, std::int8_t b);
std::int8_t GetMinOfShortInt(std::int8_t a, std::int8_t b);
// Raises "GetMinOfIntArray" on an empty array.
std::int32_t GetMinOfIntArray(const std::vector<std::int32_t> &values);
// Both >= 1: the smaller; both negative: the one nearer zero; otherwise 0.
// True when r is not 0.
bool TrySameSignNearerZero(int a, int b, int &r);
// Colours as 0xFFBBGGRR: each of red, green, blue the average of the two,
// rounded down; the top byte of a kept.
std::uint32_t MixColors(std::uint32_t a, std::uint32_t b);

// Directions.

TDR BoolChangeToDR(bool before, bool after);
TDR IntToDR(std::int64_t x);
TDR SingleToDR(float x);
TDR DoubleToDR(double x);
TDR CompareIntsToDR(std::int32_t a, std::int32_t b);

// Statistics over the first n items (population formulas, divisor n). The
// mean is taken as a single-precision float first, the deviations from it are
// single-precision, and the standard deviation is their root mean square.
// n < 1 is a caller's fault and raises the routine's name.

float CalcSinglesMean(const float *values, int n);
float CalcSinglesStdDev(const float *values, int n, float &mean);
float CalcSinglesCV(const float *values, int n);
float CalcSinglesRMS(const float *values, int n);
float CalcIntsMean(const std::int32_t *values, int n);
float CalcIntsStdDev(const std::int32_t *values, int n);
float CalcIntsStdDev(const std::int32_t *values, int n, float &mean);
float CalcBytesMean(const std::uint8_t *values, int n);
float CalcBytesStdDev(const std::uint8_t *values, int n, float &mean);
float CalcBytesCV(const std::uint8_t *values, int n);

// Slots of a grid drawn by hand: n slots share `space` pixels, each
// space / n (truncated), the leftover pixels one each to the first slots; the
// first slot starts at `start`, each next one a pixel after the end of the
// previous. A negative space counts as none; n <= 0 gives no slots.
std::vector<TLeftWidth> SpreadSlots(int space, int n, int start);

} // namespace pk
