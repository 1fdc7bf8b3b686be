#include "vellum/parser/expression/function_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/hash.hpp"

namespace vellum {

FunctionExpression::FunctionExpression()
    : ParsedExpression(ExpressionType::FUNCTION, ExpressionClass::FUNCTION), is_operator(false), distinct(false),
      export_state(false) {}

FunctionExpression::FunctionExpression(std::string catalog_p, std::string schema_p, const std::string &function_name_p,
                                       vector<unique_ptr<ParsedExpression>> children_p,
                                       unique_ptr<ParsedExpression> filter_p, unique_ptr<OrderModifier> order_bys_p,
                                       bool distinct_p, bool is_operator_p, bool export_state_p)
    : ParsedExpression(ExpressionType::FUNCTION, ExpressionClass::FUNCTION), catalog(std::move(catalog_p)),
      schema(std::move(schema_p)), function_name(StringUtil::Lower(function_name_p)), is_operator(is_operator_p),
      children(std::move(children_p)), distinct(distinct_p), filter(std::move(filter_p)),
      order_bys(std::move(order_bys_p)), export_state(export_state_p) {
	if (!order_bys) {
		order_bys = make_uniq<OrderModifier>();
	}
}

FunctionExpression::FunctionExpression(const std::string &function_name_p,
                                       vector<unique_ptr<ParsedExpression>> children_p,
                                       unique_ptr<ParsedExpression> filter_p, unique_ptr<OrderModifier> order_bys_p,
                                       bool distinct_p, bool is_operator_p, bool export_state_p)
    : FunctionExpression(std::string(), std::string(), function_name_p, std::move(children_p), std::move(filter_p),
                         std::move(order_bys_p), distinct_p, is_operator_p, export_state_p) {}

FunctionExpression::FunctionExpression(std::string catalog_p, std::string schema_p, const std::string &function_name_p,
                                       vector<unique_ptr<ParsedExpression>> children_p, bool distinct_p,
                                       bool is_operator_p)
    : FunctionExpression(std::move(catalog_p), std::move(schema_p), function_name_p, std::move(children_p), nullptr,
                         nullptr, distinct_p, is_operator_p, false) {}

FunctionExpression::FunctionExpression(const std::string &function_name_p,
                                       vector<unique_ptr<ParsedExpression>> children_p, bool distinct_p,
                                       bool is_operator_p)
    : FunctionExpression(std::string(), std::string(), function_name_p, std::move(children_p), nullptr, nullptr,
                         distinct_p, is_operator_p, false) {}

std::string FunctionExpression::ToString() const {
	return ToString<FunctionExpression, ParsedExpression>(*this, catalog, schema, function_name, is_operator, distinct,
	                                                      filter.get(), order_bys.get(), export_state, true);
}

void FunctionExpression::Verify() const {}

optional_ptr<ParsedExpression> FunctionExpression::IsLambdaFunction() const {
	// "->>" is the JSON extraction operator: its operands are values, even
	// one that is written like a lambda
	if (function_name == "->>") {
		return nullptr;
	}
	for (auto &child : children) {
		if (child->GetExpressionClass() == ExpressionClass::LAMBDA) {
			return child.get();
		}
	}
	return nullptr;
}

hash_t FunctionExpression::Hash() const {
	hash_t result = ParsedExpression::Hash();
	result ^= vellum::Hash(schema.c_str());
	result ^= vellum::Hash(function_name.c_str());
	result ^= vellum::Hash<uint8_t>(distinct ? 1 : 0);
	result ^= vellum::Hash<uint8_t>(export_state ? 1 : 0);
	return result;
}

bool FunctionExpression::Equal(const FunctionExpression &a, const FunctionExpression &b) {
	if (a.catalog != b.catalog || a.schema != b.schema || a.function_name != b.function_name ||
	    a.distinct != b.distinct || a.export_state != b.export_state) {
		return false;
	}
	if (!ParsedExpression::ListEquals(a.children, b.children)) {
		return false;
	}
	if (!ParsedExpression::Equals(a.filter, b.filter)) {
		return false;
	}
	return OrderModifier::Equals(a.order_bys, b.order_bys);
}

unique_ptr<ParsedExpression> FunctionExpression::Copy() const {
	auto filter_copy = filter ? filter->Copy() : nullptr;
	unique_ptr<OrderModifier> order_copy;
	if (order_bys) {
		order_copy = unique_ptr_cast<OrderModifier, ResultModifier>(order_bys->Copy());
	}
	auto copy =
	    make_uniq<FunctionExpression>(catalog, schema, function_name, CopyList(children), std::move(filter_copy),
	                                  std::move(order_copy), distinct, is_operator, export_state);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
