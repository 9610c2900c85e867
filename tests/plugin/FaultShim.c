/* Loaded with LD_PRELOAD into r10host to make the file system fail as some do:
 * R10_FAIL_RENAME_ONTO=TEXT  renaming a new file (NAME.tmp) onto a name holding TEXT fails with EBUSY,
 *                           as it does onto a bind-mounted file;
 * R10_FAIL_LINK=1            hard links fail with EPERM, as on FAT or some network shares. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

static int endsWith(const char *text, const char *end)
{
    const size_t n = strlen(text), m = strlen(end);
    return n >= m && strcmp(text + n - m, end) == 0;
}

int rename(const char *from, const char *to)
{
    static int (*next)(const char *, const char *);
    const char *onto = getenv("R10_FAIL_RENAME_ONTO");
    if (onto && *onto && endsWith(from, ".tmp") && strstr(to, onto)) {
        errno = EBUSY;
        return -1;
    }
    if (!next)
        next = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
    return next(from, to);
}

int link(const char *existing, const char *name)
{
    static int (*next)(const char *, const char *);
    const char *fail = getenv("R10_FAIL_LINK");
    if (fail && *fail) {
        errno = EPERM;
        return -1;
    }
    if (!next)
        next = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "link");
    return next(existing, name);
}
