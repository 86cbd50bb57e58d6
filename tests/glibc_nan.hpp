// glibc 2.36, which the releases are built with, takes "nan(" as a NaN and
// leaves the parenthesis unread; later versions (Debian 13's) read on to
// the closing parenthesis, as C asks, and refuse the number without one.
// The reader keeps the reading of the releases: where this glibc reads the
// later way, inputs that hold "nan(" cannot be held against it.
#ifndef GLIBC_NAN_HPP
#define GLIBC_NAN_HPP

#include <cctype>
#include <cstdio>
#include <string>

inline bool
reads_nan_parenthesis_on(const std::string &input)
{
    static const bool reads_on = [] {
        double value = 0;
        char after = 0;
        return std::sscanf("nan(1)x", "%lf%c", &value, &after) == 2 && after == 'x';
    }();
    std::string lower;
    for (char c : input)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return reads_on && lower.find("nan(") != std::string::npos;
}

#endif
