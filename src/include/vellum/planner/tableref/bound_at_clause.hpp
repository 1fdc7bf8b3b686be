#pragma once

#include "vellum/common/types/value.hpp"

#include <string>

namespace vellum {

//! A bound AT clause of a time-travel table reference: the unit as written
//! (VERSION, TIMESTAMP, ...) and the constant its expression evaluates to.
//! Owned by the binding call; catalog lookups hold it by optional pointer.
class BoundAtClause {
public:
	BoundAtClause(std::string unit, Value value) : unit(std::move(unit)), value(std::move(value)) {}

	const std::string &Unit() const { return unit; }
	const Value &GetValue() const { return value; }

private:
	std::string unit;
	Value value;
};

} // namespace vellum
