// What a fuzz target asserts about its code: a broken promise stops the run
// with a message, and libFuzzer keeps the input that broke it.
#pragma once

namespace fuzz {

// Aborts (a crash libFuzzer records) with what when holds is false.
void Check(bool holds, const char* what);

}  // namespace fuzz
