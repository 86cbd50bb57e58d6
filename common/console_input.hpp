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

// Reads a real number from standard input as the scanf("%lf") of glibc
// 2.36 (Debian 12's) does, whatever the C library: the same characters are
// taken, the same ones lost, and the same value stored, rounded correctly.
// After white space come an optional sign, then "nan", "inf" or "infinity"
// in any case, or a decimal number with an optional fraction and exponent,
// or a hexadecimal one after "0x" with a binary exponent after "p". Returns
// what read_int returns.
//
// Like glibc, it takes every character that could still continue a number
// and leaves only the first that cannot unread: after "1e+x" the e and the
// sign are lost, 1 is stored and the x is next; "0x." stores 0; "0xg" and
// "-x" store nothing and leave the g or the x. A word cut short ("infin ",
// "nax") stores nothing and loses all it read, the character that broke it
// included.
int read_double(double *value);

// Reads the next character that is not white space, as scanf(" %c") does.
// Returns 1 when one was stored in *value, and EOF at end of input.
int read_char(char *value);

// Reads standard input up to and including the next line feed. Returns 1 when
// the line feed was found, 0 when input ended first.
int discard_rest_of_line(void);

#endif
