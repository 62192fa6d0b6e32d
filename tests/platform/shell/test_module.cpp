// A tiny plug-in module for the module-loading tests.
extern "C" int KXTESTENTRY(int x) {
    return x * 2;
}
