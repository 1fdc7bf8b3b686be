#pragma once

#include "vellum/common/reference_map.hpp"
#include "vellum/planner/expression.hpp"

#include <unordered_map>
#include <unordered_set>

namespace vellum {

//! Hash and equality of bound expressions by structure (Hash and Equals), for maps and sets
//! that find equal expressions, not the same object.
struct ExpressionHashFunction {
	size_t operator()(const reference<const Expression> &expr) const { return expr.get().Hash(); }
};

struct ExpressionEquality {
	bool operator()(const reference<const Expression> &a, const reference<const Expression> &b) const {
		return a.get().Equals(b.get());
	}
};

template <class V>
using expression_map_t = std::unordered_map<reference<const Expression>, V, ExpressionHashFunction, ExpressionEquality>;

using expression_set_t = std::unordered_set<reference<const Expression>, ExpressionHashFunction, ExpressionEquality>;

} // namespace vellum
