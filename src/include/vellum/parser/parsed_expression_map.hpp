#pragma once

#include "vellum/common/reference_map.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <unordered_map>
#include <unordered_set>

namespace vellum {

//! Hash and structural equality of parsed expressions, for maps that find an equal expression
//! rather than the same object. The keys refer to expressions owned elsewhere, which must outlive
//! the map.
struct ParsedExpressionHashFunction {
	size_t operator()(const reference<const ParsedExpression> &expr) const { return expr.get().Hash(); }
};

struct ParsedExpressionEquality {
	bool operator()(const reference<const ParsedExpression> &a, const reference<const ParsedExpression> &b) const {
		return a.get().Equals(b.get());
	}
};

template <class V>
using parsed_expression_map_t = std::unordered_map<reference<const ParsedExpression>, V, ParsedExpressionHashFunction,
                                                   ParsedExpressionEquality>;

using parsed_expression_set_t =
    std::unordered_set<reference<const ParsedExpression>, ParsedExpressionHashFunction, ParsedExpressionEquality>;

} // namespace vellum
