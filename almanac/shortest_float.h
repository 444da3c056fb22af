#pragma once
// The shortest decimal text that reads back as the same single-precision
// value, laid out as std::to_chars(float) lays it out: plain digits or an
// exponent, whichever is shorter, plain on a tie ("6.5", "0.1", "1e+20",
// "1e-05"). Written here because not every C++ library we build with has a
// floating-point to_chars. NaN and the infinities give "nan", "inf", "-inf".

#include <string>

namespace zkp {

std::string shortestText(float value);

}  // namespace zkp
