// The end of a dialogue: whether the console itself failed.
#ifndef CONSOLE_HPP
#define CONSOLE_HPP

// Returns the exit status for main once the dialogue is over. Standard output
// is flushed; when it could not be written, or standard input could not be
// read, one line saying so goes to standard error, in the form
//   prime_check: cannot write standard output: No space left on device
// and the status is 1. Otherwise it is 0. End of input is no failure.
int console_exit_status(const char *program);

#endif
