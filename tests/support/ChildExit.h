// How a test's forked child ends: with `_exit`, so that nothing the parent owns (its buffered streams, its
// static objects, the test framework's end-of-run work) runs a second time. In a build instrumented for
// coverage (tools/coverage) the child first writes its profile, which `_exit` would drop; a limit on the
// size of files that the child set must be lifted before, or the profile would end the child.
#pragma once

#include <unistd.h>

// The profile runtime's writer: linked into an instrumented build only, a null address otherwise.
extern "C" int __llvm_profile_write_file(void) __attribute__((weak));

namespace childexit {

[[noreturn]] inline void ExitChild(int code)
{
    if (__llvm_profile_write_file != nullptr) __llvm_profile_write_file();
    _exit(code);
}

} // namespace childexit
