#pragma once

#include "vellum/common/error_data.hpp"

#include <string>

namespace vellum {

//! The message of the EXCEPTION that fn raises, or a marker text when it raises none, so that
//! a test can compare the message itself and not only the type.
template <class EXCEPTION, class FUNCTION>
std::string ErrorMessage(FUNCTION fn) {
	try {
		fn();
	} catch (EXCEPTION &ex) {
		return ErrorData(ex).RawMessage();
	}
	return "(no exception raised)";
}

} // namespace vellum
