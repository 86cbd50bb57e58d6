// circle_calc: prints the circumference and the area of a circle whose radius
// is a whole number, in single precision.
#include <cmath>
#include <cstdio>

#include "console_input.hpp"

// Wide enough for any product of a 63-bit whole number and a 24-bit significand.
__extension__ typedef unsigned __int128 uint128;

// The single-precision number nearest to whole * pi, ties to even. Pi here is
// the single-precision 3.141593, whose significand 0xC90FDC times 2^-22 it is.
// The product is formed exactly and rounded once: beyond 2^53 a double could
// not hold it, and rounding twice could miss the nearest number.
static float
times_pi(long long whole)
{
    const unsigned long long pi_significand = 0xC90FDC;
    const int pi_exponent = -22;
    const uint128 significand_end = static_cast<uint128>(1) << 24;
    unsigned long long magnitude = static_cast<unsigned long long>(whole);
    uint128 product;
    int shift = 0;
    float rounded;

    if (whole < 0)
        magnitude = 0 - magnitude;
    product = static_cast<uint128>(magnitude) * pi_significand;

    // Keep the 24 leading bits; round what is dropped to nearest, ties to even.
    while ((product >> shift) >= significand_end)
        shift++;
    if (shift > 0) {
        uint128 kept = product >> shift;
        uint128 dropped = product - (kept << shift);
        uint128 half = static_cast<uint128>(1) << (shift - 1);
        if (dropped > half || (dropped == half && (kept & 1) != 0))
            kept++;
        product = kept;
    }
    // At most 2^24 now, so the conversion and the scaling are both exact.
    rounded = std::ldexp(static_cast<float>(static_cast<unsigned long long>(product)),
                         shift + pi_exponent);
    return whole < 0 ? -rounded : rounded;
}

int
main(void)
{
    int r = 7;
    float kerulet;
    float terulet;

    printf("Kerem az inputot (r): ");
    fflush(stdout);
    // Input that is not a number leaves the radius at 7.
    read_int(&r);

    // Formed in 64 bits, where neither can overflow.
    kerulet = times_pi(2 * static_cast<long long>(r));
    terulet = times_pi(static_cast<long long>(r) * r);

    printf("kerulet = %lf \n", static_cast<double>(kerulet));
    printf("terulet = %lf ", static_cast<double>(terulet));
    return 0;
}
