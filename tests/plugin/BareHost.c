/* A host without Qt: loads the plug-in, optionally calls LibExit and dlclose, returns. */
#include <dlfcn.h>
#include <string.h>
int main(int argc, char **argv)
{
    void *library = dlopen(argv[1], RTLD_NOW);
    if (!library)
        return 10;
    if (argc > 2 && strchr(argv[2], 'e'))
        ((void (*)(void))dlsym(library, "LibExit"))();
    if (argc > 2 && strchr(argv[2], 'c'))
        return dlclose(library) == 0 ? 0 : 11;
    return 0;
}
