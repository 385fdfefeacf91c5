#pragma once

#include <cstdarg>
#include <string>

#if defined(__GNUC__)
#define VEXIL_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VEXIL_PRINTF(fmt, args)
#endif

// printf-style formatting into a string of any length: nothing is ever cut.
std::string formatString(const char* format, ...) VEXIL_PRINTF(1, 2);
std::string vformatString(const char* format, va_list args);
