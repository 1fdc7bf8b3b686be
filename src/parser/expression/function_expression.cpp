#include "vellum/parser/expression/function_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/hash.hpp"
#include "vellum/parser/keyword_helper.hpp"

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
	if (is_operator) {
		if (children.size() == 1) {
			if (StringUtil::Contains(function_name, "__postfix")) {
				return "((" + children[0]->ToString() + ")" + StringUtil::Replace(function_name, "__postfix", "") + ")";
			}
			return function_name + "(" + children[0]->ToString() + ")";
		}
		if (children.size() == 2) {
			return "(" + children[0]->ToString() + " " + function_name + " " + children[1]->ToString() + ")";
		}
	}
	std::string result;
	if (!catalog.empty()) {
		result += KeywordHelper::WriteOptionallyQuoted(catalog, '"', true) + ".";
	}
	if (!schema.empty()) {
		result += KeywordHelper::WriteOptionallyQuoted(schema, '"', true) + ".";
	}
	result += KeywordHelper::WriteOptionallyQuoted(function_name, '"', true) + "(";
	if (distinct) {
		result += "DISTINCT ";
	}
	for (idx_t i = 0; i < children.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		auto &child = children[i];
		if (!child->alias.empty()) {
			result += KeywordHelper::WriteOptionallyQuoted(child->alias, '"', true) + " := ";
		}
		result += child->ToString();
	}
	if (order_bys && !order_bys->orders.empty()) {
		if (children.empty()) {
			result += ") WITHIN GROUP (";
		}
		result += " ORDER BY ";
		for (idx_t i = 0; i < order_bys->orders.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += order_bys->orders[i].ToString();
		}
	}
	result += ")";
	if (filter) {
		result += " FILTER (WHERE " + filter->ToString() + ")";
	}
	if (export_state) {
		result += " EXPORT_STATE";
	}
	return result;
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
