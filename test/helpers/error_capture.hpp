#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>

// Running code that should fail and handing its error to the test as a value, so that a
// test compares the message itself and not only the exception's type. The helpers catch
// only the exception type they are given; anything else escapes and fails the test on its
// own.

namespace vellum {

//! What the message helpers return when the code raises nothing, so that a missing error
//! shows as a mismatch against the expected message.
constexpr const char *NO_EXCEPTION_RAISED = "(no exception raised)";

//! The error that fn raises, parsed from its JSON text; an ErrorData without error
//! (HasError() false) when fn returns normally.
template <class FUNCTION>
ErrorData CaptureError(FUNCTION &&fn) {
	try {
		fn();
	} catch (std::exception &ex) {
		return ErrorData(ex);
	}
	return ErrorData();
}

//! As CaptureError, and a test failure when fn raises nothing.
template <class FUNCTION>
ErrorData CaptureExpectedError(FUNCTION &&fn) {
	auto error = CaptureError(fn);
	if (!error.HasError()) {
		ADD_FAILURE() << "expected an exception";
	}
	return error;
}

//! The raw message of the EXCEPTION that fn raises (any exception by default), or
//! NO_EXCEPTION_RAISED.
template <class EXCEPTION = std::exception, class FUNCTION>
std::string ErrorMessage(FUNCTION &&fn) {
	try {
		fn();
	} catch (EXCEPTION &ex) {
		return ErrorData(ex).RawMessage();
	}
	return NO_EXCEPTION_RAISED;
}

//! The type and raw message of the error that fn raises; INVALID and NO_EXCEPTION_RAISED
//! when it raises none.
template <class FUNCTION>
std::pair<ExceptionType, std::string> ErrorOf(FUNCTION &&fn) {
	auto error = CaptureError(fn);
	if (!error.HasError()) {
		return {ExceptionType::INVALID, NO_EXCEPTION_RAISED};
	}
	return {error.Type(), error.RawMessage()};
}

//! The raw message of the engine error that fn raises, checked to be of the given type: a
//! message of another type comes back prefixed with "(<type> error) ". Lookups carry errors
//! as data and throw them again as the base Exception, so the type is read from the error,
//! not from the C++ class.
template <class FUNCTION>
std::string TypedErrorMessage(ExceptionType type, FUNCTION &&fn) {
	try {
		fn();
	} catch (Exception &ex) {
		ErrorData error(ex);
		if (error.Type() != type) {
			return "(" + Exception::ExceptionTypeToString(error.Type()) + " error) " + error.RawMessage();
		}
		return error.RawMessage();
	}
	return NO_EXCEPTION_RAISED;
}

//! The whole JSON error text (what()) of the EXCEPTION that fn raises, or
//! NO_EXCEPTION_RAISED.
template <class EXCEPTION = Exception, class FUNCTION>
std::string ErrorTextOf(FUNCTION &&fn) {
	try {
		fn();
	} catch (EXCEPTION &ex) {
		return ex.what();
	}
	return NO_EXCEPTION_RAISED;
}

//! The message of the EXCEPTION that fn raises as its JSON text writes it, with the JSON
//! escapes left in place, or NO_EXCEPTION_RAISED.
template <class EXCEPTION = Exception, class FUNCTION>
std::string EscapedMessageOf(FUNCTION &&fn) {
	auto text = ErrorTextOf<EXCEPTION>(fn);
	if (text == NO_EXCEPTION_RAISED) {
		return text;
	}
	// The message member sits between its key and the next member.
	const std::string key = "\"exception_message\":\"";
	auto start = text.find(key) + key.size();
	auto end = text.find("\",\"", start);
	return text.substr(start, end - start);
}

} // namespace vellum
