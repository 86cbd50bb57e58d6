// calculator: adds, subtracts, multiplies or divides two real numbers, one
// operation after another, for as long as the user answers y.
#include <cstdio>

#include "console.hpp"
#include "console_input.hpp"

int
main(void)
{
    double first = 0;
    double second = 0;
    double result = 0;
    char operation = 0;
    char answer = ' ';
    char typed = 0;
    int go_on = 1;

    console_begin();
    while (go_on) {
        int valid = 1;

        printf("\nEnter the operation! (e.g.: 3 + 5): ");
        // As scanf("%lf %c %lf") reads it with glibc, on every C library: how
        // a malformed number is read is part of the dialogue.
        if (read_double(&first) != 1 || read_char(&operation) != 1 || read_double(&second) != 1) {
            printf("\nIncorrect format!");
            // At end of input no further operation can be read.
            if (!discard_rest_of_line())
                return console_exit_status("calculator");
            continue;
        }

        switch (operation) {
        case '+':
            result = first + second;
            break;
        case '-':
            result = first - second;
            break;
        case '*':
            result = first * second;
            break;
        case '/':
            // Catches negative zero too; an infinite or NaN divisor is divided by.
            if (second == 0) {
                printf("Cannot be divide by 0!");
                valid = 0;
            } else {
                result = first / second;
            }
            break;
        default:
            printf("Incorrect operation!");
            valid = 0;
            break;
        }
        if (valid)
            printf("\nThe result: %lf", result);

        printf("\nWould you like to continue? (y/n)");
        // At end of input nothing is typed and the answer keeps its earlier
        // value: the first blank ends the run, and after a y the next prompt
        // meets the end of input.
        if (read_char(&typed) == 1)
            answer = typed;
        go_on = answer == 'y' || answer == 'Y';
    }
    return console_exit_status("calculator");
}
