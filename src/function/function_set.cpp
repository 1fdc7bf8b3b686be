#include "vellum/function/function_set.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/function_binder.hpp"

#include <utility>

namespace vellum {

namespace {

[[noreturn]] void ThrowFunctionNotFound(const std::string &name, const vector<LogicalType> &arguments,
                                        const ErrorData &error) {
	vector<std::string> argument_texts;
	for (auto &argument : arguments) {
		argument_texts.push_back(argument.ToString());
	}
	throw InternalException("Failed to find function %s(%s)\n%s", name, StringUtil::Join(argument_texts, ","),
	                        error.Message());
}

} // namespace

ScalarFunctionSet::ScalarFunctionSet() : FunctionSet(std::string()) {
}

ScalarFunctionSet::ScalarFunctionSet(std::string name) : FunctionSet(std::move(name)) {
}

ScalarFunctionSet::ScalarFunctionSet(ScalarFunction function) : FunctionSet(function.name) {
	functions.push_back(std::move(function));
}

ScalarFunction ScalarFunctionSet::GetFunctionByArguments(ClientContext &context,
                                                         const vector<LogicalType> &arguments) {
	ErrorData error;
	FunctionBinder binder(context);
	auto index = binder.BindFunction(name, *this, arguments, error);
	if (!index.IsValid()) {
		ThrowFunctionNotFound(name, arguments, error);
	}
	return GetFunctionByOffset(index.GetIndex());
}

AggregateFunctionSet::AggregateFunctionSet() : FunctionSet(std::string()) {
}

AggregateFunctionSet::AggregateFunctionSet(std::string name) : FunctionSet(std::move(name)) {
}

AggregateFunctionSet::AggregateFunctionSet(AggregateFunction function) : FunctionSet(function.name) {
	functions.push_back(std::move(function));
}

AggregateFunction AggregateFunctionSet::GetFunctionByArguments(ClientContext &context,
                                                               const vector<LogicalType> &arguments) {
	ErrorData error;
	FunctionBinder binder(context);
	auto index = binder.BindFunction(name, *this, arguments, error);
	if (index.IsValid()) {
		return GetFunctionByOffset(index.GetIndex());
	}
	// the bind step of some aggregates removes arguments, so that a plan records fewer
	// argument types than the overload declares: match the leading parameters by type id
	for (auto &function : functions) {
		if (function.arguments.size() <= arguments.size()) {
			continue;
		}
		bool is_prefix = true;
		for (idx_t i = 0; i < arguments.size(); i++) {
			if (function.arguments[i].id() != arguments[i].id()) {
				is_prefix = false;
				break;
			}
		}
		if (is_prefix) {
			return function;
		}
	}
	ThrowFunctionNotFound(name, arguments, error);
}

TableFunctionSet::TableFunctionSet(std::string name) : FunctionSet(std::move(name)) {
}

TableFunctionSet::TableFunctionSet(TableFunction function) : FunctionSet(function.name) {
	functions.push_back(std::move(function));
}

TableFunction TableFunctionSet::GetFunctionByArguments(ClientContext &context, const vector<LogicalType> &arguments) {
	ErrorData error;
	FunctionBinder binder(context);
	auto index = binder.BindFunction(name, *this, arguments, error);
	if (!index.IsValid()) {
		ThrowFunctionNotFound(name, arguments, error);
	}
	return GetFunctionByOffset(index.GetIndex());
}

PragmaFunctionSet::PragmaFunctionSet(std::string name) : FunctionSet(std::move(name)) {
}

PragmaFunctionSet::PragmaFunctionSet(PragmaFunction function) : FunctionSet(function.name) {
	functions.push_back(std::move(function));
}

} // namespace vellum
