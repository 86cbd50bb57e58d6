# shellcheck shell=sh
# For any POSIX sh: sourced, never run by itself.

# quietly COMMAND...
# Runs the command with its output held back: nothing is shown while it
# succeeds, and everything it printed, on either stream, goes to standard
# error when it fails (a compiler's "file:line: error" lines, say, which
# Ninja prints on standard output). Returns the command's status.
quietly()
{
    quietly_log=$("$@" 2>&1) && return 0
    quietly_status=$?
    printf '%s\n' "$quietly_log" >&2
    return "$quietly_status"
}
