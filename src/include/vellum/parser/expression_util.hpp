#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class ParsedExpression;

//! Comparisons of lists of parsed expressions.
struct ExpressionUtil {
	//! Equal lengths and pairwise Equals in order.
	static bool ListEquals(const vector<unique_ptr<ParsedExpression>> &a,
	                       const vector<unique_ptr<ParsedExpression>> &b);
	//! Equal lengths and the same expressions with the same multiplicities in
	//! any order, matched by Hash and Equals.
	static bool SetEquals(const vector<unique_ptr<ParsedExpression>> &a, const vector<unique_ptr<ParsedExpression>> &b);
};

} // namespace vellum
