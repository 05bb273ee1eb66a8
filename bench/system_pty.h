#pragma once
// openpty() and forkpty() are declared in a header of each system's own.

#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

#if defined(__linux__)
#include <pty.h>
#elif defined(__APPLE__) || defined(__OpenBSD__) || defined(__NetBSD__)
#include <util.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <libutil.h>
#else
#error "no known header declares openpty() on this system"
#endif
