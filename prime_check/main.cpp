// prime_check: asks for a whole number until it gets a usable one, then says
// whether it is prime.
#include <cstdio>

#include "console.hpp"
#include "console_input.hpp"
#include "is_prime.hpp"

int
main(void)
{
    int number = 0;
    int valid;

    console_begin();
    do {
        valid = 1;
        printf("Adja meg a szamot: ");
        if (read_int(&number) != 1) {
            printf("\nHibas beolvasas!");
            // At end of input no further attempt can succeed.
            if (!discard_rest_of_line())
                return console_exit_status("prime_check");
            valid = 0;
        } else if (number < 0) {
            // The rest of the line is kept: the next attempt reads from it.
            printf("Pozitiv szamot adjon meg!");
            valid = 0;
        }
    } while (!valid);

    if (isPrime(number) == 1)
        printf("Az adott szam prim.");
    else
        printf("Az adott szam nem prim.");
    return console_exit_status("prime_check");
}
