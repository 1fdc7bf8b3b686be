#include "vellum/common/exception.hpp"

#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

//! Where users read how to fit a workload into memory. Also the marker that a
//! message was extended already.
const char *const TUNING_GUIDE_ADDRESS = "https://vellum.dev/docs/guides/performance/how_to_tune_workloads";

} // namespace

OutOfRangeException::OutOfRangeException(const std::string &msg) : Exception(ExceptionType::OUT_OF_RANGE, msg) {}

ConversionException::ConversionException(const std::string &msg) : Exception(ExceptionType::CONVERSION, msg) {}

ConversionException::ConversionException(optional_idx error_location, const std::string &msg)
    : Exception(ExceptionType::CONVERSION, msg, Exception::InitializeExtraInfo(error_location)) {}

TypeMismatchException::TypeMismatchException(const std::string &msg) : Exception(ExceptionType::MISMATCH_TYPE, msg) {}

InvalidTypeException::InvalidTypeException(const std::string &msg) : Exception(ExceptionType::INVALID_TYPE, msg) {}

SerializationException::SerializationException(const std::string &msg) : Exception(ExceptionType::SERIALIZATION, msg) {}

TransactionException::TransactionException(const std::string &msg) : Exception(ExceptionType::TRANSACTION, msg) {}

NotImplementedException::NotImplementedException(const std::string &msg)
    : Exception(ExceptionType::NOT_IMPLEMENTED, msg) {}

CatalogException::CatalogException(const std::string &msg) : Exception(ExceptionType::CATALOG, msg) {}

CatalogException::CatalogException(const std::string &msg,
                                   const std::unordered_map<std::string, std::string> &extra_info)
    : Exception(ExceptionType::CATALOG, msg, extra_info) {}

ParserException::ParserException(const std::string &msg) : Exception(ExceptionType::PARSER, msg) {}

ParserException::ParserException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info)
    : Exception(ExceptionType::PARSER, msg, extra_info) {}

ParserException ParserException::SyntaxError(const std::string &, const std::string &error_message,
                                             optional_idx error_location) {
	return ParserException(error_message, Exception::InitializeExtraInfo("SYNTAX_ERROR", error_location));
}

ExecutorException::ExecutorException(const std::string &msg) : Exception(ExceptionType::EXECUTOR, msg) {}

ConstraintException::ConstraintException(const std::string &msg) : Exception(ExceptionType::CONSTRAINT, msg) {}

ConnectionException::ConnectionException(const std::string &msg) : Exception(ExceptionType::CONNECTION, msg) {}

SyntaxException::SyntaxException(const std::string &msg) : Exception(ExceptionType::SYNTAX, msg) {}

BinderException::BinderException(const std::string &msg) : Exception(ExceptionType::BINDER, msg) {}

BinderException::BinderException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info)
    : Exception(ExceptionType::BINDER, msg, extra_info) {}

IOException::IOException(const std::string &msg) : Exception(ExceptionType::IO, msg) {}

IOException::IOException(const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info)
    : Exception(ExceptionType::IO, msg, extra_info) {}

InterruptException::InterruptException() : Exception(ExceptionType::INTERRUPT, "Interrupted!") {}

FatalException::FatalException(ExceptionType type, const std::string &msg) : Exception(type, msg) {}

InternalException::InternalException(const std::string &msg) : Exception(ExceptionType::INTERNAL, msg) {}

InvalidInputException::InvalidInputException(const std::string &msg) : Exception(ExceptionType::INVALID_INPUT, msg) {}

InvalidInputException::InvalidInputException(const std::string &msg,
                                             const std::unordered_map<std::string, std::string> &extra_info)
    : Exception(ExceptionType::INVALID_INPUT, msg, extra_info) {}

OutOfMemoryException::OutOfMemoryException(const std::string &msg)
    : Exception(ExceptionType::OUT_OF_MEMORY, ExtendOutOfMemoryError(msg)) {}

std::string OutOfMemoryException::ExtendOutOfMemoryError(const std::string &msg) {
	if (StringUtil::Contains(msg, TUNING_GUIDE_ADDRESS)) {
		return msg;
	}
	std::string result = msg;
	result += "\n\nPossible solutions:\n";
	result += "* Reducing the number of threads (SET threads=X)\n";
	result += "* Disabling insertion-order preservation (SET preserve_insertion_order=false)\n";
	result += "* Increasing the memory limit (SET memory_limit='...GB')\n";
	result += "\nSee also ";
	result += TUNING_GUIDE_ADDRESS;
	return result;
}

PermissionException::PermissionException(const std::string &msg) : Exception(ExceptionType::PERMISSION, msg) {}

ParameterNotResolvedException::ParameterNotResolvedException()
    : Exception(ExceptionType::PARAMETER_NOT_RESOLVED, "Parameter types could not be resolved") {}

ParameterNotAllowedException::ParameterNotAllowedException(const std::string &msg)
    : Exception(ExceptionType::PARAMETER_NOT_ALLOWED, msg) {}

DependencyException::DependencyException(const std::string &msg) : Exception(ExceptionType::DEPENDENCY, msg) {}

MissingExtensionException::MissingExtensionException(const std::string &msg)
    : Exception(ExceptionType::MISSING_EXTENSION, msg) {}

AutoloadException::AutoloadException(const std::string &extension_name, const std::string &message)
    : Exception(ExceptionType::AUTOLOAD,
                "An error occurred while trying to automatically install the required extension '" + extension_name +
                    "':\n" + message) {}

SequenceException::SequenceException(const std::string &msg) : Exception(ExceptionType::SEQUENCE, msg) {}

InvalidConfigurationException::InvalidConfigurationException(const std::string &msg)
    : Exception(ExceptionType::INVALID_CONFIGURATION, msg) {}

InvalidConfigurationException::InvalidConfigurationException(
    const std::string &msg, const std::unordered_map<std::string, std::string> &extra_info)
    : Exception(ExceptionType::INVALID_CONFIGURATION, msg, extra_info) {}

} // namespace vellum
