#include "is_prime.hpp"

int
isPrime(int n)
{
    int result = 1;
    int divisor = 2;

    if (n < 2)
        return 0;
    // A composite n has a divisor no larger than its square root, so the
    // candidates can stop there. The bound is written as a division because
    // divisor * divisor overflows near the top of the int range.
    while (divisor <= n / divisor) {
        if (n % divisor == 0) {
            result = 0;
            break;
        }
        divisor++;
    }
    return result;
}
