// The `mosaro` driver: runs the core in-process and plays a script.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "run") != 0) {
        std::fprintf(stderr, "usage: mosaro run --data-root DIR [--family NAME] [--tablet] [--density D] [--script FILE]\n");
        return 2;
    }
    std::printf("mosaro: no puzzle support yet\n");
    return 0;
}
