// isPrime in-process, on the millions of numbers that no dialogue can show.
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "is_prime.hpp"

namespace
{

TEST(IsPrime, AgreesWithSieveOfEratosthenes)
{
    const int limit = 3000000;
    std::vector<bool> composite(limit, false);

    for (int n = 2; n < limit; n++) {
        if (composite[static_cast<size_t>(n)])
            continue;
        for (long long multiple = 2LL * n; multiple < limit; multiple += n)
            composite[static_cast<size_t>(multiple)] = true;
    }
    for (int n = 0; n < limit; n++) {
        int expected = n >= 2 && !composite[static_cast<size_t>(n)];
        ASSERT_EQ(isPrime(n), expected) << "n = " << n;
    }
}

TEST(IsPrime, NearTheTopOfTheRange)
{
    EXPECT_EQ(isPrime(INT_MAX), 1);    // 2147483647
    EXPECT_EQ(isPrime(2147483629), 1); // the largest prime below it
    EXPECT_EQ(isPrime(2147483646), 0);
    EXPECT_EQ(isPrime(2147117569), 0); // 46337 squared, 46337 prime
    EXPECT_EQ(isPrime(2147395600), 0); // 46340 squared
    EXPECT_EQ(isPrime(2146654199), 0); // 46327 * 46337, two primes
}

TEST(IsPrime, NegativeNumbersAreNotPrime)
{
    EXPECT_EQ(isPrime(-7), 0);
    EXPECT_EQ(isPrime(-1), 0);
    EXPECT_EQ(isPrime(INT_MIN), 0);
}

} // namespace
