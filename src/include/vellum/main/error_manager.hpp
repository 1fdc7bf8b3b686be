#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/exception_format_value.hpp"

#include <map>
#include <string>
#include <vector>

namespace vellum {

class ClientContext;
class DatabaseInstance;

//! The errors whose texts an embedding program may replace.
enum class ErrorType : uint16_t {
	UNSIGNED_EXTENSION = 0,
	INVALIDATED_TRANSACTION = 1,
	INVALIDATED_DATABASE = 2,
	//! The number of types, not a type.
	ERROR_COUNT = 3,
	INVALID = 65535
};

//! The replaceable error texts of one database, owned by its configuration. Texts are
//! registered before the database is shared between threads (no lock).
class ErrorManager {
public:
	//! The message of the type: the registered text, else the built-in one, filled with the
	//! values. InternalException for a type that has no text.
	std::string FormatExceptionRecursive(ErrorType error_type, std::vector<ExceptionFormatValue> &values);

	template <typename... ARGS>
	std::string FormatException(ErrorType error_type, ARGS... params) {
		std::vector<ExceptionFormatValue> values;
		return FormatExceptionRecursive(error_type, values, params...);
	}
	template <class T, typename... ARGS>
	std::string FormatExceptionRecursive(ErrorType error_type, std::vector<ExceptionFormatValue> &values, T param,
	                                     ARGS... params) {
		values.push_back(ExceptionFormatValue::CreateFormatValue<T>(param));
		return FormatExceptionRecursive(error_type, values, params...);
	}

	//! Registers a replacement text; the first text registered for a type stays.
	void AddCustomError(ErrorType type, std::string new_error);

	//! The exception for text that is not valid UTF-8, naming where it was found (not thrown).
	static InvalidInputException InvalidUnicodeError(const std::string &input, const std::string &context);
	//! The FATAL error of a query on an invalidated database.
	static FatalException InvalidatedDatabase(ClientContext &context, const std::string &invalidated_message);
	//! The error of a statement in an invalidated transaction.
	static TransactionException InvalidatedTransaction(ClientContext &context);

	static ErrorManager &Get(ClientContext &context);
	static ErrorManager &Get(DatabaseInstance &db);

private:
	std::map<ErrorType, std::string> custom_errors;
};

} // namespace vellum
