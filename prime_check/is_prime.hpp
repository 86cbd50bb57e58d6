#ifndef IS_PRIME_HPP
#define IS_PRIME_HPP

// Returns 1 when n is prime and 0 otherwise (0 and 1 and every negative
// number included), by trial division.
int isPrime(int n);

#endif
