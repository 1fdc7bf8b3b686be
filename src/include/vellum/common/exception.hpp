#pragma once

#include "vellum/common/exception_format_value.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/query_error_context.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace vellum {

enum class CatalogType : uint8_t;
class EntryLookupInfo;
class Expression;
class LogicalType;
class ParsedExpression;
class TableRef;

//! The kind of an error. Stored in one byte; the display names that users read
//! are those of Exception::ExceptionTypeToString.
enum class ExceptionType : uint8_t {
	INVALID = 0,
	OUT_OF_RANGE = 1,
	CONVERSION = 2,
	UNKNOWN_TYPE = 3,
	DECIMAL = 4,
	MISMATCH_TYPE = 5,
	DIVIDE_BY_ZERO = 6,
	OBJECT_SIZE = 7,
	INVALID_TYPE = 8,
	SERIALIZATION = 9,
	TRANSACTION = 10,
	NOT_IMPLEMENTED = 11,
	EXPRESSION = 12,
	CATALOG = 13,
	PARSER = 14,
	PLANNER = 15,
	SCHEDULER = 16,
	EXECUTOR = 17,
	CONSTRAINT = 18,
	INDEX = 19,
	STAT = 20,
	CONNECTION = 21,
	SYNTAX = 22,
	SETTINGS = 23,
	BINDER = 24,
	NETWORK = 25,
	OPTIMIZER = 26,
	NULL_POINTER = 27,
	IO = 28,
	INTERRUPT = 29,
	FATAL = 30,
	INTERNAL = 31,
	INVALID_INPUT = 32,
	OUT_OF_MEMORY = 33,
	PERMISSION = 34,
	PARAMETER_NOT_RESOLVED = 35,
	PARAMETER_NOT_ALLOWED = 36,
	DEPENDENCY = 37,
	HTTP = 38,
	MISSING_EXTENSION = 39,
	AUTOLOAD = 40,
	SEQUENCE = 41,
	INVALID_CONFIGURATION = 42
};

//! The one error family of the engine. The whole content of an exception is
//! the JSON text handed to std::runtime_error ("exception_type",
//! "exception_message" and the extra information, all strings), returned by
//! what(); ErrorData parses it back. Throw sites construct the subclass that
//! names the kind; catch sites on any thread turn it into ErrorData.
class Exception : public std::runtime_error {
public:
	Exception(ExceptionType exception_type, const std::string &message);
	Exception(ExceptionType exception_type, const std::string &message,
	          const std::unordered_map<std::string, std::string> &extra_info);

public:
	//! The display name of a type ("Binder", "TransactionContext", ...), or
	//! "Unknown" for a code without one.
	static std::string ExceptionTypeToString(ExceptionType type);
	//! The type whose display name equals the text exactly, else INVALID.
	static ExceptionType StringToExceptionType(const std::string &type);

	//! The JSON error text of a type, a message and extra information. FATAL
	//! and INTERNAL errors capture the stack unless the extra information
	//! already carries a trace.
	static std::string ToJSON(ExceptionType type, const std::string &message);
	static std::string ToJSON(ExceptionType type, const std::string &message,
	                          const std::unordered_map<std::string, std::string> &extra_info);

	//! Fills a printf-style template from typed arguments; a mismatch between
	//! template and arguments raises InternalException naming the template.
	template <typename... ARGS>
	static std::string ConstructMessage(const std::string &msg, ARGS... params) {
		std::vector<ExceptionFormatValue> values;
		return ConstructMessageRecursive(msg, values, params...);
	}
	static std::string ConstructMessageRecursive(const std::string &msg, std::vector<ExceptionFormatValue> &values);
	template <class T, typename... ARGS>
	static std::string ConstructMessageRecursive(const std::string &msg, std::vector<ExceptionFormatValue> &values,
	                                             T param, ARGS... params) {
		values.push_back(ExceptionFormatValue::CreateFormatValue<T>(param));
		return ConstructMessageRecursive(msg, values, params...);
	}

	//! Whether an error of this type leaves the running transaction unusable.
	static bool InvalidatesTransaction(ExceptionType type);
	//! Whether an error of this type leaves the database unusable (FATAL only).
	static bool InvalidatesDatabase(ExceptionType type);
	//! Whether error-tolerant evaluation may turn an error of this type into NULL.
	static bool IsExecutionError(ExceptionType type);
	//! True while an exception propagates on the calling thread; destructors
	//! whose work may fail skip that work then.
	static bool UncaughtException();
	//! The readable stack trace of the calling thread.
	static std::string GetStackTrace(idx_t max_depth = 120);

