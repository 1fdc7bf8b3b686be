#pragma once

#include "vellum/common/exception_format_value.hpp"

#include <string>
#include <vector>

namespace vellum {

//! Fills a printf-style template from format values. Integers are 128 bits
//! wide: without a length modifier the whole value is printed, a modifier
//! truncates it first as C's printf would. String precision and width count
//! UTF-8 code points. Errors in the template raise InvalidInputException.
std::string PrintfFormat(const std::string &format, const std::vector<ExceptionFormatValue> &values);

} // namespace vellum
