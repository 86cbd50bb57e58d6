// triangle_check: says whether three whole numbers can be the sides of a
// triangle, each strictly less than the sum of the other two.
#include <cstdio>

#include "console.hpp"
#include "console_input.hpp"

int
main(void)
{
    int A = 0;
    int B = 0;
    int C = 0;

    console_begin();
    printf("kérem az A, B, C, értékét:");
    // The reading stops at the first value that is not a number; that value
    // and those after it stay 0.
    if (read_int(&A) == 1 && read_int(&B) == 1)
        read_int(&C);

    // In 64 bits no sum of two ints can overflow.
    if (static_cast<long long>(A) + B > C && static_cast<long long>(A) + C > B &&
        static_cast<long long>(B) + C > A)
        printf("lehet háromszög");
    else
        printf("nem lehet háromszög");
    return console_exit_status("triangle_check");
}
