#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/result_modifier.hpp"

#include <string>
#include <type_traits>

namespace vellum {

//! A function or aggregate call, or an operator application (a + b, -x).
//! The name is stored in lower case.
class FunctionExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::FUNCTION;

	//! Everything empty, no order modifier; for readers of the persisted form.
	FunctionExpression();
	FunctionExpression(std::string catalog, std::string schema, const std::string &function_name,
	                   vector<unique_ptr<ParsedExpression>> children, unique_ptr<ParsedExpression> filter,
	                   unique_ptr<OrderModifier> order_bys = nullptr, bool distinct = false, bool is_operator = false,
	                   bool export_state = false);
	FunctionExpression(const std::string &function_name, vector<unique_ptr<ParsedExpression>> children,
	                   unique_ptr<ParsedExpression> filter, unique_ptr<OrderModifier> order_bys = nullptr,
	                   bool distinct = false, bool is_operator = false, bool export_state = false);
	//! A call without filter and ordering.
	FunctionExpression(std::string catalog, std::string schema, const std::string &function_name,
	                   vector<unique_ptr<ParsedExpression>> children, bool distinct = false, bool is_operator = false);
	FunctionExpression(const std::string &function_name, vector<unique_ptr<ParsedExpression>> children,
	                   bool distinct = false, bool is_operator = false);

	std::string catalog;
	std::string schema;
	std::string function_name;
	//! Renders as an operator: -(x), (a + b).
	bool is_operator;
	vector<unique_ptr<ParsedExpression>> children;
	bool distinct;
	//! FILTER (WHERE ...); may be null.
	unique_ptr<ParsedExpression> filter;
	//! ORDER BY inside the call; never null after the constructors that take
	//! arguments, possibly empty.
	unique_ptr<OrderModifier> order_bys;
	//! EXPORT_STATE: the aggregate hands out its state.
	bool export_state;

public:
	//! The call as SQL, named arguments included.
	std::string ToString() const override;
	//! The base hash, then schema, name, DISTINCT and EXPORT_STATE.
	//! `is_operator` stays out because equality ignores it; leaving out the
	//! catalog only lets calls that differ in it collide.
	hash_t Hash() const override;
	//! Performs no checks.
	void Verify() const override;
	//! Names and qualifiers byte-equal, flags, children in order, filters and
	//! orderings equal; `is_operator` is not compared.
	static bool Equal(const FunctionExpression &a, const FunctionExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	//! The first child that is a lambda, or null; always null for "->>",
	//! whose arrow is an operator and not a lambda.
	optional_ptr<ParsedExpression> IsLambdaFunction() const;

	//! The printed form of a call, shared with the bound function and
	//! aggregate expressions so that a call prints alike before and after
	//! binding. `entry` provides `children` (owned BASE objects with
	//! `ToString()` and `alias`); `order_bys` may be null and provides
	//! `orders`. Operator applications of one or two children print as
	//! operators and leave out DISTINCT, FILTER, ORDER BY and EXPORT_STATE;
	//! `add_alias` prints child aliases as named arguments (name := value).
	template <class T, class BASE, class ORDER_MODIFIER = OrderModifier>
	static std::string ToString(const T &entry, const std::string &catalog, const std::string &schema,
	                            const std::string &function_name, bool is_operator = false, bool distinct = false,
	                            const BASE *filter = nullptr,
	                            const std::common_type_t<ORDER_MODIFIER> *order_bys = nullptr,
	                            bool export_state = false, bool add_alias = false) {
		auto &children = entry.children;
		if (is_operator) {
			if (children.size() == 1) {
				if (StringUtil::Contains(function_name, "__postfix")) {
					return "((" + children[0]->ToString() + ")" + StringUtil::Replace(function_name, "__postfix", "") +
					       ")";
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
			if (add_alias && !child->alias.empty()) {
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

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
