#include "times_pi.hpp"

#include <cmath>

// The number of bits that value needs: 0 for 0.
static int
bit_length(unsigned long long value)
{
    int bits = 0;

    for (; value != 0; value >>= 1)
        bits++;
    return bits;
}

// The single-precision number nearest to whole * pi, ties to even. Pi here is
// 3.141593 rounded to single precision, which is exactly 0xC90FDC / 2^22
// (3.14159297943115234375): a 24-bit whole number, scaled. The product is
// formed exactly and rounded once: beyond 2^53 a double could not hold it,
// and rounding twice could miss the nearest number.
float
times_pi(long long whole)
{
    const unsigned long long pi_significand = 0xC90FDC;
    const int pi_exponent = -22;
    const unsigned long long low_32_bits = 0xFFFFFFFF;
    unsigned long long magnitude = static_cast<unsigned long long>(whole);
    int shift = 0;
    float rounded;

    if (whole < 0)
        magnitude = 0 - magnitude;

    // The product needs up to 87 bits. It is held as high * 2^64 + low, put
    // together from the products of the two 32-bit halves of the magnitude,
    // each of which fits in 64 bits.
    unsigned long long low_product = (magnitude & low_32_bits) * pi_significand;
    unsigned long long high_product = (magnitude >> 32) * pi_significand;
    unsigned long long low = low_product + (high_product << 32);
    unsigned long long high = (high_product >> 32) + (low < low_product ? 1 : 0);
    unsigned long long kept = low;

    // Keep the 24 leading bits; round what is dropped to nearest, ties to even.
    // At most 63 bits are dropped, so they all lie in the low word.
    if (high != 0)
        shift = 64 + bit_length(high) - 24;
    else if (bit_length(low) > 24)
        shift = bit_length(low) - 24;
    if (shift > 0) {
        unsigned long long dropped = low & ((1ULL << shift) - 1);
        unsigned long long half = 1ULL << (shift - 1);
        kept = (low >> shift) | (high << (64 - shift));
        if (dropped > half || (dropped == half && (kept & 1) != 0))
            kept++;
    }
    // At most 2^24 now, so the conversion and the scaling are both exact.
    rounded = std::ldexp(static_cast<float>(kept), shift + pi_exponent);
    return whole < 0 ? -rounded : rounded;
}