	//! Records a valid location as "position"; an invalid one changes nothing.
	static void SetQueryLocation(optional_idx error_location, std::unordered_map<std::string, std::string> &extra_info);
	static std::unordered_map<std::string, std::string>
	InitializeExtraInfo(optional_idx error_location = optional_idx());
	static std::unordered_map<std::string, std::string> InitializeExtraInfo(const QueryErrorContext &context);
	//! The same, with the query location that the node carries.
	static std::unordered_map<std::string, std::string> InitializeExtraInfo(const ParsedExpression &expression);
	static std::unordered_map<std::string, std::string> InitializeExtraInfo(const Expression &expression);
	static std::unordered_map<std::string, std::string> InitializeExtraInfo(const TableRef &ref);
	static std::unordered_map<std::string, std::string> InitializeExtraInfo(const std::string &subtype,
	                                                                        optional_idx error_location);
};

// Each subclass fixes its ExceptionType and adds no state of its own. The forms:
// a finished message (never formatted, a "%" stays), a message with extra
// information, and a printf-style template with its arguments.

class OutOfRangeException : public Exception {
public:
	explicit OutOfRangeException(const std::string &msg);
	template <typename... ARGS>
	explicit OutOfRangeException(const std::string &msg, ARGS... params)
	    : OutOfRangeException(ConstructMessage(msg, params...)) {}
};

class ConversionException : public Exception {
public:
	explicit ConversionException(const std::string &msg);
	//! The message is kept as given; a valid location becomes "position".
	ConversionException(optional_idx error_location, const std::string &msg);
	template <typename... ARGS>
	explicit ConversionException(const std::string &msg, ARGS... params)
	    : ConversionException(ConstructMessage(msg, params...)) {}
	template <typename... ARGS>
	explicit ConversionException(optional_idx error_location, const std::string &msg, ARGS... params)
	    : ConversionException(error_location, ConstructMessage(msg, params...)) {}
};

class TypeMismatchException : public Exception {
public:
	explicit TypeMismatchException(const std::string &msg);
};

class InvalidTypeException : public Exception {
public:
	explicit InvalidTypeException(const std::string &msg);
};

class SerializationException : public Exception {
public:
	explicit SerializationException(const std::string &msg);
	template <typename... ARGS>
	explicit SerializationException(const std::string &msg, ARGS... params)
	    : SerializationException(ConstructMessage(msg, params...)) {}
};

class TransactionException : public Exception {
public:
	explicit TransactionException(const std::string &msg);
	template <typename... ARGS>
	explicit TransactionException(const std::string &msg, ARGS... params)
	    : TransactionException(ConstructMessage(msg, params...)) {}
};

class NotImplementedException : public Exception {
public:
	explicit NotImplementedException(const std::string &msg);
	template <typename... ARGS>
	explicit NotImplementedException(const std::string &msg, ARGS... params)
	    : NotImplementedException(ConstructMessage(msg, params...)) {}
};

class CatalogException : public Exception {
public:
	explicit CatalogException(const std::string &msg);
	CatalogException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info);
	template <typename... ARGS>
	explicit CatalogException(const std::string &msg, ARGS... params)
	    : CatalogException(ConstructMessage(msg, params...)) {}
	template <typename... ARGS>
	explicit CatalogException(QueryErrorContext error_context, const std::string &msg, ARGS... params)
	    : CatalogException(ConstructMessage(msg, params...), Exception::InitializeExtraInfo(error_context)) {}

	//! "%s with name %s does not exist%s!%s": the entry kind, the name, the AT
	//! clause of the lookup and a "Did you mean" hint when a suggestion is given.
	static CatalogException MissingEntry(const EntryLookupInfo &lookup_info, const std::string &suggestion);
	static CatalogException MissingEntry(CatalogType type, const std::string &name, const std::string &suggestion,
	                                     QueryErrorContext context = QueryErrorContext());
	//! "unrecognized %s \"%s\"" with the closest of the suggestions.
	static CatalogException MissingEntry(const std::string &type, const std::string &name,
	                                     const std::vector<std::string> &suggestions,
	                                     QueryErrorContext context = QueryErrorContext());
	//! "%s with name \"%s\" already exists!"
	static CatalogException EntryAlreadyExists(CatalogType type, const std::string &name,
	                                           QueryErrorContext context = QueryErrorContext());
};

