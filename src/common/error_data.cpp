#include "vellum/common/error_data.hpp"

#include "vellum/common/complex_json.hpp"
#include "vellum/common/stack_trace.hpp"
#include "vellum/common/string_util.hpp"

#include <new>

namespace vellum {

namespace {

//! Where users read what an internal error means and how to report it.
const char *const INTERNAL_ERROR_GUIDE_ADDRESS = "https://vellum.dev/docs/dev/internal_errors";

} // namespace

ErrorData::ErrorData() : initialized(false), type(ExceptionType::INVALID) {}

ErrorData::ErrorData(const std::exception &ex) : ErrorData(std::string(ex.what())) {}

ErrorData::ErrorData(ExceptionType type, const std::string &message)
    : initialized(true), type(type), raw_message(SanitizeErrorMessage(message)) {
	final_message = ConstructFinalMessage();
}

ErrorData::ErrorData(const std::string &message) : initialized(true), type(ExceptionType::INVALID) {
	if (!message.empty() && message[0] == '{') {
		auto info = StringUtil::ParseJSONMap(message)->Flatten();
		for (auto &entry : info) {
			if (entry.first == "exception_type") {
				type = Exception::StringToExceptionType(entry.second);
			} else if (entry.first == "exception_message") {
				raw_message = SanitizeErrorMessage(entry.second);
			} else {
				extra_info[entry.first] = entry.second;
			}
		}
	} else if (message == std::bad_alloc().what()) {
		type = ExceptionType::OUT_OF_MEMORY;
		raw_message = "Allocation failure";
	} else {
		raw_message = message;
	}
	final_message = ConstructFinalMessage();
}

std::string ErrorData::SanitizeErrorMessage(std::string error) {
	return StringUtil::Replace(std::move(error), std::string("\0", 1), "\\0");
}

std::string ErrorData::ConstructFinalMessage() const {
	std::string error;
	if (type != ExceptionType::UNKNOWN_TYPE) {
		error = Exception::ExceptionTypeToString(type) + " ";
	}
	error += "Error: " + raw_message;
	if (type == ExceptionType::INTERNAL) {
		error += "\nThis error signals an assertion failure within Vellum. This usually occurs due to unexpected "
		         "conditions or errors in the program's logic.\nFor more information, see ";
		error += INTERNAL_ERROR_GUIDE_ADDRESS;
		auto entry = extra_info.find("stack_trace_pointers");
		if (entry != extra_info.end()) {
			error += "\n\nStack Trace:\n" + StackTrace::ResolveStacktraceSymbols(entry->second);
		}
	}
	return error;
}

void ErrorData::Throw(const std::string &prepended_message) const {
	throw Exception(type, prepended_message + raw_message, extra_info);
}

bool ErrorData::operator==(const ErrorData &other) const {
	return initialized == other.initialized && type == other.type && raw_message == other.raw_message;
}

void ErrorData::FinalizeError() {
	auto entry = extra_info.find("stack_trace_pointers");
	if (entry == extra_info.end()) {
		return;
	}
	auto resolved = StackTrace::ResolveStacktraceSymbols(entry->second);
	extra_info.erase(entry);
	extra_info["stack_trace"] = std::move(resolved);
}

void ErrorData::AddErrorLocation(const std::string &query) {
	if (!query.empty()) {
		auto entry = extra_info.find("position");
		if (entry != extra_info.end()) {
			raw_message = QueryErrorContext::Format(query, raw_message, StringUtil::ToUnsigned(entry->second));
			// The excerpt is in the message now: an error processed again (as one thrown on
			// after processing is) must not show it twice.
			extra_info.erase(entry);
		}
	}
	auto trace = extra_info.find("stack_trace");
	if (trace != extra_info.end() && !trace->second.empty()) {
		raw_message += "\n\nStack Trace:\n" + trace->second;
		// a second call must not add the trace again
		trace->second = std::string();
	}
	final_message = ConstructFinalMessage();
}

void ErrorData::ConvertErrorToJSON() {
	if (!raw_message.empty() && raw_message[0] == '{') {
		// Already JSON, for example an error thrown on after it was converted: only the
		// message shown to users still has to become the JSON text.
		final_message = raw_message;
		return;
	}
	raw_message = StringUtil::ExceptionToJSONMap(type, raw_message, extra_info);
	final_message = raw_message;
}

void ErrorData::Merge(const ErrorData &other) {
	if (!other.HasError()) {
		return;
	}
	if (HasError()) {
		final_message += "\n\n" + other.Message();
		return;
	}
	*this = other;
}

void ErrorData::AddQueryLocation(optional_idx query_location) {
	Exception::SetQueryLocation(query_location, extra_info);
}

void ErrorData::AddQueryLocation(QueryErrorContext error_context) {
	AddQueryLocation(error_context.query_location);
}

} // namespace vellum
