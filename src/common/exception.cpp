#include "vellum/common/exception.hpp"

#include "vellum/common/stack_trace.hpp"
#include "vellum/common/string_util.hpp"

#include <cstring>
#include <exception>

namespace vellum {

namespace {

struct ExceptionEntry {
	ExceptionType type;
	char text[48];
};

// Display names of the exception types. NETWORK has none and shows as "Unknown".
const ExceptionEntry EXCEPTION_MAP[] = {{ExceptionType::INVALID, "Invalid"},
                                        {ExceptionType::OUT_OF_RANGE, "Out of Range"},
                                        {ExceptionType::CONVERSION, "Conversion"},
                                        {ExceptionType::UNKNOWN_TYPE, "Unknown Type"},
                                        {ExceptionType::DECIMAL, "Decimal"},
                                        {ExceptionType::MISMATCH_TYPE, "Mismatch Type"},
                                        {ExceptionType::DIVIDE_BY_ZERO, "Divide by Zero"},
                                        {ExceptionType::OBJECT_SIZE, "Object Size"},
                                        {ExceptionType::INVALID_TYPE, "Invalid type"},
                                        {ExceptionType::SERIALIZATION, "Serialization"},
                                        {ExceptionType::TRANSACTION, "TransactionContext"},
                                        {ExceptionType::NOT_IMPLEMENTED, "Not implemented"},
                                        {ExceptionType::EXPRESSION, "Expression"},
                                        {ExceptionType::CATALOG, "Catalog"},
                                        {ExceptionType::PARSER, "Parser"},
                                        {ExceptionType::BINDER, "Binder"},
                                        {ExceptionType::PLANNER, "Planner"},
                                        {ExceptionType::SCHEDULER, "Scheduler"},
                                        {ExceptionType::EXECUTOR, "Executor"},
                                        {ExceptionType::CONSTRAINT, "Constraint"},
                                        {ExceptionType::INDEX, "Index"},
                                        {ExceptionType::STAT, "Stat"},
                                        {ExceptionType::CONNECTION, "Connection"},
                                        {ExceptionType::SYNTAX, "Syntax"},
                                        {ExceptionType::SETTINGS, "Settings"},
                                        {ExceptionType::OPTIMIZER, "Optimizer"},
                                        {ExceptionType::NULL_POINTER, "NullPointer"},
                                        {ExceptionType::IO, "IO"},
                                        {ExceptionType::INTERRUPT, "INTERRUPT"},
                                        {ExceptionType::FATAL, "FATAL"},
                                        {ExceptionType::INTERNAL, "INTERNAL"},
                                        {ExceptionType::INVALID_INPUT, "Invalid Input"},
                                        {ExceptionType::OUT_OF_MEMORY, "Out of Memory"},
                                        {ExceptionType::PERMISSION, "Permission"},
                                        {ExceptionType::PARAMETER_NOT_RESOLVED, "Parameter Not Resolved"},
                                        {ExceptionType::PARAMETER_NOT_ALLOWED, "Parameter Not Allowed"},
                                        {ExceptionType::DEPENDENCY, "Dependency"},
                                        {ExceptionType::MISSING_EXTENSION, "Missing Extension"},
                                        {ExceptionType::HTTP, "HTTP"},
                                        {ExceptionType::AUTOLOAD, "Extension Autoloading"},
                                        {ExceptionType::SEQUENCE, "Sequence"},
                                        {ExceptionType::INVALID_CONFIGURATION, "Invalid Configuration"}};

//! Internal and fatal errors capture this many frames.
constexpr idx_t EXCEPTION_STACK_DEPTH = 120;

} // namespace

Exception::Exception(ExceptionType exception_type, const std::string &message)
    : std::runtime_error(ToJSON(exception_type, message)) {}

Exception::Exception(ExceptionType exception_type, const std::string &message,
                     const std::unordered_map<std::string, std::string> &extra_info)
    : std::runtime_error(ToJSON(exception_type, message, extra_info)) {}

std::string Exception::ToJSON(ExceptionType type, const std::string &message) {
	std::unordered_map<std::string, std::string> extra_info;
	return ToJSON(type, message, extra_info);
}

std::string Exception::ToJSON(ExceptionType type, const std::string &message,
                              const std::unordered_map<std::string, std::string> &extra_info) {
	if (type != ExceptionType::FATAL && type != ExceptionType::INTERNAL) {
		return StringUtil::ExceptionToJSONMap(type, message, extra_info);
	}
	// internal and fatal errors are bugs or lost databases: keep where they arose,
	// unless the error is being re-raised with a trace it already carries
	auto extended = extra_info;
	if (extended.find("stack_trace_pointers") == extended.end() && extended.find("stack_trace") == extended.end()) {
		extended["stack_trace_pointers"] = StackTrace::GetStacktracePointers(EXCEPTION_STACK_DEPTH);
	}
	return StringUtil::ExceptionToJSONMap(type, message, extended);
}

std::string Exception::ExceptionTypeToString(ExceptionType type) {
	for (auto &entry : EXCEPTION_MAP) {
		if (entry.type == type) {
			return entry.text;
		}
	}
	return "Unknown";
}

ExceptionType Exception::StringToExceptionType(const std::string &type) {
	for (auto &entry : EXCEPTION_MAP) {
		if (type == entry.text) {
			return entry.type;
		}
	}
	return ExceptionType::INVALID;
}

std::string Exception::ConstructMessageRecursive(const std::string &msg, std::vector<ExceptionFormatValue> &values) {
	return ExceptionFormatValue::Format(msg, values);
}

bool Exception::InvalidatesTransaction(ExceptionType type) {
	switch (type) {
	case ExceptionType::CATALOG:
	case ExceptionType::PARSER:
	case ExceptionType::CONNECTION:
	case ExceptionType::BINDER:
	case ExceptionType::PERMISSION:
	case ExceptionType::PARAMETER_NOT_ALLOWED:
		return false;
	default:
		return true;
	}
}

bool Exception::InvalidatesDatabase(ExceptionType type) {
	return type == ExceptionType::FATAL;
}

bool Exception::IsExecutionError(ExceptionType type) {
	switch (type) {
	case ExceptionType::OUT_OF_RANGE:
	case ExceptionType::CONVERSION:
	case ExceptionType::INVALID_INPUT:
		return true;
	default:
		return false;
	}
}

bool Exception::UncaughtException() {
	return std::uncaught_exceptions() > 0;
}

std::string Exception::GetStackTrace(idx_t max_depth) {
	return StackTrace::ResolveStacktraceSymbols(StackTrace::GetStacktracePointers(max_depth));
}

void Exception::SetQueryLocation(optional_idx error_location,
                                 std::unordered_map<std::string, std::string> &extra_info) {
	if (error_location.IsValid()) {
		extra_info["position"] = std::to_string(error_location.GetIndex());
	}
}

std::unordered_map<std::string, std::string> Exception::InitializeExtraInfo(optional_idx error_location) {
	std::unordered_map<std::string, std::string> result;
	SetQueryLocation(error_location, result);
	return result;
}

std::unordered_map<std::string, std::string> Exception::InitializeExtraInfo(const QueryErrorContext &context) {
	return InitializeExtraInfo(context.query_location);
}

std::unordered_map<std::string, std::string> Exception::InitializeExtraInfo(const std::string &subtype,
                                                                            optional_idx error_location) {
	std::unordered_map<std::string, std::string> result;
	result["error_subtype"] = subtype;
	SetQueryLocation(error_location, result);
	return result;
}

} // namespace vellum
