#pragma once

#include "vellum/common/types/value.hpp"

#include "../function/aggregate_binding_fixture.hpp"
#include "../function/aggregate_test_helpers.hpp"
#include "../function/arithmetic_test_helpers.hpp"

#include <string>

// The aggregates of the core function library, bound by name from the system catalog as a
// query would bind them, and fed through their state callbacks.

namespace vellum {
namespace core_test {

using aggregate_test::StateArray;
using arithmetic_test::Layout;
using arithmetic_test::LayoutName;
using arithmetic_test::MakeVector;

//! The value as text, "NULL" for NULL: NULL values do not compare.
inline std::string Text(const Value &value) {
	return value.IsNull() ? "NULL" : value.ToString();
}

class CoreAggregateFixture : public aggregate_test::AggregateBindingFixture {
protected:
	//! The record that a call of `name` over one column of the type binds to.
	AggregateFunction Bound(const std::string &name, const LogicalType &type) {
		return BindAggregate(name, {type})->function;
	}

	//! The result of a bound call over the rows, with its bind data.
	static Value Fold(const BoundAggregateExpression &bound, const LogicalType &type, const vector<Value> &rows,
	                  Layout layout = Layout::FLAT) {
		return Fold(bound.function, type, rows, layout, bound.bind_data.get());
	}

	//! The result of the record over the rows (cast to the type), given as one update call in
	//! the layout; no rows means no call.
	static Value Fold(const AggregateFunction &function, const LogicalType &type, const vector<Value> &rows,
	                  Layout layout = Layout::FLAT, optional_ptr<FunctionData> bind_data = nullptr) {
		StateArray states(function, 1);
		states.input_data.bind_data = bind_data;
		if (!rows.empty()) {
			auto input = MakeVector(type, rows, layout);
			states.Update(input, rows.size());
		}
		return states.Finalize(0);
	}

	//! The result over a constant input of `count` rows holding the value.
	static Value FoldConstant(const AggregateFunction &function, const Value &value, idx_t count,
	                          optional_ptr<FunctionData> bind_data = nullptr) {
		StateArray states(function, 1);
		states.input_data.bind_data = bind_data;
		auto input = MakeVector(value.type(), {value}, Layout::CONSTANT);
		states.Update(input, count);
		return states.Finalize(0);
	}
};

} // namespace core_test
} // namespace vellum
