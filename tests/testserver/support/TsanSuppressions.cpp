// Debian's cpp-httplib is a prebuilt library that ThreadSanitizer did not instrument. Its function-local
// statics (the request-line pattern) are read on the inlined fast path of their one-time
// initialisation, which the sanitizer cannot see, so the first requests served at once look like a
// race inside the library. Reports whose stack runs through that library are set aside; races in our
// own code still show.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