class ParserException : public Exception {
public:
	explicit ParserException(const std::string &msg);
	ParserException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info);
	template <typename... ARGS>
	explicit ParserException(const std::string &msg, ARGS... params)
	    : ParserException(ConstructMessage(msg, params...)) {}
	template <typename... ARGS>
	explicit ParserException(optional_idx error_location, const std::string &msg, ARGS... params)
	    : ParserException(ConstructMessage(msg, params...), Exception::InitializeExtraInfo(error_location)) {}

	//! A syntax error: the message as given, "error_subtype" "SYNTAX_ERROR" and,
	//! when the location is set, "position". The query is not used.
	static ParserException SyntaxError(const std::string &query, const std::string &error_message,
	                                   optional_idx error_location);
};

class ExecutorException : public Exception {
public:
	explicit ExecutorException(const std::string &msg);
};

class ConstraintException : public Exception {
public:
	explicit ConstraintException(const std::string &msg);
	template <typename... ARGS>
	explicit ConstraintException(const std::string &msg, ARGS... params)
	    : ConstraintException(ConstructMessage(msg, params...)) {}
};

class ConnectionException : public Exception {
public:
	explicit ConnectionException(const std::string &msg);
};

class SyntaxException : public Exception {
public:
	explicit SyntaxException(const std::string &msg);
};

class BinderException : public Exception {
public:
	explicit BinderException(const std::string &msg);
	BinderException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info);
	template <typename... ARGS>
	explicit BinderException(const std::string &msg, ARGS... params)
	    : BinderException(ConstructMessage(msg, params...)) {}
	template <typename... ARGS>
	explicit BinderException(optional_idx error_location, const std::string &msg, ARGS... params)
	    : BinderException(ConstructMessage(msg, params...), Exception::InitializeExtraInfo(error_location)) {}
	template <typename... ARGS>
	explicit BinderException(QueryErrorContext error_context, const std::string &msg, ARGS... params)
	    : BinderException(ConstructMessage(msg, params...), Exception::InitializeExtraInfo(error_context)) {}
	template <typename... ARGS>
	explicit BinderException(const Expression &expression, const std::string &msg, ARGS... params)
	    : BinderException(ConstructMessage(msg, params...), Exception::InitializeExtraInfo(expression)) {}
	template <typename... ARGS>
	explicit BinderException(const ParsedExpression &expression, const std::string &msg, ARGS... params)
	    : BinderException(ConstructMessage(msg, params...), Exception::InitializeExtraInfo(expression)) {}
	template <typename... ARGS>
	explicit BinderException(const TableRef &ref, const std::string &msg, ARGS... params)
	    : BinderException(ConstructMessage(msg, params...), Exception::InitializeExtraInfo(ref)) {}

	//! No overload of a function accepts the argument types: "No function matches the given
	//! name and argument types '%s'. ..." with the call and the candidates (the text of every
	//! overload tried) listed; extra info "NO_MATCHING_FUNCTION", the name, the catalog and
	//! schema when given, the call and the candidates. Carries no query position: the caller
	//! adds the position of the call it reports.
	static BinderException NoMatchingFunction(const std::string &catalog_name, const std::string &schema_name,
	                                          const std::string &name, const vector<LogicalType> &arguments,
	                                          const vector<std::string> &candidates);
	//! An expression kind the clause does not accept: the message as given, extra info
	//! "UNSUPPORTED" and the expression's query position. Returned, not thrown.
	static BinderException Unsupported(const ParsedExpression &expression, const std::string &message);
	//! A column that no binding in scope has: "Referenced column \"%s\" not found in FROM
	//! clause!" with the candidates titled "Candidate bindings", or, without candidates,
	//! "Referenced column \"%s\" was not found because the FROM clause is missing". Extra info
	//! "COLUMN_NOT_FOUND", the name, the candidates joined by "," and the position.
	static BinderException ColumnNotFound(const std::string &name, const vector<std::string> &similar_bindings,
	                                      optional_idx query_location = optional_idx());
};

