// circle_calc: prints the circumference and the area of a circle whose radius
// is a whole number, in single precision.
#include <cstdio>

#include "console.hpp"
#include "console_input.hpp"
#include "times_pi.hpp"

int
main(void)
{
    int r = 7;
    float kerulet;
    float terulet;

    console_begin();
    printf("Kerem az inputot (r): ");
    // Input that is not a number leaves the radius at 7.
    read_int(&r);

    // Formed in 64 bits, where neither can overflow.
    kerulet = times_pi(2 * static_cast<long long>(r));
    terulet = times_pi(static_cast<long long>(r) * r);

    printf("kerulet = %lf \n", static_cast<double>(kerulet));
    printf("terulet = %lf ", static_cast<double>(terulet));
    return console_exit_status("circle_calc");
}
