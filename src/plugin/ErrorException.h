#pragma once

// Built with MinGW for 32-bit Windows, the exports report an error as this Windows exception
// instead of a C++ one: non-continuable, one argument, the address of the message (UTF-8,
// NUL-terminated, valid until the next error).
#if defined(_WIN32) && defined(__i386__) && !defined(_MSC_VER)
#define R10PH_ERROR_EXCEPTION 0xE0523130u
#endif