class IOException : public Exception {
public:
	explicit IOException(const std::string &msg);
	IOException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info);
	template <typename... ARGS>
	explicit IOException(const std::string &msg, ARGS... params) : IOException(ConstructMessage(msg, params...)) {}
	template <typename... ARGS>
	explicit IOException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info,
	                     ARGS... params)
	    : IOException(ConstructMessage(msg, params...), extra_info) {}
};

//! Raised by long-running work that finds its client context's interrupt flag set.
class InterruptException : public Exception {
public:
	InterruptException();
};

class FatalException : public Exception {
public:
	explicit FatalException(const std::string &msg) : FatalException(ExceptionType::FATAL, msg) {}
	FatalException(ExceptionType type, const std::string &msg);
	template <typename... ARGS>
	explicit FatalException(const std::string &msg, ARGS... params)
	    : FatalException(ConstructMessage(msg, params...)) {}
};

//! A broken invariant of the engine: a bug, never bad input.
class InternalException : public Exception {
public:
	explicit InternalException(const std::string &msg);
	template <typename... ARGS>
	explicit InternalException(const std::string &msg, ARGS... params)
	    : InternalException(ConstructMessage(msg, params...)) {}
};

class InvalidInputException : public Exception {
public:
	explicit InvalidInputException(const std::string &msg);
	InvalidInputException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info);
	template <typename... ARGS>
	explicit InvalidInputException(const std::string &msg, ARGS... params)
	    : InvalidInputException(ConstructMessage(msg, params...)) {}
	template <typename... ARGS>
	explicit InvalidInputException(const Expression &expression, const std::string &msg, ARGS... params)
	    : InvalidInputException(ConstructMessage(msg, params...), Exception::InitializeExtraInfo(expression)) {}
};

//! Memory ran out. Every message is extended once by the list of remedies.
class OutOfMemoryException : public Exception {
public:
	explicit OutOfMemoryException(const std::string &msg);
	template <typename... ARGS>
	explicit OutOfMemoryException(const std::string &msg, ARGS... params)
	    : OutOfMemoryException(ConstructMessage(msg, params...)) {}

	//! The message followed by the remedies and the address of the tuning
	//! guide; a message that already names that address is returned unchanged.
	static std::string ExtendOutOfMemoryError(const std::string &msg);
};

class PermissionException : public Exception {
public:
	explicit PermissionException(const std::string &msg);
	template <typename... ARGS>
	explicit PermissionException(const std::string &msg, ARGS... params)
	    : PermissionException(ConstructMessage(msg, params...)) {}
};

//! An expression holding a prepared-statement parameter still has no type.
class ParameterNotResolvedException : public Exception {
public:
	ParameterNotResolvedException();
};

class ParameterNotAllowedException : public Exception {
public:
	explicit ParameterNotAllowedException(const std::string &msg);
	template <typename... ARGS>
	explicit ParameterNotAllowedException(const std::string &msg, ARGS... params)
	    : ParameterNotAllowedException(ConstructMessage(msg, params...)) {}
};

class DependencyException : public Exception {
public:
	explicit DependencyException(const std::string &msg);
	template <typename... ARGS>
	explicit DependencyException(const std::string &msg, ARGS... params)
	    : DependencyException(ConstructMessage(msg, params...)) {}
};

class MissingExtensionException : public Exception {
public:
	explicit MissingExtensionException(const std::string &msg);
	template <typename... ARGS>
	explicit MissingExtensionException(const std::string &msg, ARGS... params)
	    : MissingExtensionException(ConstructMessage(msg, params...)) {}
};

//! Automatic installation of a required extension failed.
class AutoloadException : public Exception {
public:
	AutoloadException(const std::string &extension_name, const std::string &message);
};

class SequenceException : public Exception {
public:
	explicit SequenceException(const std::string &msg);
	template <typename... ARGS>
	explicit SequenceException(const std::string &msg, ARGS... params)
	    : SequenceException(ConstructMessage(msg, params...)) {}
};

class InvalidConfigurationException : public Exception {
public:
	explicit InvalidConfigurationException(const std::string &msg);
	InvalidConfigurationException(const std::string &msg,
	                              const std::unordered_map<std::string, std::string> &extra_info);
	template <typename... ARGS>
	explicit InvalidConfigurationException(const std::string &msg, ARGS... params)
	    : InvalidConfigurationException(ConstructMessage(msg, params...)) {}
};

} // namespace vellum
