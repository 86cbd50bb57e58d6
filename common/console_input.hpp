// Careful console input shared by the programs that read from a person.
// Every reader here takes input as ended once standard output has failed:
// nobody sees the answers any more, and the dialogue then stops as it would
// at end of input instead of going on unseen, whether or not the C library
// lets the console hook its reads.
#ifndef CONSOLE_INPUT_HPP
#define CONSOLE_INPUT_HPP

// Reads a whole number from standard input the way scanf("%d") does: white
// space (line feeds included) is skipped, then an optional sign and decimal
// digits are taken, and the first character that cannot continue the number
// is left unread. Returns 1 when a number was stored in *value, 0 when nothing
// was, and EOF when input ended before anything but white space was seen.
//
// Unlike "%d", a number outside the range of int is consumed but not stored:
// the result is 0 and *value keeps what it held.
int read_int(int *value);

// Reads standard input up to and including the next line feed. Returns 1 when
// the line feed was found, 0 when input ended first.
int discard_rest_of_line(void);

// Reads standard input as scanf(format, ...) does, and returns what it
// returns; once standard output has failed, reads nothing and returns EOF.
[[gnu::format(scanf, 1, 2)]] int scan_input(const char *format, ...);

#endif
