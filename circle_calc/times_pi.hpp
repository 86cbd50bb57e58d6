#ifndef TIMES_PI_HPP
#define TIMES_PI_HPP

// The single-precision number nearest to whole * pi, ties to even, where pi
// is the single-precision number nearest to 3.141593: the exact product,
// rounded once, for every long long.
float times_pi(long long whole);

#endif
