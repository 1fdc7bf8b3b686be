// Bound struct field accesses, built by the binders that unpack structs.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

namespace {

unique_ptr<Expression> BindStructExtract(ClientContext &context, unique_ptr<Expression> expr, Value key,
                                         const std::string &alias) {
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(std::move(expr));
	arguments.push_back(make_uniq<BoundConstantExpression>(std::move(key)));
	ErrorData error;
	FunctionBinder function_binder(context);
	auto result = function_binder.BindScalarFunction("main", "struct_extract", std::move(arguments), error);
	if (!result) {
		error.Throw();
	}
	result->alias = alias;
	return result;
}

} // namespace

unique_ptr<Expression> CreateBoundStructExtract(ClientContext &context, unique_ptr<Expression> expr,
                                                const std::string &field_name) {
	return BindStructExtract(context, std::move(expr), Value(field_name), field_name);
}

unique_ptr<Expression> CreateBoundStructExtractIndex(ClientContext &context, unique_ptr<Expression> expr,
                                                     idx_t field_index) {
	return BindStructExtract(context, std::move(expr), Value::BIGINT(static_cast<int64_t>(field_index)),
	                         "element" + std::to_string(field_index));
}

} // namespace vellum
