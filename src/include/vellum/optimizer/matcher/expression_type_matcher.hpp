#pragma once

#include "vellum/common/enums/expression_type.hpp"

namespace vellum {

//! A test of an expression's ExpressionType, part of an expression pattern.
class ExpressionTypeMatcher {
public:
	virtual ~ExpressionTypeMatcher() = default;

	virtual bool Match(ExpressionType type) = 0;
};

//! Accepts one expression type.
class SpecificExpressionTypeMatcher : public ExpressionTypeMatcher {
public:
	explicit SpecificExpressionTypeMatcher(ExpressionType type) : type(type) {}

	ExpressionType type;

	bool Match(ExpressionType type) override;
};

//! Accepts =, <, >, <= and >=; not <> nor the DISTINCT FROM comparisons.
class ComparisonExpressionTypeMatcher : public ExpressionTypeMatcher {
public:
	bool Match(ExpressionType type) override;
};

} // namespace vellum
