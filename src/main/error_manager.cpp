#include "vellum/main/error_manager.hpp"

#include "vellum/common/utf8proc_wrapper.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

namespace {

struct DefaultError {
	ErrorType type;
	const char *error;
};

const DefaultError INTERNAL_ERRORS[] = {
    {ErrorType::UNSIGNED_EXTENSION,
     "Extension \"%s\" could not be loaded because its signature is either missing or invalid and unsigned extensions "
     "are disabled by configuration (allow_unsigned_extensions)"},
    {ErrorType::INVALIDATED_TRANSACTION, "Current transaction is aborted (please ROLLBACK)"},
    {ErrorType::INVALIDATED_DATABASE, "Failed: database has been invalidated because of a previous fatal error. The "
                                      "database must be restarted prior to being used again.\n"},
    {ErrorType::INVALID, nullptr}};

} // namespace

std::string ErrorManager::FormatExceptionRecursive(ErrorType error_type, std::vector<ExceptionFormatValue> &values) {
	if (error_type >= ErrorType::ERROR_COUNT) {
		throw InternalException("Invalid error type passed to ErrorManager::FormatError");
	}
	auto entry = custom_errors.find(error_type);
	if (entry != custom_errors.end()) {
		return ExceptionFormatValue::Format(entry->second, values);
	}
	std::string error = INTERNAL_ERRORS[static_cast<idx_t>(error_type)].error;
	if (error_type == ErrorType::INVALIDATED_DATABASE) {
		// An error that already carries the text (a query on a database invalidated by an
		// earlier invalidation) is passed on as it is, so that the text is not repeated.
		bool nested = false;
		for (auto &value : values) {
			nested = nested || value.str_val.find(error) != std::string::npos;
		}
		error = nested ? std::string("%s") : error + "Original error: \"%s\"";
	}
	return ExceptionFormatValue::Format(error, values);
}

void ErrorManager::AddCustomError(ErrorType type, std::string new_error) {
	custom_errors.insert(std::make_pair(type, std::move(new_error)));
}

InvalidInputException ErrorManager::InvalidUnicodeError(const std::string &input, const std::string &context) {
	UnicodeInvalidReason reason;
	auto kind = Utf8Proc::Analyze(input.c_str(), input.size(), &reason);
	if (kind != UnicodeKind::INVALID) {
		return InvalidInputException("Invalid unicode error thrown but no invalid unicode detected in " + context);
	}
	std::string message;
	switch (reason) {
	case UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH:
		message = "Invalid unicode (byte sequence mismatch)";
		break;
	case UnicodeInvalidReason::INVALID_CODE_POINT:
		message = "Invalid unicode";
		break;
	}
	return InvalidInputException(message + " detected in " + context);
}

FatalException ErrorManager::InvalidatedDatabase(ClientContext &context, const std::string &invalidated_message) {
	auto &error_manager = Get(context);
	return FatalException(error_manager.FormatException(ErrorType::INVALIDATED_DATABASE, invalidated_message));
}

TransactionException ErrorManager::InvalidatedTransaction(ClientContext &context) {
	auto &error_manager = Get(context);
	return TransactionException(error_manager.FormatException(ErrorType::INVALIDATED_TRANSACTION));
}

ErrorManager &ErrorManager::Get(ClientContext &context) {
	return *DBConfig::GetConfig(context).error_manager;
}

ErrorManager &ErrorManager::Get(DatabaseInstance &db) {
	return *DBConfig::GetConfig(db).error_manager;
}

} // namespace vellum
