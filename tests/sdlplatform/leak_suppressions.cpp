// Leaks inside system libraries these tests call are theirs; the leak checker still reports ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libspeechd.so\n"; }
// The speech library's leak is allocated inside glibc, which the fast unwinder cannot walk out of;
// the full unwinder reaches the library the suppression names.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
