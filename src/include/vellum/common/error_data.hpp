#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/parser/query_error_context.hpp"

#include <exception>
#include <string>
#include <unordered_map>

namespace vellum {

//! A caught error as a plain value: stored in results, kept by executors while
//! workers stop, merged, compared and thrown again on another thread. Built
//! from an exception's JSON text; owns the final message that users read (type
//! display name, "Error: ", message, query excerpt, internal-error hint).
//! No locking: one thread changes an object at a time.
class ErrorData {
public:
	//! No error.
	ErrorData();
	//! Parses the exception's what() text.
	explicit ErrorData(const std::exception &ex);
	ErrorData(ExceptionType type, const std::string &raw_message);
	//! Parses a JSON error text; other texts become INVALID errors.
	explicit ErrorData(const std::string &raw_message);

public:
	//! Throws an Exception of the stored type with the prefix and the raw
	//! message and the stored extra information.
	[[noreturn]] void Throw(const std::string &prepended_message = "") const;

	const ExceptionType &Type() const { return type; }
	bool HasError() const { return initialized; }
	const std::string &RawMessage() const { return raw_message; }
	//! The text shown to users.
	const std::string &Message() const { return final_message; }
	const std::unordered_map<std::string, std::string> &ExtraInfo() const { return extra_info; }

	//! Equal when both agree in being set, in type and in raw message.
	bool operator==(const ErrorData &other) const;
	bool operator!=(const ErrorData &other) const { return !(*this == other); }

	//! Resolves captured stack pointers into "stack_trace".
	void FinalizeError();
	//! Adds the query excerpt with caret (when a position is known) and any
	//! pending stack trace to the raw message.
	void AddErrorLocation(const std::string &query);
	//! Makes both messages the JSON error text.
	void ConvertErrorToJSON();
	//! Appends the other error's message to this one, or takes the other error
	//! whole when this holds none.
	void Merge(const ErrorData &other);

	void AddQueryLocation(optional_idx query_location);
	void AddQueryLocation(QueryErrorContext error_context);
	void AddQueryLocation(const ParsedExpression &expression);
	void AddQueryLocation(const TableRef &ref);

	//! The text with every NUL byte written as a backslash and "0".
	static std::string SanitizeErrorMessage(std::string error);
	std::string ConstructFinalMessage() const;

private:
	bool initialized;
	ExceptionType type;
	std::string raw_message;
	std::string final_message;
	std::unordered_map<std::string, std::string> extra_info;
};

} // namespace vellum
