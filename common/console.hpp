// The console of a dialogue: its start, and at its end whether it failed.
#ifndef CONSOLE_HPP
#define CONSOLE_HPP

// Sets up standard input and output for a dialogue; main calls it first.
// From then on, whatever was written to standard output is flushed right
// before the program asks the system for more input, and not otherwise: a
// prompt is always on its way before the program waits, and a script fed
// to the program costs one write per read, not one per prompt. Where the C
// library cannot hook the reads, standard output is unbuffered instead.
// This covers C standard I/O (printf, scanf, getchar and the like) only:
// what a program wrote to std::cout would not be flushed by it.
// Once a write of standard output has failed, the next read finds end of
// input, so that a dialogue nobody can see ends instead of going on for as
// long as input comes. (Without the hook, the readers of console_input see
// to it, which is why the programs read through them.)
void console_begin(void);

// Returns the exit status for main once the dialogue is over. Standard output
// is flushed first; then, when it could not be written, or standard input
// could not be read, one line saying so goes to standard error, in the form
//   prime_check: cannot write standard output: No space left on device
// and the status is 1. Otherwise it is 0. End of input is no failure.
int console_exit_status(const char *program);

#endif
