#include "vellum/function/pragma_function.hpp"

#include <utility>

namespace vellum {

PragmaFunction::PragmaFunction(std::string name_p, PragmaType pragma_type, pragma_query_t query_p,
                               pragma_function_t function_p, vector<LogicalType> arguments_p, LogicalType varargs_p)
    : SimpleNamedParameterFunction(std::move(name_p), std::move(arguments_p), std::move(varargs_p)),
      type(pragma_type), query(query_p), function(function_p) {
}

PragmaFunction::~PragmaFunction() = default;

PragmaFunction PragmaFunction::PragmaCall(const std::string &name, pragma_query_t query,
                                          vector<LogicalType> arguments, LogicalType varargs) {
	return PragmaFunction(name, PragmaType::PRAGMA_CALL, query, nullptr, std::move(arguments), std::move(varargs));
}

PragmaFunction PragmaFunction::PragmaCall(const std::string &name, pragma_function_t function,
                                          vector<LogicalType> arguments, LogicalType varargs) {
	return PragmaFunction(name, PragmaType::PRAGMA_CALL, nullptr, function, std::move(arguments),
	                      std::move(varargs));
}

PragmaFunction PragmaFunction::PragmaStatement(const std::string &name, pragma_query_t query) {
	return PragmaFunction(name, PragmaType::PRAGMA_STATEMENT, query, nullptr, vector<LogicalType>(),
	                      LogicalType(LogicalTypeId::INVALID));
}

PragmaFunction PragmaFunction::PragmaStatement(const std::string &name, pragma_function_t function) {
	return PragmaFunction(name, PragmaType::PRAGMA_STATEMENT, nullptr, function, vector<LogicalType>(),
	                      LogicalType(LogicalTypeId::INVALID));
}

std::string PragmaFunction::ToString() const {
	switch (type) {
	case PragmaType::PRAGMA_STATEMENT:
		return "PRAGMA " + name;
	case PragmaType::PRAGMA_CALL:
		return "PRAGMA " + SimpleNamedParameterFunction::ToString();
	default:
		return "UNKNOWN";
	}
}

} // namespace vellum
