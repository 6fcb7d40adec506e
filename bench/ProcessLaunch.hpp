#pragma once
// Start-up timing for benchmarks that measure a program from the outside.
//
//   const double s = bench::Launch({YUT_BINARY, "--help"}, "");
#include <string>
#include <vector>

namespace bench {

// Runs the program and waits for `line` on its standard error (then ends it), or for its exit when
// `line` is empty; returns the seconds from fork, or -1 when neither came within 10 s of silence.
// `seen`, when given, gets the whole line that held `line`.
double Launch(std::vector<const char*> argv, const std::string& line, std::string* seen = nullptr);

}  // namespace bench
